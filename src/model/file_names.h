// File names as a save dialog hands them over: a name typed without an extension gets the one of
// the chosen file type, as users of desktop programs expect.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

// The lower-case extension of the path's file name, without the dot; empty when it has none (a
// name that only starts with a dot, ".notes", has none).
std::string ExtensionOf(std::string_view path);

// The extension of a file-dialog filter's entry ("PNG Image (*.png)|*.png|All Files (*.*)|*.*|"):
// the first pattern's, "png" for entry 0. An entry without one ("All Files") or out of range gives
// the first entry's.
std::string FilterExtension(std::string_view filter, std::size_t entry);

// The path with "." and `extension` added when its file name has no extension; as it is
// otherwise, or when `extension` is empty.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

// A path written on one line of a text header (recovery copies, save journals): "%", carriage
// return and line feed become "%25", "%0D" and "%0A"; UnescapePath turns them back.
std::string EscapePath(const std::string& path);
std::string UnescapePath(std::string_view text);

}  // namespace quillane
