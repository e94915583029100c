// DXF import on a generated mixed drawing of about 100 MB in the form a CAD program writes it
// (handles, subclass markers, z values, CR LF): lines, arcs, circles, bulged lightweight polylines,
// splines (drawn curves: control points 3 units apart, rising and falling by up to 5), elliptic
// arcs, block inserts and text on six layers: about 2.1 million lines and arcs per 100 MB once the
// inserts are expanded. Each measurement runs beside its floor:
// - the reader in process against reading the bytes and parsing every group pair;
// - the whole `quillane-cli import-dxf` process against that parse plus writing as many entities
//   as the import made, as text with std::to_chars; the process's peak memory against the file;
// - on a 10 MB version, the reader against python3-ezdxf's readfile (quoted, not a floor).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "import/dxf_reader.h"

namespace quillane {
namespace {

constexpr std::size_t kLargeBytes = 100u * 1000u * 1000u;
constexpr std::size_t kSmallBytes = 10u * 1000u * 1000u;
constexpr int kLayers = 6;
constexpr int kBlocks = 20;
constexpr int kBlockEntities = 4;

class Writer {
 public:
  explicit Writer(std::uint32_t seed) : random_(seed) {}

  void Pair(const char* code, std::string_view value) {
    text_ += code;
    text_ += "\r\n";
    text_ += value;
    text_ += "\r\n";
  }
  void Pair(const char* code, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Pair(code, std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void Head(const char* type, const char* subclass, const std::string& layer) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", handle_++);
    Pair("  0", type);
    Pair("  5", hex);
    Pair("330", "1F");
    Pair("100", "AcDbEntity");
    Pair("  8", layer);
    Pair("100", subclass);
  }
  double Coordinate() { return std::uniform_real_distribution<double>(-5000.0, 5000.0)(random_); }
  double Small() { return std::uniform_real_distribution<double>(0.5, 50.0)(random_); }
  std::uint32_t Pick(std::uint32_t n) { return random_() % n; }

  // One entity of a mixed drawing, picked at random.
  void Entity(const std::string& layer, bool allowInserts) {
    const std::uint32_t pick = Pick(100);
    const double x = Coordinate(), y = Coordinate();
    if (pick < 40) {
      Head("LINE", "AcDbLine", layer);
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0);
      Pair(" 11", x + Small()), Pair(" 21", y + Small()), Pair(" 31", 0.0);
    } else if (pick < 52 || (!allowInserts && pick >= 80 && pick < 90)) {
      Head("ARC", "AcDbCircle", layer);
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0), Pair(" 40", Small());
      Pair("100", "AcDbArc"), Pair(" 50", Small() * 7.0), Pair(" 51", Small() * 3.0);
    } else if (pick < 60) {
      Head("CIRCLE", "AcDbCircle", layer);
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0), Pair(" 40", Small());
    } else if (pick < 72) {
      Head("LWPOLYLINE", "AcDbPolyline", layer);
      const int n = 4 + static_cast<int>(Pick(5));
      Pair(" 90", static_cast<double>(n)), Pair(" 70", static_cast<double>(Pick(2)));
      Pair(" 43", 0.0);
      for (int i = 0; i < n; ++i) {
        Pair(" 10", x + Small()), Pair(" 20", y + Small());
        if (Pick(3) == 0) Pair(" 42", (Pick(200) / 100.0) - 1.0);
      }
    } else if (pick < 76) {
      Head("SPLINE", "AcDbSpline", layer);
      const int n = 6 + static_cast<int>(Pick(5));
      Pair("210", 0.0), Pair("220", 0.0), Pair("230", 1.0);
      Pair(" 70", 8.0), Pair(" 71", 3.0), Pair(" 72", n + 4.0), Pair(" 73", n), Pair(" 74", 0.0);
      for (int i = 0; i < n + 4; ++i) Pair(" 40", static_cast<double>(std::clamp(i - 3, 0, n - 3)));
      for (int i = 0; i < n; ++i)
        Pair(" 10", x + i * 3.0), Pair(" 20", y + Small() / 10.0), Pair(" 30", 0.0);
    } else if (pick < 80) {
      Head("ELLIPSE", "AcDbEllipse", layer);
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0);
      Pair(" 11", Small()), Pair(" 21", Small()), Pair(" 31", 0.0);
      Pair("210", 0.0), Pair("220", 0.0), Pair("230", 1.0);
      // Elliptic arcs of any sweep up to seven eighths of a turn.
      const double from = Small() / 50.0 * 6.283185307179586;
      Pair(" 40", 0.5), Pair(" 41", from), Pair(" 42", from + Small() / 50.0 * 5.497787143782138);
    } else if (pick < 90) {
      Head("INSERT", "AcDbBlockReference", layer);
      Pair("  2", "B" + std::to_string(Pick(kBlocks)));
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0);
      Pair(" 41", 1.0), Pair(" 42", 1.0), Pair(" 50", Small());
    } else {
      Head("TEXT", "AcDbText", layer);
      Pair(" 10", x), Pair(" 20", y), Pair(" 30", 0.0), Pair(" 40", 2.5);
      Pair("  1", "Label " + std::to_string(handle_));
      Pair("100", "AcDbText");
    }
  }

  std::string& Text() { return text_; }

 private:
  std::mt19937 random_;
  std::string text_;
  unsigned handle_ = 0x100;
};

