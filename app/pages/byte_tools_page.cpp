#include "app/pages/byte_tools_page.h"

#include "platform/sysutils.h"
#include "tools/byte_tools.h"

namespace tobri {

namespace {

// The two pages' controls in the layout.
constexpr char kFlipData[] = "Memo4", kFlipResult[] = "Memo5", kFlipKo[] = "Button10",
               kCountData[] = "Memo6", kCount[] = "Label11", kCountKo[] = "Button2";

}  // namespace

FlipPage::FlipPage(const vcl::ControlSet& controls)
    : memo4_(controls.Get<vcl::TMemo>(kFlipData)), memo5_(controls.Get<vcl::TMemo>(kFlipResult)) {}

void FlipPage::Register(HandlerTable& handlers) {
  handlers.Add(kFlipKo, [this] { Button10Click(); });
}

BytesPage::BytesPage(const vcl::ControlSet& controls)
    : memo6_(controls.Get<vcl::TMemo>(kCountData)), label11_(controls.Get<vcl::TLabel>(kCount)) {}

void BytesPage::Register(HandlerTable& handlers) {
  handlers.Add(kCountKo, [this] { Button2Click(); });
}

PageDescription FlipPageDescription() {
  return {"flip",
          "ByteFlope: reverse the byte order of a text, taken as typed",
          "TabSheet4",
          {{"", {kFlipKo}, kFlipResult}},
          {{"data", kFlipData, "the text, two characters a byte"}},
          {},
          {kFlipData, {kFlipResult, "result"}}};
}

PageDescription BytesPageDescription() {
  return {"bytes",
          "Bytes: how many bytes a text holds, taken as typed",
          "TabSheet10",
          {{"", {kCountKo}, kCount}},
          {{"data", kCountData, "the text, two characters a byte"}},
          {},
          {kCountData, {kCount, "count"}}};
}

void FlipPage::Button10Click() {
  memo5_.SetText(ReverseHexBytes(memo4_.Text()));
}

void BytesPage::Button2Click() {
  label11_.SetCaption(vcl::IntToStr(static_cast<int64_t>(HexByteCount(memo6_.Text().size()))));
}

const PageEntry kFlipPage = {FlipPageDescription, BuildPage<FlipPage>};
const PageEntry kBytesPage = {BytesPageDescription, BuildPage<BytesPage>};

}  // namespace tobri
