// quillane-cli script: runs a text file of tool clicks, typed input, clicks, drags and keys against
// the editor without a window, printing every prompt and message as it appears, so a script reads
// like a transcript of the work. It always starts from the default settings, never the user's.
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "cli/cli_support.h"
#include "editor/editor.h"
#include "model/file_io.h"
#include "model/numbers.h"

namespace quillane::cli {
namespace {

// Runs a script file line by line against a real Editor whose window is replaced by TranscriptUi,
// which writes each new prompt, message and message box to the output so the run reads as a
// transcript. RunScript checks the arguments, builds the editor with default Settings, sizes every
// tab's view, starts it, optionally opens a character file and zooms to the character, then hands
// each line to ScriptRunner. ScriptRunner turns an action word into editor calls, maps world
// coordinates to view pixels and keeps the held button between press and release. A bad line
// throws ScriptError, which ends the run with the script's path and line number before --save is
// reached.
constexpr const char* kUsage = "script SCRIPT [--open IN.chr] [--save OUT.chr]";
// The view a script works in: the Character Editor of a window this size, fitted to the character.
constexpr int kScriptViewportWidth = 1000;
constexpr int kScriptViewportHeight = 700;
// Scripts are small; anything larger is not a script.
constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// The editor's window, reduced to a transcript.
class TranscriptUi : public EditorUi {
 public:
  // Holds a reference to the stream, so the stream must outlive the UI; RunScript passes
  // context.out.
  explicit TranscriptUi(std::ostream& out) : out_(out) {}

  // Consumed front first by AskFileName; the save action and --save push a name just before
  // calling SaveAs, so a file-name request made during that save is answered with it.
  std::deque<std::string> fileNames;  // answers for the next file dialogs

  void SetStatusText(StatusPane pane, const std::string& text) override {
    // Only the message pane reaches the transcript, and only when its text differs from the last
    // one, so "Done" set twice in a row prints one line.
    if (pane == StatusPane::kMessage && !text.empty() && text != lastMessage_)
      out_ << "message: " << text << "\n";
    // The last text is remembered even when empty, so a message that is cleared and then shown
    // again ("Done", "", "Done") prints twice.
    if (pane == StatusPane::kMessage) lastMessage_ = text;
  }
  void SetPrompt(const std::string& prompt, bool) override {
    // Same rule as the message pane: an empty prompt prints nothing but resets the memory, so the
    // same prompt issued again after being cleared prints again.
    if (!prompt.empty() && prompt != lastPrompt_) out_ << "prompt:" << prompt << "\n";
    lastPrompt_ = prompt;
  }
  void SetEntityInfo(InfoField, const std::string&) override {}
  void SetDeltaCaption(const std::string&) override {}
  void SetCursor(ViewCursor) override {}
  void SetOverlay(Overlay) override {}
  void StartViewRefreshTimer() override {}
  void SetUndoRedo(const std::string&, bool, const std::string&, bool) override {}
  void SetTitle(const std::string&) override {}
  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon) override {
    std::string flat = text;
    // Line breaks become spaces so each box takes exactly one transcript line.
    for (char& c : flat)
      if (c == '\r' || c == '\n') c = ' ';
    out_ << "box: " << flat << "\n";
    // A script never discards work by accident: the save prompt is answered No only because a
    // script saves explicitly with "save".
    // Nor does it decide for the user about a file changed on disk or a save left unfinished:
    // those questions are cancelled.
    if (buttons == MessageButtons::kOverwriteSaveAsCancel ||
        buttons == MessageButtons::kFinishSaveKeepCancel)
      return MessageAnswer::kCancel;
    return buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kNo;
  }
  std::optional<std::string> AskFileName(const FileDialogRequest&) override {
    // With nothing queued no name is returned, so a file request the script did not prepare for
    // gets no answer.
    if (fileNames.empty()) return std::nullopt;
    std::string name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  // The clipboard lives only in this object, so a copy or cut followed by a paste works within one
  // run and nothing is handed to the system clipboard.
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  void RequestRedraw() override {}
  void DrawOnPicture(const Entity&) override {}
  void ShowCurrentCharacter(int) override {}
  // The width text is kept so a later WidthText call reads back what the editor last set.
  void SetWidthText(const std::string& text) override { widthText_ = text; }
  std::string WidthText() override { return widthText_; }
  void SetToolChecked(const std::string&, bool) override {}
  void SetRecentFiles(const std::vector<std::string>&) override {}
  // A script has no dialogs: the conversion's questions are cancelled.
  std::optional<FontChoice> AskFont(const FontChoice&) override { return std::nullopt; }
  std::optional<TraceChoice> AskCharacterResolution(
      const TraceChoice&, const std::function<EntityList(const TraceChoice&)>&) override {
    return std::nullopt;
  }
  void ShowProgress(const std::string&, int, int) override {}
  bool ShowCancellableProgress(const std::string&, int, int) override { return false; }
  void HideProgress() override {}
  void SetImportPath(const std::string&) override {}

 private:
  std::ostream& out_;
  std::string lastPrompt_;
  std::string lastMessage_;
  std::string clipboard_;
  std::string widthText_;
};

// Thrown for any script line that cannot be carried out; RunScript catches it and prints the
// reason after the script's path and line number.
struct ScriptError {
  std::string reason;
};

// Splits on whitespace, so runs of spaces or tabs never produce empty words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Parses a whole word through ScanNumber with positions counted from 1: the scan must have
// consumed every character, leaving the position one past the end. For "12" the position ends at
// 3, which is accepted; for "12px" it stops at 3 instead of 5, so the word is rejected.
double Number(const std::string& word) {
  std::size_t position = 1;
  const ScannedNumber n = ScanNumber(word, position);
  if (!n.found || n.outOfRange || position != word.size() + 1)
    throw ScriptError{"'" + word + "' is not a number"};
  return n.value;
}

class ScriptRunner {
 public:
  ScriptRunner(Editor& editor, TranscriptUi& ui, std::ostream& out)
      : editor_(editor), ui_(ui), out_(out) {}

