// The Drawing Import tab's "Open": a DXF drawing read on a worker thread while the window shows
// the progress and offers Cancel; the drawing read replaces the tab's list only when it is whole.
#include <chrono>
#include <climits>
#include <filesystem>
#include <future>

#include "editor/editor.h"
#include "import/dxf_reader.h"

namespace quillane {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(50);

// The bar counts bytes; a file beyond the bar's range is shown in coarser steps.
struct ProgressScale {
  int shift = 0;
  int maximum = 1;
};

ProgressScale ScaleFor(std::uint64_t fileSize) {
  ProgressScale scale;
  std::uint64_t maximum = fileSize + 1;
  while (maximum > static_cast<std::uint64_t>(INT_MAX)) {
    maximum >>= 1;
    ++scale.shift;
  }
  scale.maximum = static_cast<int>(maximum);
  return scale;
}

std::string LoadedText(const DXFReadResult& result) {
  std::string text = "DXF drawing loaded: " + std::to_string(result.entities.size()) +
                     (result.entities.size() == 1 ? " entity" : " entities") + " on " +
                     std::to_string(result.layers.size()) +
                     (result.layers.size() == 1 ? " layer." : " layers.");
  if (result.badNumbers > 0)
    text += " " + std::to_string(result.badNumbers) +
            (result.badNumbers == 1 ? " value was not a number and was read as 0."
                                    : " values were not numbers and were read as 0.");
  if (const std::string skipped = DXFSkippedSummary(result); !skipped.empty())
    text += " " + skipped + ".";
  return text;
}

}  // namespace

void Editor::OpenDXF() {
  const std::optional<std::string> path = ui_.AskFileName(
      {false, "Open DXF Drawing File", "DXF Drawing File (*.dxf)|*.dxf|All Files (*.*)|*.*|"});
  if (path) LoadDXFFile(*path);
}

void Editor::LoadDXFFile(const std::string& path) {
  if (IsBinaryDXF(path)) {
    DXFReadResult refused;
    refused.status = DXFReadStatus::kBinary;
    ui_.ShowMessage(DXFFailureMessage(refused, path), MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  const ProgressScale scale = ScaleFor(ignored ? 0 : static_cast<std::uint64_t>(size));

  DXFReadControl control;
  DXFLimits limits;
  limits.maxBytes = ReadLimitBytes(settings_);
  std::future<DXFReadResult> reading = std::async(std::launch::async, [&path, &control, limits] {
    return ReadDXFFile(path, &control, limits);
  });
  bool cancelled = false;
  do {
    const bool placing = control.placingLayers.load(std::memory_order_relaxed);
    const int value =
        placing ? scale.maximum
                : static_cast<int>(control.position.load(std::memory_order_relaxed) >> scale.shift);
    if (ui_.ShowCancellableProgress(placing ? "Loading DXF Layers" : "Reading DXF Drawing",
                                    std::min(value, scale.maximum), scale.maximum)) {
      control.cancel.store(true, std::memory_order_relaxed);
      cancelled = true;
    }
  } while (!cancelled && reading.wait_for(kProgressInterval) != std::future_status::ready);
  DXFReadResult result = reading.get();
  ui_.HideProgress();

  // A press of Cancel wins even when the reading had just finished: the user asked for the
  // drawing shown before.
  if (cancelled || result.status == DXFReadStatus::kCancelled) {
    ui_.SetStatusText(StatusPane::kMessage, "DXF import cancelled.");
    return;
  }
  if (const std::string failure = DXFFailureMessage(result, path); !failure.empty()) {
    ui_.ShowMessage(failure, MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }

  const std::string loaded = LoadedText(result);
  EndRunningCommand();
  if (activeTab_ == Tab::kDrawingImport) {
    active_ = std::move(result.entities);
    ZoomExtents();
    // The drawing is new, the characters are not: their histories stay.
    StartHistory();
  } else {
    imported_ = std::move(result.entities);
  }
  ui_.SetImportPath(path);
  ui_.SetStatusText(StatusPane::kMessage, loaded);
  ui_.RequestRedraw();
  if (!result.warnings.empty()) {
    std::string text;
    for (const std::string& warning : result.warnings)
      text += (text.empty() ? "" : "\r\n") + warning;
    ui_.ShowMessage(text, MessageButtons::kOk, MessageIcon::kWarning);
  }
}

}  // namespace quillane
