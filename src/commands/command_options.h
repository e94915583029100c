// Typed option words (a letter, optionally followed by a number) and the prompt trailers that
// show the persistent toggles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/settings.h"

namespace quillane {

class CommandEngine;

// True when the whole word is that single letter: toggles never take a value.
bool IsToggleWord(std::string_view word, char letter);

// The value of a value option: the word starts with the letter and has at least one character
// after it; the value is the leading number of the rest, spaces skipped ("R 2" is 2, "RX" is 0).
// Nothing when the word is another option.
std::optional<double> OptionValue(std::string_view word, char letter);

// Flips `setting` and re-prompts when the word is the toggle's letter; answers whether it did.
bool FlipToggle(CommandEngine& engine, std::string_view word, char letter, bool& setting);

// The persistent toggles every command that offers them shares.
bool FlipMarkCenterPoints(CommandEngine& engine, std::string_view word);     // [m]ark center
bool FlipCopyGeometry(CommandEngine& engine, std::string_view word);         // [c]opy
bool FlipScaleCharacterWidth(CommandEngine& engine, std::string_view word);  // scale [w]idth

// "yes" or "no".
std::string_view YesNo(bool value);

// The trailers appended to the prompts of the commands that offer toggles.
std::string MarkTrailer(const GeneralSettings& general);
std::string CopyTrailer(const GeneralSettings& general);
std::string MirrorCopyTrailer(const GeneralSettings& general);
std::string ScaleTrailer(const GeneralSettings& general);
std::string ShearTrailer(const GeneralSettings& general);

// A value in a prompt ("###0.0##").
std::string PromptNumber(double value);

}  // namespace quillane
