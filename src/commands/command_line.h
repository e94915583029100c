// The command line as a model: the prompt, what the user typed after it, and the key rules that
// keep the prompt intact. The shell mirrors Text() into its text box after every key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

enum class LineKey {
  kCharacter,  // a key that types text (the text comes with it)
  kBackspace,
  kEnter,
  kOther,  // any other key: the text box handles it as usual (caret movement and the like)
};

struct LineKeyResult {
  // The key went to the text box (Text() already shows its effect); false when swallowed.
  bool passed = false;
  // Enter with something typed: the typed part, upper case, trimmed of spaces.
  std::optional<std::string> submitted;
};

// Scans a number from the 1-based `position` and moves the position past it (ReadNumber's rule:
// anything that is not a digit, sign or point separates numbers; none found gives 0).
double ParseCoordinate(std::string_view text, std::size_t& position);

class CommandLine {
 public:
  const std::string& Text() const { return text_; }
  std::size_t PromptLength() const { return promptLength_; }
  // An empty prompt locks the line against typing.
  bool Locked() const { return promptLength_ == 0; }
  bool HasSelection() const { return hasSelection_; }

  // Shows a prompt; whatever was typed goes. The caret ends up after the prompt.
  void SetPrompt(std::string_view prompt);
  // The user selected (or unselected) part of the text with the mouse.
  void SetSelection(bool anySelected) { hasSelection_ = anySelected; }

  // One key press, before the text box would insert anything.
  LineKeyResult KeyPress(LineKey key, std::string_view text);

 private:
  LineKeyResult Submit() const;

  std::string text_;
  std::size_t promptLength_ = 0;
  bool hasSelection_ = false;
};

}  // namespace quillane
