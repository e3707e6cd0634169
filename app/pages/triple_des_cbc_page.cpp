#include "app/pages/triple_des_cbc_page.h"

#include "app/hextext/block_tab.h"
#include "ciphers/triple_des.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kData[] = "data3descbc", kIv[] = "iv3descbc", kKey[] = "key3descbc",
               kResult[] = "result3descbc", kEncryptButton[] = "Button12",
               kDecryptButton[] = "Button13";

// Data: two blocks; IV: one block, only read (the field is never advanced); key: K1 and K2.
void TripleDesCbcEngine(BlockElements& e, CipherDirection direction) {
  TripleDesCbcCrypt(e.field[0], 2, e.field[1], e.field[2], direction);
}

}  // namespace

TripleDesCbcPage::TripleDesCbcPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : data3descbc_(controls.Get<vcl::TEdit>(kData)),
      iv3descbc_(controls.Get<vcl::TEdit>(kIv)),
      key3descbc_(controls.Get<vcl::TEdit>(kKey)),
      result3descbc_(controls.Get<vcl::TEdit>(kResult)),
      dialogs_(dialogs) {}

void TripleDesCbcPage::Register(HandlerTable& handlers) {
  handlers.Add(kEncryptButton, [this] { Button12Click(); });
  handlers.Add(kDecryptButton, [this] { Button13Click(); });
}

PageDescription TripleDesCbcPageDescription() {
  return {"3des-cbc",
          "3DES CBC: two 8-byte blocks chained from an IV under a 16-byte two-key triple-DES key",
          "TabSheet11",
          {{"encrypt", {kEncryptButton}, kResult}, {"decrypt", {kDecryptButton}, kResult}},
          {{"data", kData, "the two blocks, 32 hex digits"},
           {"iv", kIv, "the IV, 16 hex digits (default: the field's initial text)"},
           {"key", kKey, "the key K1 K2, 32 hex digits", kSecret}},
          {},
          {kData, kIv, kKey, {kResult, "result"}}};
}

void TripleDesCbcPage::Button12Click() {
  Run(kEncrypt);
}
void TripleDesCbcPage::Button13Click() {
  Run(kDecrypt);
}

void TripleDesCbcPage::Run(CipherDirection direction) {
  const BlockTab tab = {
      {{&data3descbc_, 32, "DATA 16 Bytes!!!"},
       {&iv3descbc_, 16, "IV 8 Bytes!!!"},
       {&key3descbc_, 32, "KEY 16 Bytes!!!"}},
      3,
      8,
      ElementLayout::kInOrder,
      TripleDesCbcEngine,
      &result3descbc_,
  };
  RunBlockTab(tab, direction, dialogs_);
}

const PageEntry kTripleDesCbcPage = {TripleDesCbcPageDescription, BuildPage<TripleDesCbcPage>};

}  // namespace tobri
