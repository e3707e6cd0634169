// tobri-cli: the calculator's pages from a terminal.
#include "app/builtin_layout.h"
#include "app/page_registry.h"
#include "cli/cli_main.h"

int main(int argc, char** argv) {
  return tobri::cli::RunCli(argc, argv, tobri::ShippedPages(), tobri::BuiltinLayout());
}
