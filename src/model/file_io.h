// Whole-file reads and atomic whole-file writes for the core's file formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The file's bytes, or nullopt with `error` set when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to a fresh temporary file in the target's folder, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed, the target is untouched and
// `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace quillane
