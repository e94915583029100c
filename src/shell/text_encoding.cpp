// The model's Windows-1252 table for display; the five unassigned codes are shown as the control
// characters Latin-1 would give.
#include "shell/text_encoding.h"

#include "model/windows1252.h"

namespace quillane {
namespace {

char16_t ShownCharacter(unsigned char code) {
  const char32_t u = Windows1252ToUnicode(code);
  // Every assigned code of the page lies in the basic plane.
  return u != 0 || code == 0 ? static_cast<char16_t>(u) : static_cast<char16_t>(code);
}

}  // namespace

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text.append(QChar(ShownCharacter(static_cast<unsigned char>(byte))));
  return text;
}

std::string ToWindows1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes.push_back(static_cast<char>(u));
      continue;
    }
    char out = '?';
    for (int code = 0x80; code < 0xA0; ++code)
      if (ShownCharacter(static_cast<unsigned char>(code)) == u) out = static_cast<char>(code);
    bytes.push_back(out);
  }
  return bytes;
}

}  // namespace quillane