  // Blank lines and lines whose first non-blank character is # are skipped without an echo; every
  // other line is echoed without its indentation, then handled by Type or by the action table.
  void Run(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return;
    out_ << "> " << line.substr(first) << "\n";  // the transcript shows what was done
    const std::vector<std::string> words = Words(line);
    // words is never empty here because the line has a non-blank character.
    const std::string& action = words[0];
    if (action == "type") {
      // Everything after "type " is typed as it stands, spaces included.
      std::string rest = line.substr(first + 4);
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
      Type(rest);
      return;
    }
    const auto found = Actions().find(action);
    // A misspelt action fails the line instead of being ignored.
    if (found == Actions().end()) throw ScriptError{"unknown action '" + action + "'"};
    found->second(*this, words);
  }

 private:
  using Action = void (*)(ScriptRunner&, const std::vector<std::string>&);

  // Counts the arguments after the action word; min and max are inclusive, so Expect(w, 2, 3)
  // accepts "click 1 2" and "click 1 2 shift" but not "click 1".
  static void Expect(const std::vector<std::string>& words, std::size_t min, std::size_t max) {
    if (words.size() - 1 < min || words.size() - 1 > max)
      throw ScriptError{"'" + words[0] + "' takes " + std::to_string(min) +
                        (max > min ? " to " + std::to_string(max) : "") + " arguments"};
  }

