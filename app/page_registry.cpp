#include "app/page_registry.h"

#include "app/pages/bitwise_page.h"
#include "app/pages/byte_tools_page.h"
#include "app/pages/calculator_page.h"
#include "app/pages/rsa_page.h"
#include "app/pages/sha1_page.h"
#include "app/pages/single_block_pages.h"
#include "app/pages/triple_des_cbc_page.h"
#include "app/pages/triple_des_page.h"
#include "app/payments/dukpt_page.h"
#include "app/payments/emv_page.h"
#include "app/payments/iso8583_page.h"
#include "app/payments/tlv_page.h"
#include "app/payments/key_block_page.h"
#include "app/payments/card_page.h"
#include "app/payments/pin_page.h"
#include "app/workbench/convert_page.h"
#include "app/workbench/hash_page.h"
#include "app/workbench/keys_page.h"
#include "app/workbench/mac_page.h"
#include "app/workbench/modes_page.h"

namespace tobri {

PageRegistry::PageRegistry(std::vector<const PageEntry*> entries) : entries_(std::move(entries)) {
  descriptions_.reserve(entries_.size());
  for (const PageEntry* entry : entries_) descriptions_.push_back(entry->describe());
}

PageRegistry::PageRegistry(const PageRegistry& pages, std::initializer_list<const PageEntry*> more)
    : PageRegistry([&] {
        std::vector<const PageEntry*> entries = pages.Entries();
        entries.insert(entries.end(), more);
        return entries;
      }()) {}

const PageEntry* PageRegistry::Find(const std::string& command) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (descriptions_[i].command == command) return entries_[i];
  return nullptr;
}

const PageRegistry& ShippedPages() {
  // One line a page, in the window's order.
  // clang-format off
  static const PageRegistry pages({
      &kIdeaPage,
      &kAesPage,
      &kCast128Page,
      &kDesPage,
      &kTripleDesPage,
      &kTripleDesCbcPage,
      &kSha1Page,
      &kRsaPage,
      &kFlipPage,
      &kBytesPage,
      &kBitwisePage,
      &kCalculatorPage,
      &kModesPage,
      &kConvertPage,
      &kKeysPage,
      &kMacPage,
      &kHashPage,
      &kPinPage,
      &kCardPage,
      &kDukptPage,
      &kKeyBlockPage,
      &kEmvPage,
      &kTlvPage,
      &kIso8583Page,
  });
  // clang-format on
  return pages;
}

const std::vector<PageDescription>& PageDescriptions() {
  return ShippedPages().Descriptions();
}

}  // namespace tobri
