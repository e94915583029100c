/*
 * Derives lower-cased extensions from paths and from a file dialog's "name|patterns|name|patterns"
 * filter, appends a default extension, and escapes %, CR and LF as %25, %0D and %0A, which
 * UnescapePath reverses. Only the first pattern of a filter entry is read.
 */
#include "model/file_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quillane {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter keeps bytes above 127 non-negative, as std::tolower requires.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// "*.png;*.x" → "png"; "*.*" and "*" → "".
std::string PatternExtension(std::string_view patterns) {
  const std::string_view first = patterns.substr(0, patterns.find(';'));
  if (first.size() < 3 || first.substr(0, 2) != "*.") return {};
  const std::string_view extension = first.substr(2);
  // A wildcard inside the extension, as in "*.p?g", yields no extension.
  if (extension.find_first_of("*?") != std::string_view::npos) return {};
  return Lower(extension);
}

}  // namespace

std::string ExtensionOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A leading dot, as in ".profile", is no extension; a trailing dot, as in "font.", yields an
  // empty one.
  if (dot == std::string_view::npos || dot == 0) return {};
  return Lower(name.substr(dot + 1));
}

std::string FilterExtension(std::string_view filter, std::size_t entry) {
  // Entries are name|patterns pairs.
  std::vector<std::string_view> parts;
  while (!filter.empty()) {
    const std::size_t bar = filter.find('|');
    parts.push_back(filter.substr(0, bar));
    if (bar == std::string_view::npos) break;
    filter.remove_prefix(bar + 1);
  }
  const auto patternsOf = [&](std::size_t i) {
    // Entry i's patterns sit at index 2i+1. For "PNG|*.png|All|*.*", entry 1 gives "*.*", hence
    // "", so entry 0's "png" is used.
    return 2 * i + 1 < parts.size() ? parts[2 * i + 1] : std::string_view();
  };
  std::string extension = PatternExtension(patternsOf(entry));
  return extension.empty() ? PatternExtension(patternsOf(0)) : extension;
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  if (extension.empty() || path.empty() || !ExtensionOf(path).empty()) return path;
  // "font." already has its dot.
  return path + (path.back() == '.' ? "" : ".") + std::string(extension);
}

std::string EscapePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%')
      out += "%25";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

std::string UnescapePath(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view code = text.substr(i, 3);
    if (code == "%25")
      out += '%';
    else if (code == "%0D")
      out += '\r';
    else if (code == "%0A")
      out += '\n';
    else {
      out += text[i];
      continue;
    }
    // Skips the rest of the code, so a "%25" followed by "0A" stays literal: EscapePath("%0A")
    // gives "%250A", which comes back as "%0A".
    i += 2;
  }
  return out;
}

}  // namespace quillane
