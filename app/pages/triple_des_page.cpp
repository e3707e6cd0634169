#include "app/pages/triple_des_page.h"

#include "app/hextext/block_tab.h"
#include "ciphers/triple_des.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kData[] = "data3des", kKey[] = "key3des", kResult[] = "result3des",
               kDataLabel[] = "Label44", kSixteenBytes[] = "RadioButton1",
               kEightBytes[] = "RadioButton3", kEncryptButton[] = "Button18",
               kDecryptButton[] = "Button19";

// Data: `Blocks` blocks of two words each, every block on its own; key: K1 and K2.
template <int Blocks>
void TripleDesEngine(BlockElements& e, CipherDirection direction) {
  for (int b = 0; b < Blocks; ++b) TripleDesCryptBlock(&e.field[0][2 * b], e.field[1], direction);
}

}  // namespace

TripleDesPage::TripleDesPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : data3des_(controls.Get<vcl::TEdit>(kData)),
      key3des_(controls.Get<vcl::TEdit>(kKey)),
      result3des_(controls.Get<vcl::TEdit>(kResult)),
      label44_(controls.Get<vcl::TLabel>(kDataLabel)),
      radio_button1_(controls.Get<vcl::TRadioButton>(kSixteenBytes)),
      radio_button3_(controls.Get<vcl::TRadioButton>(kEightBytes)),
      dialogs_(dialogs) {}

void TripleDesPage::Register(HandlerTable& handlers) {
  handlers.Add(kEncryptButton, [this] { Button18Click(); });
  handlers.Add(kDecryptButton, [this] { Button19Click(); });
  handlers.Add(kSixteenBytes, [this] { RadioButton1Click(); });
  handlers.Add(kEightBytes, [this] { RadioButton3Click(); });
}

PageDescription TripleDesPageDescription() {
  return {"3des",
          "3DES: one or two independent 8-byte blocks under a 16-byte two-key triple-DES key",
          "TabSheet3DES",
          {{"encrypt", {kEncryptButton}, kResult}, {"decrypt", {kDecryptButton}, kResult}},
          {{"data", kData, "the blocks, 32 hex digits (16 with --blocks 1)"},
           {"key", kKey, "the key K1 K2, 32 hex digits", kSecret}},
          {{"blocks",
            {{"1", kEightBytes}, {"2", kSixteenBytes}},
            "1 (\"8 Bytes\") or 2 (\"16 Bytes\", the window's initial choice)",
            ""}},
          {{kDataLabel, "data-caption"}, kData, kKey, {kResult, "result"}}};
}

void TripleDesPage::Button18Click() {
  Run(kEncrypt);
}
void TripleDesPage::Button19Click() {
  Run(kDecrypt);
}

// The label only informs the user; Run takes the block count from the radio buttons.
void TripleDesPage::RadioButton1Click() {
  label44_.SetText("Data 16 Bytes : ");
}
void TripleDesPage::RadioButton3Click() {
  label44_.SetText("Data 8 Bytes : ");
}

void TripleDesPage::Run(CipherDirection direction) {
  const BlockField key = {&key3des_, 32, "KEY 16 Bytes!!!"};
  if (radio_button1_.Checked()) {
    const BlockTab two_blocks = {
        {{&data3des_, 32, "DATA 16 Bytes!!!"}, key},
        2,
        8,
        ElementLayout::kInOrder,
        TripleDesEngine<2>,
        &result3des_,
    };
    RunBlockTab(two_blocks, direction, dialogs_);
  } else if (radio_button3_.Checked()) {
    const BlockTab one_block = {
        {{&data3des_, 16, "DATA 8 Bytes!!!"}, key},
        2,
        8,
        ElementLayout::kInOrder,
        TripleDesEngine<1>,
        &result3des_,
    };
    RunBlockTab(one_block, direction, dialogs_);
  }
}

const PageEntry kTripleDesPage = {TripleDesPageDescription, BuildPage<TripleDesPage>};

}  // namespace tobri
