// Command dispatch and the help text of quillane-cli.
#include "cli/cli.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace quillane::cli {
namespace {

std::map<std::string, CliCommand>& Registry() {
  static std::map<std::string, CliCommand> commands;
  return commands;
}

void PrintHelp(std::ostream& out) {
  out << "usage: quillane-cli COMMAND [ARGS]\n\ncommands:\n";
  for (const auto& [name, command] : Registry())
    out << "  " << command.usage << "\n      " << command.summary << "\n";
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