class DrawingFile {
 public:
  explicit DrawingFile(std::size_t target) {
    path_ = (std::filesystem::temp_directory_path() /
             ("quillane-dxf-bench-" + std::to_string(::getpid()) + "-" + std::to_string(target) +
              ".dxf"))
                .string();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    Writer w(42);
    w.Pair("  0", "SECTION"), w.Pair("  2", "BLOCKS");
    for (int b = 0; b < kBlocks; ++b) {
      w.Pair("  0", "BLOCK"), w.Pair("  8", "0"), w.Pair("  2", "B" + std::to_string(b));
      w.Pair(" 70", 0.0), w.Pair(" 10", 0.0), w.Pair(" 20", 0.0), w.Pair(" 30", 0.0);
      for (int i = 0; i < kBlockEntities; ++i) w.Entity("0", false);
      w.Pair("  0", "ENDBLK");
    }
    w.Pair("  0", "ENDSEC"), w.Pair("  0", "SECTION"), w.Pair("  2", "ENTITIES");
    std::size_t written = 0;
    while (written + w.Text().size() < target) {
      w.Entity("Layer" + std::to_string(w.Pick(kLayers)), true);
      if (w.Text().size() > (1u << 20)) {
        std::fwrite(w.Text().data(), 1, w.Text().size(), file);
        written += w.Text().size();
        w.Text().clear();
      }
    }
    w.Pair("  0", "ENDSEC"), w.Pair("  0", "EOF");
    std::fwrite(w.Text().data(), 1, w.Text().size(), file);
    bytes_ = written + w.Text().size();
    std::fclose(file);
  }
  ~DrawingFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::string path_;
  std::size_t bytes_ = 0;
};

const DrawingFile& Large() {
  static const DrawingFile file(kLargeBytes);
  return file;
}

const DrawingFile& Small() {
  static const DrawingFile file(kSmallBytes);
  return file;
}

// In the file's unit, a million bytes.
double PeakMegabytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // kibibytes on Linux
}

// The entities the import makes of the large drawing, found once by reading it.
std::size_t LargeEntities() {
  static const std::size_t count = ReadDXFFile(Large().Path()).entities.size();
  return count;
}

// Each in-process measurement first runs once untimed and reports that run apart, as first_ms:
// on the virtual machines this is measured on, memory a process touches for the first time costs
// the host about 2 ms a megabyte to back (300 MB: 0.3-0.7 s the first time, 20 ms each time
// after). The floor holds 4 MB and never pays it; the reader's list of this drawing alone is
// 134 MB. The timed runs are the steady ones, for the reader and its floor alike.
template <typename Run>
double FirstRunMilliseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void ReadWhole(benchmark::State& state, const DrawingFile& drawing) {
  std::size_t entities = 0;
  state.counters["first_ms"] = FirstRunMilliseconds(
      [&] { benchmark::DoNotOptimize(ReadDXFFile(drawing.Path()).entities.size()); });
  for (auto _ : state) {
    const DXFReadResult result = ReadDXFFile(drawing.Path());
    entities = result.entities.size();
    benchmark::DoNotOptimize(result.entities.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.Bytes()));
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["file_MB"] = static_cast<double>(drawing.Bytes()) / 1e6;
}

void BM_ReadDXFFile(benchmark::State& state) {
  ReadWhole(state, Large());
  state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
  state.counters["peak_per_file"] = PeakMegabytes(RUSAGE_SELF) * 1e6 / Large().Bytes();
}

