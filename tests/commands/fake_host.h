// A recording stand-in for the editor: holds a working list, settings and a view, keeps a history
// of recorded steps, and remembers what the engine showed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_host.h"

namespace quillane {

class FakeHost : public CommandHost {
 public:
  // A 200 × 200 pixel viewport over the window (−10, −10)–(10, 10): 0.1 units per pixel.
  FakeHost() { view.SetViewportSize(200, 200); }

  EntityList& ActiveEntities() override { return entities; }
  Settings& CurrentSettings() override { return settings; }
  View& ActiveView() override { return view; }
  ViewToolState& ViewTools() override { return tools; }
  int ActiveTab() const override { return tab; }
  double CharacterWidth() const override { return width; }
  void SetCharacterWidth(double w) override { width = w; }

  // As the edit history compares: selected flags do not count.
  bool ActiveEntitiesChanged() override { return Unselected(entities) != Unselected(lastRecorded); }
  void RecordStep(int code) override {
    steps.emplace_back(code, entities);
    lastRecorded = entities;
  }
  void SetEditFlag() override { editFlag = true; }

  void SetPrompt(const std::string& text, bool running) override {
    prompt = text;
    commandLineShown = running;
  }
  void SetStatusMessage(const std::string& text) override { message = text; }
  void SetPositionText(const std::string& text) override { position = text; }
  void SetEntityInfo(InfoBox box, const std::string& text) override { info[box] = text; }
  void SetDeltaCaption(const std::string& caption) override { deltaCaption = caption; }
  void SetCursor(ViewCursor c) override { cursor = c; }
  void SetOverlay(Overlay o) override { overlay = std::move(o); }
  void Redraw() override { ++redraws; }
  void DrawOnPicture(const Entity& e) override { drawnOnPicture.push_back(e); }
  void StartViewRefreshTimer() override { ++refreshTimers; }
  void ZoomExtents() override { ++zoomExtents; }
  void ShowWidth() override { ++widthShown; }

  // Sets the world window directly (the viewport keeps its pixel size).
  void SetWindow(float left, float top, float w, float h) { view.SetWindow(left, top, w, h); }

  static EntityList Unselected(EntityList list) {
    for (Entity& e : list) e.selected = false;
    return list;
  }

  EntityList entities;
  EntityList lastRecorded;
  std::vector<std::pair<int, EntityList>> steps;
  Settings settings;
  View view;
  ViewToolState tools;
  int tab = 0;
  double width = 0.0;
  bool editFlag = false;
  std::string prompt;
  bool commandLineShown = false;
  std::string message;
  std::string position;
  std::map<InfoBox, std::string> info;
  std::string deltaCaption = "Delta";
  ViewCursor cursor = ViewCursor::kDefault;
  Overlay overlay;
  int redraws = 0;
  EntityList drawnOnPicture;  // entities drawn at once, without a redraw
  int refreshTimers = 0;
  int zoomExtents = 0;
  int widthShown = 0;
};

}  // namespace quillane
