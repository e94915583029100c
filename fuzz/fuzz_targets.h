// Every reader that takes bytes from outside the program (files, the clipboard, stored settings),
// each behind one entry that libFuzzer drives and that the ordinary tests replay over the kept
// inputs, so an input that once crashed a reader stays tested in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillane::fuzz {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
  std::string_view name;  // also the folder of its inputs under fuzz/corpus and fuzz/regressions
  FuzzEntry entry;
  std::string_view about;
};

std::span<const FuzzTarget> FuzzTargets();

int CharacterFile(const std::uint8_t* data, std::size_t size);
int ClipboardText(const std::uint8_t* data, std::size_t size);
int Dxf(const std::uint8_t* data, std::size_t size);
int Jhf(const std::uint8_t* data, std::size_t size);
int Lff(const std::uint8_t* data, std::size_t size);
int Cxf(const std::uint8_t* data, std::size_t size);
int SvgFont(const std::uint8_t* data, std::size_t size);
int Settings(const std::uint8_t* data, std::size_t size);

}  // namespace quillane::fuzz
