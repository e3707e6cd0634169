#include "app/payments/tlv_page.h"

#include "app/payments/tlv_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/tlv.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kData[] = "tlvdata", kDecoded[] = "tlvdecoded";
constexpr char kDecodeButton[] = "ButtonTlvDecode", kDolButton[] = "ButtonTlvDol";

// What was decoded before a break stays showing beside the message that says where it broke, as
// a result with a note: a refusal would empty it. A break before anything was decoded is a plain
// refusal.
PressOutcome CutShort(vcl::TMemo& decoded, const std::string& partial, std::string message) {
  if (partial.empty()) return Refuse(std::move(message));
  decoded.SetText(partial);
  return Note(std::move(message) + " What comes before it is decoded.");
}

}  // namespace

TlvPage::TlvPage(const vcl::ControlSet& controls)
    : data_(controls.Get<vcl::TMemo>(kData)), decoded_(controls.Get<vcl::TMemo>(kDecoded)) {}

void TlvPage::Register(HandlerTable& handlers) {
  handlers.Add(kDecodeButton, {{kDecoded}}, [this] { return Decode(); });
  handlers.Add(kDolButton, {{kDecoded}}, [this] { return DecodeList(); });
}

PageDescription TlvPageDescription() {
  PageDescription page = {
      "tlv",
      "BER-TLV data decoded, one line per data object, with the EMV tag names; or a data object "
      "list's tags and lengths",
      "TabTlv",
      {{"decode", {kDecodeButton}, kDecoded}, {"dol", {kDolButton}, kDecoded}},
      {{"data", kData,
        "the BER-TLV data, in hex; for dol a data object list (tags and lengths, as in 8C, 8D or "
        "9F38)"}},
      {},
      {kData, {kDecoded, "decoded"}}};
  return page;
}

PressOutcome TlvPage::Decode() {
  const ReadBytes data = ReadHex(data_.Text(), "Data");
  if (!data.ok()) return Refuse(data.error);
  if (data.bytes.empty()) return Refuse("The data is empty; type the BER-TLV data in hex.");
  const TlvDecoding decoding = DecodeTlv(data.bytes);
  if (decoding.problem != TlvProblem::kNone)
    return CutShort(decoded_, RenderTlv(decoding.partial), decoding.message);
  if (decoding.objects.objects.empty())
    return Refuse("The data is padding only (00 and FF bytes): it holds no data object.");
  decoded_.SetText(RenderTlv(decoding.objects));
  return Done();
}

PressOutcome TlvPage::DecodeList() {
  const ReadBytes data = ReadHex(data_.Text(), "Data");
  if (!data.ok()) return Refuse(data.error);
  if (data.bytes.empty())
    return Refuse("The data is empty; type the data object list (tags and lengths) in hex.");
  const DolDecoding decoding = DecodeDol(data.bytes);
  if (decoding.problem != TlvProblem::kNone)
    return CutShort(decoded_, RenderDol(decoding.entries), decoding.message);
  decoded_.SetText(RenderDol(decoding.entries));
  return Done();
}

const PageEntry kTlvPage = {TlvPageDescription, BuildPage<TlvPage>, [] { return kPageForm; }};

}  // namespace tobri
