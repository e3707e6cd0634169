// The pages a form is made of, in the window's order. The form, tobri-cli, batch mode, the tests
// and the benchmarks all read this one list.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/page_entry.h"

namespace tobri {

class PageRegistry {
 public:
  explicit PageRegistry(std::vector<const PageEntry*> entries);
  // Another registry's pages, then more: how a test adds a page of its own.
  PageRegistry(const PageRegistry& pages, std::initializer_list<const PageEntry*> more);

  const std::vector<const PageEntry*>& Entries() const { return entries_; }
  // Each entry's description, in the same order.
  const std::vector<PageDescription>& Descriptions() const { return descriptions_; }
  // The entry of a page's command; null when no page has it.
  const PageEntry* Find(const std::string& command) const;

 private:
  std::vector<const PageEntry*> entries_;
  std::vector<PageDescription> descriptions_;
};

// The pages that ship.
const PageRegistry& ShippedPages();

}  // namespace tobri
