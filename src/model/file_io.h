// Whole-file reads, and whole-file writes that never leave a half-written file in place of the
// previous one and keep the saved file's identity (links, owner, group, mode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The file's bytes, or nullopt with `error` set when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Saves `bytes` as the file at `path`. A symbolic link is followed to the file it names (a
// dangling one creates that file), and the file is replaced by a synced temporary file renamed
// over it, with the old owner, group and mode. When a rename would break the file's identity
// (other hard links, a folder we cannot add to, an owner or group we cannot give) the file is
// rewritten in place after its previous content is synced to a copy. A file without write
// permission is refused. On failure `error` gives the reason; the previous file is left as it
// was, or, should an in-place rewrite fail beyond repair, `error` names the copy holding it.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace quillane
