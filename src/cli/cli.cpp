// Command dispatch and the help text of quillane-cli.
#include "cli/cli.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "model/version.h"

namespace quillane::cli {
namespace {

std::map<std::string, CliCommand>& Registry() {
  static std::map<std::string, CliCommand> commands;
  return commands;
}

// The help is also the source of the manual page (help2man at build time): each command's usage
// on a line of its own with the summary below it, indented by kSummaryIndent and wrapped, is the
// layout help2man turns into a list of terms.
constexpr std::size_t kSummaryIndent = 22;
constexpr std::size_t kHelpWidth = 79;

void PrintSummary(std::ostream& out, const std::string& summary) {
  std::string line;
  std::size_t start = 0;
  while (start < summary.size()) {
    std::size_t end = summary.find(' ', start);
    if (end == std::string::npos) end = summary.size();
    const std::string word = summary.substr(start, end - start);
    if (!line.empty() && kSummaryIndent + line.size() + 1 + word.size() > kHelpWidth) {
      out << std::string(kSummaryIndent, ' ') << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) out << std::string(kSummaryIndent, ' ') << line << "\n";
}

void PrintHelp(std::ostream& out) {
  out << "Usage: quillane-cli COMMAND [ARGS]\n"
         "Batch work on Quillane Editor character sets (.chr files) from the shell.\n\n"
         "Commands:\n";
  for (const auto& [name, command] : Registry()) {
    // Two spaces inside a usage would split it into term and description.
    std::string usage = command.usage;
    for (std::size_t at; (at = usage.find("  ")) != std::string::npos;) usage.erase(at, 1);
    out << "  " << usage << "\n";
    PrintSummary(out, command.summary);
  }
  out << "\nOptions:\n"
         "  -h, --help          show this help and exit\n"
         "      --version       show the version and exit\n\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written (also a file\n"
         "that holds no characters, or whose last save was interrupted: open it in the\n"
         "editor to finish or drop that save), 2 for wrong arguments.\n";
}

}  // namespace

CliRegistration::CliRegistration(CliCommand command) {
  std::string name = command.name;
  Registry().emplace(std::move(name), std::move(command));
}

int UsageError(CliContext& context, const std::string& usage, const std::string& problem) {
  context.err << "quillane-cli: " << problem << "\nusage: quillane-cli " << usage << "\n";
  return kExitUsage;
}

int RunCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintHelp(words.empty() ? err : out);
    return words.empty() ? kExitUsage : kExitOk;
  }
  if (words[0] == "--version") {
    out << VersionLine("quillane-cli") << "\n";
    return kExitOk;
  }
  const auto found = Registry().find(words[0]);
  if (found == Registry().end()) {
    err << "quillane-cli: unknown command '" << words[0] << "'\n";
    PrintHelp(err);
    return kExitUsage;
  }
  CliContext context{std::vector<std::string>(words.begin() + 1, words.end()), out, err};
  return found->second.run(context);
}

}  // namespace quillane::cli