  // Built once on first use; each entry checks its own arguments and drives the editor through the
  // runner's private members.
  static const std::map<std::string, Action>& Actions() {
    static const std::map<std::string, Action> actions = {
        {"tool",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 1, 1);
           r.editor_.DispatchTool(w[1]);
         }},
        {"click", [](ScriptRunner& r, const std::vector<std::string>& w) { r.Click(w, 1); }},
        {"rclick", [](ScriptRunner& r, const std::vector<std::string>& w) { r.Click(w, 2); }},
        {"move",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 2, 2);
           // held_ is passed as the buttons, so a move between press and release is a drag and any
           // other move is a hover.
           r.editor_.Commands().MouseMove(r.Event(Number(w[1]), Number(w[2]), r.held_, 0));
         }},
        {"press", [](ScriptRunner& r, const std::vector<std::string>& w) { r.Press(w); }},
        {"release", [](ScriptRunner& r, const std::vector<std::string>& w) { r.Release(w); }},
        {"key", [](ScriptRunner& r, const std::vector<std::string>& w) { r.Key(w); }},
        {"char",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 1, 1);
           const double code = Number(w[1]);
           // Rejects fractions as well as values outside one byte: 65 is accepted, while 65.5 and
           // 256 fail.
           if (code < 0 || code > 255 || code != std::floor(code))
             throw ScriptError{"a character code is a whole number from 0 to 255"};
           r.editor_.SwitchChar(static_cast<int>(code));
         }},
        {"tab",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 1, 1);
           const double tab = Number(w[1]);
           // Only the exact values 0, 1 and 2 pass, so the two casts never see a fraction or an
           // out-of-range tab.
           if (tab != 0 && tab != 1 && tab != 2) throw ScriptError{"a tab is 0, 1 or 2"};
           r.editor_.SwitchTab(static_cast<Tab>(static_cast<int>(tab)));
         }},
        {"open",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 1, 1);
           r.editor_.OpenCharacterFile(w[1]);
         }},
        {"save",
         [](ScriptRunner& r, const std::vector<std::string>& w) {
           Expect(w, 1, 1);
           r.ui_.fileNames.push_back(w[1]);
           // A failed save stops the script at this line.
           if (!r.editor_.SaveAs()) throw ScriptError{"could not save " + w[1]};
         }},
    };
    return actions;
  }

  PointerEvent Event(double x, double y, int buttons, int shift) const {
    // Script coordinates are world units; they become pixels of the active view, whose size and
    // zoom RunScript fixed before the first line ran.
    const Point pixel = WorldToPixel(editor_.ActiveView(), {x, y});
    // The viewport index is the active tab's number; shift carries whichever modifier flag was
    // chosen, not only Shift.
    return {static_cast<int>(editor_.ActiveTab()), buttons, shift, pixel};
  }

  void Click(const std::vector<std::string>& words, int button) {
    // A left click takes an optional modifier word as a third argument; a right click takes only
    // the point.
    Expect(words, 2, button == 1 ? 3 : 2);
    int shift = 0;
    if (words.size() == 4) {
      static const std::map<std::string, int> modifiers = {
          {"shift", kShiftKey}, {"ctrl", kCtrlKey}, {"alt", kAltKey}};
      const auto found = modifiers.find(words[3]);
      if (found == modifiers.end()) throw ScriptError{"unknown modifier '" + words[3] + "'"};
      shift = found->second;
    }
    const PointerEvent event =
        Event(Number(words[1]), Number(words[2]), button == 1 ? kLeftButton : kRightButton, shift);
    CommandEngine& engine = editor_.Commands();
    // A buttonless move to the point comes first, so the engine sees the pointer arrive there
    // before the button goes down.
    engine.MouseMove({event.viewport, 0, shift, event.pixel});
    engine.MouseDown(event);
    // Down and up carry the same event at the same pixel, so a click never drags.
    engine.MouseUp(event);
  }

  // The left button goes down at a point and stays down: moves until the release drag with it
  // (a sketch stroke, a selection window).
  void Press(const std::vector<std::string>& words) {
    Expect(words, 2, 2);
    // Only one press may be outstanding; a second one fails the line.
    if (held_ != 0) throw ScriptError{"the button is already pressed"};
    const PointerEvent event = Event(Number(words[1]), Number(words[2]), kLeftButton, 0);
    CommandEngine& engine = editor_.Commands();
    engine.MouseMove({event.viewport, 0, 0, event.pixel});
    engine.MouseDown(event);
    // From here every move reports the left button held, until Release clears it.
    held_ = kLeftButton;
  }

  // The pointer drags to the point, then the button comes up there.
  void Release(const std::vector<std::string>& words) {
    Expect(words, 2, 2);
    if (held_ == 0) throw ScriptError{"'release' without a 'press'"};
    const PointerEvent event = Event(Number(words[1]), Number(words[2]), kLeftButton, 0);
    CommandEngine& engine = editor_.Commands();
    // This move still carries the left button, so the engine sees a drag to the release point
    // before the button comes up.
    engine.MouseMove(event);
    held_ = 0;
    engine.MouseUp(event);
  }

  void Key(const std::vector<std::string>& words) {
    Expect(words, 1, 1);
    CommandEngine& engine = editor_.Commands();
    // Key events go to the viewport of the active tab, numbered as in Event.
    const int viewport = static_cast<int>(editor_.ActiveTab());
    const std::string& name = words[1];
    if (name == "Esc") {
      engine.EscapePressed();
    } else if (name == "Delete") {
      engine.ViewportKeyDown(viewport, ViewportKey::kDelete, 0);
    } else if (name.size() == 1 && std::string("CVXZW").find(name[0]) != std::string::npos) {
      engine.ViewportKeyPress(viewport, name[0]);
    } else {
      throw ScriptError{"unknown key '" + name + "' (Esc, Delete, C, V, X, Z, W)"};
    }
  }

  void Type(const std::string& text) {
    CommandEngine& engine = editor_.Commands();
    // The check comes before any key is sent, so a failing type line sends nothing.
    if (engine.CommandLineModel().Text().empty())
      throw ScriptError{"nothing is waiting for typed input (start a command first)"};
    // Each byte goes in as its own character key, and a single Enter follows the whole text.
    for (char c : text) engine.CommandLineKey(LineKey::kCharacter, std::string(1, c));
    engine.CommandLineKey(LineKey::kEnter, "");
  }

  Editor& editor_;
  TranscriptUi& ui_;
  std::ostream& out_;
  int held_ = 0;  // the buttons a "press" holds down until its "release"
};

