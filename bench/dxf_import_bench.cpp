// The DXF reader on a 100 MB drawing of lines on several layers, generated at start in the form a
// CAD program writes (handles, subclass markers, z values, CR LF), beside a floor: the same file
// read in big chunks, split into lines and every group pair parsed into numbers, nothing more.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "import/dxf_reader.h"

namespace quillane {
namespace {

constexpr std::size_t kTargetBytes = 100u * 1000u * 1000u;
constexpr int kLayers = 8;

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

void Pair(std::string& out, const char* code, const std::string& value) {
  out += code;
  out += "\r\n";
  out += value;
  out += "\r\n";
}

class DrawingFile {
 public:
  DrawingFile() {
    path_ = (std::filesystem::temp_directory_path() /
             ("quillane-dxf-bench-" + std::to_string(::getpid()) + ".dxf"))
                .string();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    std::string text;
    Pair(text, "  0", "SECTION");
    Pair(text, "  2", "ENTITIES");
    std::size_t written = 0;
    unsigned handle = 0x100;
    while (written + text.size() < kTargetBytes) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", handle++);
      Pair(text, "  0", "LINE");
      Pair(text, "  5", hex);
      Pair(text, "330", "1F");
      Pair(text, "100", "AcDbEntity");
      Pair(text, "  8", "Layer" + std::to_string(random() % kLayers));
      Pair(text, "100", "AcDbLine");
      Pair(text, " 10", Number(coordinate(random)));
      Pair(text, " 20", Number(coordinate(random)));
      Pair(text, " 30", "0.0");
      Pair(text, " 11", Number(coordinate(random)));
      Pair(text, " 21", Number(coordinate(random)));
      Pair(text, " 31", "0.0");
      ++lines_;
      if (text.size() > (1u << 20)) {
        std::fwrite(text.data(), 1, text.size(), file);
        written += text.size();
        text.clear();
      }
    }
    Pair(text, "  0", "ENDSEC");
    Pair(text, "  0", "EOF");
    std::fwrite(text.data(), 1, text.size(), file);
    written += text.size();
    std::fclose(file);
    bytes_ = written;
  }
  ~DrawingFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Lines() const { return lines_; }

 private:
  std::string path_;
  std::size_t bytes_ = 0;
  std::size_t lines_ = 0;
};

const DrawingFile& Drawing() {
  static const DrawingFile file;
  return file;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ReadDXFFile(benchmark::State& state) {
  const DrawingFile& drawing = Drawing();
  std::size_t entities = 0;
  for (auto _ : state) {
    const DXFReadResult result = ReadDXFFile(drawing.Path());
    entities = result.entities.size();
    benchmark::DoNotOptimize(result.entities.data());
  }
  if (entities != drawing.Lines()) state.SkipWithError("the drawing did not read whole");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.Bytes()));
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["peak_MB"] = PeakMegabytes();
}

// Read the bytes in big chunks, split lines on CR and LF, parse each code as an integer and
// each value as a double: what any reader of the file must at least do.
void BM_ReadAndParseFloor(benchmark::State& state) {
  const DrawingFile& drawing = Drawing();
  std::vector<char> buffer(std::size_t{4} << 20);
  for (auto _ : state) {
    std::FILE* file = std::fopen(drawing.Path().c_str(), "rb");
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
    benchmark::DoNotOptimize(pairs);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.Bytes()));
}

BENCHMARK(BM_ReadDXFFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAndParseFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quillane

BENCHMARK_MAIN();
