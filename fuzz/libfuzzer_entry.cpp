// The libFuzzer entry of one target, named at build time by QUILLANE_FUZZ_NAME.
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"

namespace {

quillane::fuzz::FuzzEntry FindEntry() {
  for (const quillane::fuzz::FuzzTarget& target : quillane::fuzz::FuzzTargets()) {
    if (target.name == std::string_view{QUILLANE_FUZZ_NAME}) return target.entry;
  }
  std::abort();  // a corpus folder without a target: the corpus test names it
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillane::fuzz::FuzzEntry entry = FindEntry();
  return entry(data, size);
}
