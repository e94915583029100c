// What the circle, arc and ellipse commands share: the [m]ark center prompt and option, the
// preview of a round shape, and the finish that adds it, marks its centre and ends the command.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command.h"

namespace quillane {

class CommandEngine;

// The prompt text followed by the [m]ark center trailer.
std::string MarkPrompt(const CommandEngine& engine, std::string_view text);

// The prompt of the current step, one text per step (the last serves any later step), followed by
// the [m]ark center trailer.
std::string StepMarkPrompt(const CommandEngine& engine, std::initializer_list<const char*> texts);

// Takes `point` for the current step (the first point starts the list), counts the step and shows
// the next prompt.
void AcceptStepPoint(CommandEngine& engine, Point point);

// Flips "Mark Center Points" when the word is M; answers whether it did.
bool MarkOption(CommandEngine& engine, std::string_view word);

// The shape drawn over the viewport with its centre box, and its numbers in the information band.
void PreviewRoundShape(CommandPreview& preview, const Entity& shape);

// Adds the shape (when there is one), marks its centre when the setting asks, redraws and ends the
// command: the last step of every circle and arc command.
void FinishRoundShape(CommandEngine& engine, const std::optional<Entity>& shape);

}  // namespace quillane
