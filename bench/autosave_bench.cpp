// One autosave of a whole set: the copy of the set, its recovery text and the synced atomic write
// that the timer's tick does on the user-interface thread, for sets of growing stroke counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "editor/editor_recovery.h"
#include "model/file_io.h"

namespace quillane {
namespace {

CharacterSet FullSet(int piecesPerCharacter) {
  CharacterSet set;
  for (std::size_t code = 1; code < kCharacterCount; ++code) {
    set[code].width = 12;
    for (int i = 0; i < piecesPerCharacter; ++i) {
      const double x = 0.37 * i;
      if (i % 3 == 0)
        set[code].entities.push_back(
            MakeArc(EntityKind::kArcClockwise, {x, 14}, {x + 8, 14}, {x + 4, 14}, 1 + i / 8));
      else
        set[code].entities.push_back(MakeLine({x, 0.25 * i}, {x + 1.5, 21 - 0.5 * i}, 1 + i / 8));
    }
  }
  return set;
}

void BM_AutosaveWholeSet(benchmark::State& state) {
  const CharacterSet set = FullSet(static_cast<int>(state.range(0)));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("quillane-autosave-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / RecoveryFileName("/fonts/Big.chr", 1234)).string();
  std::size_t bytes = 0;
  for (auto _ : state) {
    CharacterSet copy = set;
    const std::string text = FormatRecoveryFile("/fonts/Big.chr", 1234, copy);
    bytes = text.size();
    if (!WriteFileAtomically(path, text)) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutosaveWholeSet)->Arg(8)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