int RunScript(CliContext& context) {
  const ParsedArgs args = ParseArgs(context.args, {"--open", "--save"});
  // Only --open and --save are allowed, each with a file name; ParseArgs is told both take values.
  for (const auto& [name, value] : args.options)
    if (name != "--open" && name != "--save")
      return UsageError(context, kUsage, "unknown option " + name);
    else if (value.empty())
      return UsageError(context, kUsage, name + " needs a file");
  if (args.positional.size() != 1) return UsageError(context, kUsage, "expected one script");

  std::string error;
  const std::optional<std::string> text = ReadWholeFile(args.positional[0], &error);
  if (!text) {
    context.err << "quillane-cli: could not read script: " << error << "\n";
    return kExitFailure;
  }
  // The limit is checked only after the whole file has been read.
  if (text->size() > kMaxScriptBytes) {
    context.err << "quillane-cli: the script is too large\n";
    return kExitFailure;
  }

  TranscriptUi ui(context.out);
  Editor editor(ui, Settings{}, std::string());
  // Every tab's view gets the fixed size before Start, so the world-to-pixel mapping does not
  // depend on any real window.
  for (int tab = 0; tab < kTabCount; ++tab)
    editor.ViewOf(static_cast<Tab>(tab))
        .SetViewportSize(kScriptViewportWidth, kScriptViewportHeight);
  editor.Start();
  if (const auto open = args.Option("--open")) {
    editor.OpenCharacterFile(*open);
    // Success is judged by whether the editor's current file became the given path.
    if (editor.CurrentFile() != *open) {
      context.err << "quillane-cli: could not open " << *open << "\n";
      return kExitFailure;
    }
  }
  // Zooming after the optional open fits the view to whichever character is loaded, which fixes
  // the mapping used by every coordinate in the script.
  editor.ZoomCharacter();

  ScriptRunner runner(editor, ui, context.out);
  std::istringstream lines(*text);
  int number = 0;
  // number counts every line read, blank and comment lines included, so reported numbers match the
  // script file.
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // A trailing carriage return is dropped so scripts with CRLF line endings parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      runner.Run(line);
    } catch (const ScriptError& e) {
      // The first failing line ends the run as path:line: reason, and the --save below is never
      // reached.
      context.err << args.positional[0] << ":" << number << ": " << e.reason << "\n";
      return kExitFailure;
    }
  }
  if (const auto save = args.Option("--save")) {
    // Queued the same way as the save action, so SaveAs receives this name from AskFileName.
    ui.fileNames.push_back(*save);
    // No message is printed here; any box the editor showed about the failure has already gone to
    // the transcript through ShowMessage.
    if (!editor.SaveAs()) return kExitFailure;
  }
  return kExitOk;
}

// A namespace-scope constant, so it is constructed during static initialisation with the command's
// name, usage and help text.
const CliRegistration kScript({"script", kUsage,
                               "run a script of tool clicks, typed input, clicks, drags and "
                               "keys against the editor, printing its prompts and messages",
                               RunScript});

}  // namespace
}  // namespace quillane::cli
