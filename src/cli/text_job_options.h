// The batch tool's text options: words on the command line to a text job, with a message for the
// first word that is wrong.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "output/text_job.h"

namespace quillane::cli {

// Every option the text command takes a value for.
extern const std::vector<std::string> kTextValuedOptions;
// Every option it knows, valued or not.
bool IsTextOption(const std::string& name);

// The job the options describe; the error names the option and what it takes.
struct TextJobParse {
  TextJob job;
  std::optional<std::string> error;
};
TextJobParse ParseTextJob(const ParsedArgs& args, StrokeFileFormat format);

}  // namespace quillane::cli
