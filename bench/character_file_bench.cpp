// Reading, building and writing a large character file, beside a plain read of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane {
namespace {

// 256 characters sharing 100,000 entities: strokes of lines and arcs with three-decimal
// coordinates, the shape of a converted font.
CharacterSet MakeLargeSet(std::size_t entityCount) {
  CharacterSet set;
  // A fixed seed, so every run builds the same set and so the same file.
  std::mt19937 random(42);
  std::uniform_real_distribution<double> coordinate(0.0, 21.0);
  // Rounds to three decimals, as a converted font writes them: 13.45678 becomes 13456.78, then
  // 13457, then 13.457.
  auto rounded = [&] { return std::round(coordinate(random) * 1000.0) / 1000.0; };
  for (std::size_t i = 0; i < entityCount; ++i) {
    // Codes 1 to 255 take turns and code 0 stays empty; 100,000 entities give codes 1 to 40 393
    // each and the rest 392.
    Character& c = set[1 + i % 255];
    c.width = 12.5;
    // Each entity carries on from its character's last end, so the set is made of strokes; a new
    // stroke starts at a character's first entity or whenever the overall index is a multiple of
    // seven.
    const Point start =
        c.entities.empty() || i % 7 == 0 ? Point{rounded(), rounded()} : c.entities.back().end;
    const Point end{rounded(), rounded()};
    if (i % 3 == 0) {
      c.entities.push_back(MakeArc(EntityKind::kArcClockwise, start, end, {rounded(), rounded()}));
    } else {
      c.entities.push_back(MakeLine(start, end));
    }
  }
  return set;
}

// Built on first use and shared by every benchmark; the destructor deletes the file at exit.
struct Fixture {
  std::string path;
  CharacterSet set;
  Fixture() {
    path = (std::filesystem::temp_directory_path() / "quillane_bench.chr").string();
    set = MakeLargeSet(100000);
    WriteCharacterFile(path, set);
  }
  ~Fixture() { std::remove(path.c_str()); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PlainRead(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto bytes = ReadWholeFile(f.path);
    benchmark::DoNotOptimize(bytes);
    // Adds this pass's file size to the running total, so the report shows read throughput.
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes->size()));
  }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The floor a text reader can hope for: the same bytes read line by line with the standard library.
void BM_PlainLineRead(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    std::ifstream in(f.path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

void BM_ReadAndBuild(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    DefinitionsRead read = ReadCharacterFile(f.path);
    // Times parsing and geometry building together, the whole cost of opening a file.
    SetBuild build = BuildCharacterSet(read.definitions);
    benchmark::DoNotOptimize(build);
  }
}
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  Fixture& f = Shared();
  // Writes beside the fixture's file so the read benchmarks keep an unchanged input.
  const std::string out = f.path + ".out";
  for (auto _ : state) benchmark::DoNotOptimize(WriteCharacterFile(out, f.set));
  std::remove(out.c_str());
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

void BM_FormatOnly(benchmark::State& state) {
  Fixture& f = Shared();
  // Formatting alone, with no disk, to set against BM_Write.
  for (auto _ : state) benchmark::DoNotOptimize(FormatCharacterFile(f.set));
}
BENCHMARK(BM_FormatOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
