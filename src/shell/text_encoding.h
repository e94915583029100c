// The program's 8-bit text (code page Windows-1252) to and from Qt's Unicode strings, for display
// only: files and the clipboard form keep the bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quillane {

QString FromWindows1252(std::string_view bytes);
// Characters the code page cannot hold become "?".
std::string ToWindows1252(const QString& text);

}  // namespace quillane
