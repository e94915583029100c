// The sample sheet of the Character Set Editor tab: lines of text set in the whole character set.
#pragma once

#include <string>

#include "model/character_set.h"
#include "model/entity.h"

namespace quillane {

// The file of sample lines looked for in the program's folder.
inline constexpr const char* kSampleTextFileName = "charset.txt";
// Baseline distance of the lines of that file, and of the built-in lines.
inline constexpr double kSampleFileLineSpacing = 1.7;
inline constexpr double kBuiltInLineSpacing = 1.5;

// The built-in lines from the baseline y = 0 upwards: lower case, upper case, digits, and the 32
// printable ASCII punctuation characters in code order.
const std::string& BuiltInSampleLine(int index);
inline constexpr int kBuiltInSampleLines = 4;

// The sheet, as a plain entity list in drawing units (one unit per character height). With a
// sample file in `programFolder`, its non-empty lines are set top to bottom in file order, the
// last on y = 0; a file that exists but cannot be read gives an empty sheet. Without one, the
// built-in lines.
EntityList BuildSetSample(const CharacterSet& set, const std::string& programFolder);

}  // namespace quillane
