#include "app/pages/sha1_page.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/hextext/hextext.h"
#include "hash/sha1.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kData[] = "Memo10", kHash[] = "Memo11", kCalculate[] = "Button15";

// 0xFFF0 digits: the longest message the page takes is 32,760 bytes.
constexpr size_t kMaxDigits = 65520;

}  // namespace

Sha1Page::Sha1Page(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : memo10_(controls.Get<vcl::TMemo>(kData)),
      memo11_(controls.Get<vcl::TMemo>(kHash)),
      dialogs_(dialogs) {}

void Sha1Page::Register(HandlerTable& handlers) {
  handlers.Add(kCalculate, [this] { Button15Click(); });
}

PageDescription Sha1PageDescription() {
  return {"sha1",
          "SHA-1 digest of up to 32,760 bytes",
          "TabSheet12",
          {{"", {kCalculate}, kHash}},
          {{"data", kData, "the message, hex digits"}},
          {},
          {kData, {kHash, "result"}}};
}

void Sha1Page::Button15Click() {
  if (memo10_.Text().empty()) return;
  // The cleaned text keeps its case and goes back into the field whatever the checks decide.
  memo10_.SetText(KeepHexDigits(memo10_.Text()));
  // Read once: the conversion below must not go back to the field for every byte.
  const std::string digits = memo10_.Text();
  if (digits.empty()) {
    dialogs_.MessageDlg("Valor Data!!!", vcl::TMsgDlgType::mtInformation);
    return;
  }
  if (digits.size() % 2 != 0 || digits.size() > kMaxDigits) {
    dialogs_.MessageDlg("Error Data... ", vcl::TMsgDlgType::mtInformation);
    return;
  }

  std::array<uint8_t, kMaxDigits / 2> message;
  const size_t length = digits.size() / 2;
  for (size_t i = 0; i < length; ++i)
    message[i] = static_cast<uint8_t>(HexGroupValue(digits, 2 * i, 2));
  uint8_t digest[Sha1DigestBytes];
  Sha1Digest(message.data(), static_cast<uint32_t>(length), digest);
  memo11_.SetText(BytesToHex(digest, Sha1DigestBytes));
}

const PageEntry kSha1Page = {Sha1PageDescription, BuildPage<Sha1Page>};

}  // namespace tobri
