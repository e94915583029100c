// Shared steps of the drawing commands (no command of its own; named to join the command sources).
// The core headers come before Qt's: Qt defines `slots` as a macro and the character set has a
// member of that name.
#if defined(QUILLANE_WITH_SHELL)

#include <ostream>

#include "cli/gui_support.h"
#include "display/set_sample.h"
#include "geometry/list_queries.h"
#include "model/settings.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quillane::cli {

// The application is never destroyed: Qt does not reliably support a second application object
// in one process, and the tests run the commands many times.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 3;
  static char name[] = "quillane-cli";
  static char platformFlag[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  new QGuiApplication(argc, argv);
}

std::optional<ViewChoice> ParseViewChoice(CliContext& context, const ParsedArgs& args,
                                          const char* usage) {
  ViewChoice choice;
  choice.sample = args.Has("--sample");
  if (choice.sample && args.Has("--char")) {
    UsageError(context, usage, "--char and --sample exclude each other");
    return std::nullopt;
  }
  if (const auto text = args.Option("--char")) {
    const auto code = ParseCharacterCode(*text);
    if (!code) {
      UsageError(context, usage, "--char takes a character code from 0 to 255");
      return std::nullopt;
    }
    choice.code = static_cast<int>(*code);
  }
  return choice;
}

PrintScene ViewportScene(const CharacterSet& set, const ViewChoice& choice, int width, int height) {
  PrintScene scene;
  scene.view.SetViewportSize(width, height);
  const Settings settings;
  if (choice.sample) {
    scene.entities = BuildSetSample(set, QCoreApplication::applicationDirPath().toStdString());
    ZoomWindowExtents(scene.view, ListExtents(scene.entities));
    scene.options = MakeRenderOptions(settings, true, 0.0);
  } else {
    const Character& character = set[static_cast<std::size_t>(choice.code)];
    scene.entities = character.entities;
    ZoomWindowCharacter(scene.view, ListExtents(scene.entities), character.width);
    scene.options = MakeRenderOptions(settings, false, character.width);
  }
  return scene;
}

}  // namespace quillane::cli

#endif  // QUILLANE_WITH_SHELL
