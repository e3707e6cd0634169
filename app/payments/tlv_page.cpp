#include "app/payments/tlv_page.h"

#include "app/payments/tlv_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/tlv.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kData[] = "tlvdata", kDecoded[] = "tlvdecoded";
constexpr char kDecodeButton[] = "ButtonTlvDecode";

}  // namespace

TlvPage::TlvPage(const vcl::ControlSet& controls)
    : data_(controls.Get<vcl::TMemo>(kData)), decoded_(controls.Get<vcl::TMemo>(kDecoded)) {}

void TlvPage::Register(HandlerTable& handlers) {
  handlers.Add(kDecodeButton, {{kDecoded}}, [this] { return Decode(); });
}

PageDescription TlvPageDescription() {
  PageDescription page = {"tlv",
                          "BER-TLV data decoded, one line per data object, with the EMV tag names",
                          "TabTlv",
                          {{"decode", {kDecodeButton}, kDecoded}},
                          {{"data", kData, "the BER-TLV data, in hex"}},
                          {},
                          {kData, {kDecoded, "decoded"}}};
  return page;
}

// The data is read whole before anything is shown; a fault shows no part of the decoding.
PressOutcome TlvPage::Decode() {
  const ReadBytes data = ReadHex(data_.Text(), "Data");
  std::string message = data.error;
  std::string decoded;
  if (data.ok()) {
    const TlvDecoding decoding = DecodeTlv(data.bytes);
    message = decoding.message;
    if (message.empty()) decoded = RenderTlv(decoding.objects);
  }
  if (!message.empty()) return Refuse(message);
  decoded_.SetText(decoded);
  return Done();
}

const PageEntry kTlvPage = {TlvPageDescription, BuildPage<TlvPage>, [] { return kPageForm; }};

}  // namespace tobri
