// Key handling of the command line: nothing may overwrite the prompt, letters are typed in upper
// case, and Enter hands the typed part on.
#include "commands/command_line.h"

#include "model/numbers.h"

namespace quillane {
namespace {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

double ParseCoordinate(std::string_view text, std::size_t& position) {
  return ReadNumber(text, position);
}

void CommandLine::SetPrompt(std::string_view prompt) {
  text_ = prompt;
  promptLength_ = prompt.size();
  hasSelection_ = false;
}

LineKeyResult CommandLine::KeyPress(LineKey key, std::string_view text) {
  // A selection could reach into the prompt, and typing would replace it.
  if (hasSelection_ || Locked()) return {};
  switch (key) {
    case LineKey::kBackspace:
      if (text_.size() <= promptLength_) return {};
      text_.pop_back();
      return {true, std::nullopt};
    case LineKey::kCharacter:
      text_ += UpperCase(text);
      return {true, std::nullopt};
    case LineKey::kEnter:
      return Submit();
    case LineKey::kOther:
      return {true, std::nullopt};
  }
  return {};
}

LineKeyResult CommandLine::Submit() const {
  if (text_.size() <= promptLength_) return {};
  const std::string typed = UpperCase(TrimSpaces(std::string_view(text_).substr(promptLength_)));
  if (typed.empty()) return {};
  return {false, typed};
}

}  // namespace quillane
