// The batch tool's command table. Each command lives in its own *_command.cpp and registers itself
// with a static CliRegistration, so adding a command touches no shared file.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillane::cli {

struct CliContext {
  std::vector<std::string> args;  // the words after the command name
  std::ostream& out;
  std::ostream& err;
};

struct CliCommand {
  std::string name;
  std::string usage;    // e.g. "info FILE.chr [--json]"
  std::string summary;  // one line for the help text
  std::function<int(CliContext&)> run;
};

struct CliRegistration {
  explicit CliRegistration(CliCommand command);
};

// Runs `quillane-cli` with argv-like words (without the program name); returns the exit status.
int RunCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// Exit statuses shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // unreadable input, failed write
inline constexpr int kExitUsage = 2;    // wrong arguments

// Helpers for commands: the usage error, and a loaded set with its warnings printed to err.
int UsageError(CliContext& context, const std::string& usage, const std::string& problem);

}  // namespace quillane::cli