// Read the bytes in big chunks, split lines on CR and LF, parse each code as an integer and
// each value as a double: what any reader of the file must at least do. Answers the pairs.
std::size_t ParseFloor(const std::string& path) {
  std::vector<char> buffer(std::size_t{4} << 20);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::size_t kept = 0, pairs = 0;
  double sum = 0.0;
  long codes = 0;
  bool code = true;
  for (;;) {
    const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file);
    const char* p = buffer.data();
    const char* end = p + kept + got;
    for (;;) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
      if (!lf) break;
      const char* lineEnd = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
      if (code) {
        int value = 0;
        std::from_chars(p + (*p == ' ' ? std::strspn(p, " ") : 0), lineEnd, value);
        codes += value;
      } else {
        double value = 0.0;
        std::from_chars(p, lineEnd, value);
        sum += value;
        ++pairs;
      }
      code = !code;
      p = lf + 1;
    }
    kept = static_cast<std::size_t>(end - p);
    std::memmove(buffer.data(), p, kept);
    if (got == 0) break;
  }
  std::fclose(file);
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(codes);
  return pairs;
}

void BM_ReadAndParseFloor(benchmark::State& state) {
  state.counters["first_ms"] =
      FirstRunMilliseconds([] { benchmark::DoNotOptimize(ParseFloor(Large().Path())); });
  for (auto _ : state) benchmark::DoNotOptimize(ParseFloor(Large().Path()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Large().Bytes()));
}

std::string OutputPath() {
  return (std::filesystem::temp_directory_path() /
          ("quillane-dxf-bench-" + std::to_string(::getpid()) + ".chr"))
      .string();
}

#ifdef QUILLANE_CLI_PATH
void BM_ImportDXFProcess(benchmark::State& state) {
  const std::string command = std::string(QUILLANE_CLI_PATH) + " import-dxf " + Large().Path() +
                              " " + OutputPath() + " > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("import-dxf failed");
  std::filesystem::remove(OutputPath());
  state.counters["peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);
  state.counters["peak_per_file"] = PeakMegabytes(RUSAGE_CHILDREN) * 1e6 / Large().Bytes();
  state.counters["file_MB"] = static_cast<double>(Large().Bytes()) / 1e6;
}
BENCHMARK(BM_ImportDXFProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
#endif

// The parse, then as many entities as the import makes written as text: kind and four numbers
// each, with std::to_chars into a buffered file.
void BM_ImportProcessFloor(benchmark::State& state) {
  const std::size_t entities = LargeEntities();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
  std::vector<double> values(4096);
  for (double& v : values) v = coordinate(random);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseFloor(Large().Path()));
    std::FILE* out = std::fopen(OutputPath().c_str(), "wb");
    std::vector<char> buffer(std::size_t{1} << 20);
    std::size_t used = 0;
    for (std::size_t i = 0; i < entities; ++i) {
      if (used + 256 > buffer.size()) {
        std::fwrite(buffer.data(), 1, used, out);
        used = 0;
      }
      buffer[used++] = 'L';
      for (int k = 0; k < 4; ++k) {
        buffer[used++] = ' ';
        used = static_cast<std::size_t>(
            std::to_chars(buffer.data() + used, buffer.data() + buffer.size(),
                          values[(i * 4 + static_cast<std::size_t>(k)) % values.size()])
                .ptr -
            buffer.data());
      }
      buffer[used++] = '\n';
    }
    std::fwrite(buffer.data(), 1, used, out);
    std::fclose(out);
  }
  std::filesystem::remove(OutputPath());
  state.counters["entities"] = static_cast<double>(entities);
}

void BM_ReadDXFFile10MB(benchmark::State& state) {
  ReadWhole(state, Small());
}

// python3-ezdxf's readfile on the 10 MB drawing, timed inside Python (its start-up excluded).
void BM_EzdxfReadfile10MB(benchmark::State& state) {
  const std::string timing = OutputPath() + ".txt";
  const std::string command =
      "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
      "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" " +
      Small().Path() + " > " + timing;
  double seconds = 0.0;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ezdxf failed");
    std::ifstream(timing) >> seconds;
  }
  std::filesystem::remove(timing);
  state.counters["ezdxf_readfile_s"] = seconds;
}

// The reader converts curves on a second thread: CPU is the whole process's (the floor's too, for
// a like comparison), and Time, the wall time, is what a user waits for.
BENCHMARK(BM_ReadDXFFile)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_ReadAndParseFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ImportProcessFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadDXFFile10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_EzdxfReadfile10MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
