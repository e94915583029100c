// quillane-cli: batch work on character files from the shell.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  return quillane::cli::RunCli(words, std::cout, std::cerr);
}
