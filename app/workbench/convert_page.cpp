#include "app/workbench/convert_page.h"

#include <gmp.h>

#include "app/workbench/byte_text.h"
#include "app/workbench/convert_page.form.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kFrom[] = "convertfrom", kTo[] = "convertto", kData[] = "convertdata",
               kResult[] = "convertresult", kConvert[] = "ButtonConvert",
               kSwap[] = "ButtonConvSwap";

// The byte formats, and decimal: an unsigned number, big-endian.
struct FormatItem {
  const char* item;
  const char* value;
  ByteFormat format;
  bool decimal;
};
constexpr FormatItem kFormatTable[] = {
    {"hex", "hex", ByteFormat::kHex, false},
    {"text", "text", ByteFormat::kText, false},
    {"Base64", "base64", ByteFormat::kBase64, false},
    {"decimal", "decimal", ByteFormat::kHex, true},
};
constexpr ChoiceRows<FormatItem> kFromFormats{kFormatTable};
constexpr ChoiceRows<FormatItem> kToFormats{kFormatTable, 3};  // decimal at first

struct Mpz {
  Mpz() { mpz_init(value); }
  ~Mpz() { mpz_clear(value); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_t value;
};

// Blanks, line breaks and commas may group the digits, as people write long numbers.
ReadBytes ReadDecimal(std::string_view text) {
  std::string digits;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') continue;
    if (c < '0' || c > '9') return {{}, NotAMessage("Data", text, pos, "a decimal digit")};
    digits += c;
  }
  if (digits.empty()) return {};
  if (digits.size() > kMaxDecimalDigits)
    return {{},
            "Data has " + std::to_string(digits.size()) + " decimal digits; at most " +
                std::to_string(kMaxDecimalDigits) + " are converted."};
  Mpz number;
  mpz_set_str(number.value, digits.c_str(), 10);
  // The fewest bytes that hold the number, big-endian; zero is one byte.
  ReadBytes out;
  if (mpz_sgn(number.value) == 0) {
    out.bytes.push_back(0);
  } else {
    out.bytes.resize((mpz_sizeinbase(number.value, 2) + 7) / 8);
    mpz_export(out.bytes.data(), nullptr, 1, 1, 1, 0, number.value);
  }
  return out;
}

WrittenText WriteDecimal(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return {};
  const std::string too_long = "The number has more than " + std::to_string(kMaxDecimalDigits) +
                               " decimal digits; decimal output stops there.";
  Mpz number;
  mpz_import(number.value, bytes.size(), 1, 1, 1, 0, bytes.data());
  // The estimate is exact or one too big: only a number near the limit needs printing to tell.
  const size_t estimate = mpz_sizeinbase(number.value, 10);
  if (estimate > kMaxDecimalDigits + 1) return {"", too_long};
  std::string digits(estimate + 1, '\0');
  mpz_get_str(digits.data(), 10, number.value);
  digits.resize(digits.find('\0'));
  if (digits.size() > kMaxDecimalDigits) return {"", too_long};
  return {std::move(digits), ""};
}

}  // namespace

ConvertPage::ConvertPage(const vcl::ControlSet& controls)
    : from_(controls.Get<vcl::TComboBox>(kFrom)),
      to_(controls.Get<vcl::TComboBox>(kTo)),
      data_(controls.Get<vcl::TMemo>(kData)),
      result_(controls.Get<vcl::TMemo>(kResult)) {}

void ConvertPage::Register(HandlerTable& handlers) {
  handlers.Add(kConvert, {{kResult}}, [this] { return Convert(); });
  handlers.Add(kSwap, [this] { Swap(); });
}

PageDescription ConvertPageDescription() {
  PageDescription page = {
      "convert",
      "Convert bytes or an unsigned number between hex, text, Base64 and decimal",
      "TabConvert",
      {{"", {kConvert}, kResult}},
      {{"data", kData, "the data, in the format --from names"}},
      {kFromFormats.Choice("from", "what the data is written in", kFrom),
       kToFormats.Choice("to", "what to write the result in", kTo)},
      {kData, {kResult, "result"}},
      {kSwap}};
  return page;
}

PressOutcome ConvertPage::Convert() {
  const FormatItem& from = kFromFormats.Selected(from_);
  const FormatItem& to = kToFormats.Selected(to_);
  const std::string data = data_.Text();
  const ReadBytes read = from.decimal ? ReadDecimal(data) : ReadBytesAs(from.format, data, "Data");
  if (!read.ok()) return Refuse(read.error);
  const WrittenText written =
      to.decimal ? WriteDecimal(read.bytes) : WriteBytesAs(to.format, read.bytes);
  if (!written.ok()) return Refuse(written.error);
  result_.SetText(written.text);
  return Done();
}

// The result becomes the data, read the way it was written.
void ConvertPage::Swap() {
  const int from = from_.ItemIndex();
  from_.SetItemIndex(to_.ItemIndex());
  to_.SetItemIndex(from);
  data_.SetText(result_.Text());
  result_.SetText("");
}

const PageEntry kConvertPage = {ConvertPageDescription, BuildPage<ConvertPage>,
                                [] { return kPageForm; }};

}  // namespace tobri
