// The window script: each line becomes the events or tool clicks a user would produce.
#include "shell/window_script.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <sstream>

#include "shell/main_window.h"
#include "shell/viewport_widget.h"

namespace quillane {
namespace {

// Sends a press and then a release, each synchronously through sendEvent with no modifiers, so the
// target has handled both before this returns; `text` is what a text widget inserts for the key.
void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

// Printable ASCII keys carry their own code as the key (letters as capitals).
void TypeText(QWidget* target, const QString& text) {
  // Each character becomes one key press with its upper-cased code as the key and the character
  // itself as text, so "a" sends key 65 with text "a". The closing Return with "\r" means every
  // typed line is committed, as if Enter were pressed.
  for (const QChar c : text) SendKey(target, c.toUpper().unicode(), QString(c));
  SendKey(target, Qt::Key_Return, "\r");
}

// While a command runs, typing goes to its command line wherever the focus is, as a user's does.
QWidget* TypingTarget(MainWindow& window) {
  // Order matters: a visible command line takes the text even when another widget has focus, then
  // the focused widget, and only when nothing has focus the first viewport.
  if (window.commandLine()->isVisible()) return window.commandLine();
  QWidget* focused = QApplication::focusWidget();
  if (focused) return focused;
  return window.viewport(0);
}

// Only one to three decimal digits are accepted, so std::stoi can neither throw nor overflow;
// "256" parses but fails the range check, while "-1", "0x41" and "" fail the digit check. "007"
// gives 7.
bool ParseCode(const std::string& word, int* code) {
  if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *code = std::stoi(word);
  return *code <= 255;
}

}  // namespace

bool RunWindowScript(MainWindow& window, const std::string& script, std::string* error) {
  std::istringstream lines(script);
  int number = 0;
  // `number` counts every line, blank and comment lines included, so the number in an error is the
  // line's place in the script.
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // A trailing carriage return is dropped so scripts with CRLF endings work; otherwise it would
    // end up inside the tool identifier or typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string action;
    // The extraction fails on an empty or all-blank line, and a comment is recognised only when
    // the first word starts with '#'.
    if (!(words >> action) || action[0] == '#') continue;
    std::string rest;
    std::getline(words, rest);
    // `rest` is everything after the action word, with inner and trailing spaces kept; only the
    // one separating space is removed, so "type  a" types " a".
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    const auto fail = [&](const std::string& reason) {
      if (error) *error = std::to_string(number) + ": " + reason;
      return false;
    };
    if (action == "tool") {
      if (rest.empty()) return fail("'tool' needs a tool identifier");
      window.editor().DispatchTool(rest);
    } else if (action == "type") {
      TypeText(TypingTarget(window), QString::fromLatin1(rest.c_str()));
    } else if (action == "char") {
      int code = 0;
      if (!ParseCode(rest, &code)) return fail("a character code is a whole number from 0 to 255");
      // The code is used directly as the combo box index.
      window.characterCombo()->setCurrentIndex(code);
    } else if (action == "width") {
      QLineEdit* box = window.widthBox();
      // Focus and select-all come first so the typed number replaces the box's old contents
      // instead of being appended to them.
      box->setFocus();
      box->selectAll();
      TypeText(box, QString::fromLatin1(rest.c_str()));
    } else {
      return fail("unknown action '" + action + "'");
    }
    // Pending events (repaints, posted work from the tool or the typed keys) run before the next
    // line, as they would between a user's actions.
    QCoreApplication::processEvents();
  }
  return true;
}

}  // namespace quillane
