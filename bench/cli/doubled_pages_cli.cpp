// tobri-cli with every page twice (each copy's command prefixed "again-"): the batch rate with
// twice the pages, beside the shipped tobri-cli's, shows what a request pays for the pages it
// does not ask for.
#include <cstdio>
#include <utility>
#include <vector>

#include "app/builtin_layout.h"
#include "app/page_registry.h"
#include "cli/cli_main.h"

namespace {

constexpr size_t kMostPages = 64;

template <size_t I>
tobri::PageDescription DescribeAgain() {
  tobri::PageDescription page = tobri::ShippedPages().Entries()[I]->describe();
  page.command = "again-" + page.command;
  return page;
}

// A copy of each shipped page under another command: the same build, the same tab.
template <size_t... I>
std::vector<tobri::PageEntry> Copies(std::index_sequence<I...>) {
  const auto& shipped = tobri::ShippedPages().Entries();
  std::vector<tobri::PageEntry> copies = {
      {DescribeAgain<I>, I < shipped.size() ? shipped[I]->build : nullptr}...};
  copies.resize(shipped.size());
  return copies;
}

}  // namespace

int main(int argc, char** argv) {
  if (tobri::ShippedPages().Entries().size() > kMostPages) {
    std::fprintf(stderr, "doubled_pages_cli: more than %zu pages\n", kMostPages);
    return 2;
  }
  static const std::vector<tobri::PageEntry> copies =
      Copies(std::make_index_sequence<kMostPages>());
  std::vector<const tobri::PageEntry*> entries = tobri::ShippedPages().Entries();
  for (const tobri::PageEntry& copy : copies) entries.push_back(&copy);
  static const tobri::PageRegistry pages(std::move(entries));
  return tobri::cli::RunCli(argc, argv, pages, tobri::BuiltinLayout());
}
