// Issuer Application Data, part by part, and the card verification results bit by bit. The bit
// tables are data: one row per named bit or field of the CVR, as the schemes' descriptions print
// them (Visa VIS 1.5 CVR, bytes counted with its length byte as byte 1; Mastercard M/Chip 4 CVR).
#include "payments/emv_iad.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/hex.h"

namespace tobri {
namespace {

// A CVR field: bits under mask equal to value name it. A nibble field (value kCount) is shown
// with its number whenever it is not zero. A row without a name covers bits that are no flags
// (the CVR's own length byte) and shows nothing.
struct CvrBit {
  size_t byte;  // counted from 1
  uint8_t mask;
  uint8_t value;
  std::string_view name;
};

constexpr uint8_t kCount = 0;

// clang-format off
// Visa Integrated Circuit Card Specification 1.5, Card Verification Results (format 0 and 1 IAD).
constexpr CvrBit VisaCvr[] = {
  {1, 0xFF, kCount, ""},  // the CVR's length
  {2, 0xC0, 0x40, "TC returned in second GENERATE AC"},
  {2, 0xC0, 0x80, "Second GENERATE AC not requested"},
  {2, 0xC0, 0xC0, "Second GENERATE AC type RFU (11)"},
  {2, 0x30, 0x10, "TC returned in first GENERATE AC"},
  {2, 0x30, 0x20, "ARQC returned in first GENERATE AC"},
  {2, 0x30, 0x30, "First GENERATE AC type RFU (11)"},
  {2, 0x08, 0x08, "Issuer authentication performed and failed"},
  {2, 0x04, 0x04, "Offline PIN verification performed"},
  {2, 0x02, 0x02, "Offline PIN verification failed"},
  {2, 0x01, 0x01, "Unable to go online"},
  {3, 0x80, 0x80, "Last online transaction not completed"},
  {3, 0x40, 0x40, "PIN try limit exceeded"},
  {3, 0x20, 0x20, "Exceeded velocity checking counters"},
  {3, 0x10, 0x10, "New card"},
  {3, 0x08, 0x08, "Issuer authentication failure on last online transaction"},
  {3, 0x04, 0x04, "Issuer authentication not performed after online authorisation"},
  {3, 0x02, 0x02, "Application blocked by card because PIN try limit exceeded"},
  {3, 0x01, 0x01, "Offline static data authentication failed on last transaction, declined offline"},
  {4, 0xF0, kCount, "Issuer script commands processed on last transaction"},
  {4, 0x08, 0x08, "Issuer script processing failed"},
  {4, 0x04, 0x04, "Offline dynamic data authentication failed on last transaction, declined offline"},
  {4, 0x02, 0x02, "Offline dynamic data authentication performed"},
};

// The CVR of Interac's IAD, of which only the length byte is read here.
constexpr CvrBit CvrLength[] = {
  {1, 0xFF, kCount, ""},  // the CVR's length
};

// Mastercard M/Chip 4 Card Application Specifications, Card Verification Results.
constexpr CvrBit MastercardCvr[] = {
  {1, 0xC0, 0x40, "TC returned in second GENERATE AC"},
  {1, 0xC0, 0x80, "Second GENERATE AC not requested"},
  {1, 0xC0, 0xC0, "Second GENERATE AC type RFU (11)"},
  {1, 0x30, 0x10, "TC returned in first GENERATE AC"},
  {1, 0x30, 0x20, "ARQC returned in first GENERATE AC"},
  {1, 0x30, 0x30, "First GENERATE AC type RFU (11)"},
  {1, 0x04, 0x04, "Offline PIN verification performed"},
  {1, 0x02, 0x02, "Offline encrypted PIN verification performed"},
  {1, 0x01, 0x01, "Offline PIN verification successful"},
  {2, 0x80, 0x80, "DDA returned"},
  {2, 0x40, 0x40, "Combined DDA/AC generation returned in first GENERATE AC"},
  {2, 0x20, 0x20, "Combined DDA/AC generation returned in second GENERATE AC"},
  {2, 0x10, 0x10, "Issuer authentication performed"},
  {2, 0x08, 0x08, "CIAC-default skipped on CAT3"},
  {3, 0xF0, kCount, "Script counter"},
  {3, 0x0F, kCount, "PIN try counter"},
  {4, 0x80, 0x80, "Last online transaction not completed"},
  {4, 0x40, 0x40, "Unable to go online"},
  {4, 0x20, 0x20, "Offline PIN verification not performed"},
  {4, 0x10, 0x10, "Offline PIN verification failed"},
  {4, 0x08, 0x08, "PIN try limit exceeded"},
  {4, 0x04, 0x04, "International transaction"},
  {4, 0x02, 0x02, "Domestic transaction"},
  {4, 0x01, 0x01, "Terminal erroneously considers offline PIN OK"},
  {5, 0x80, 0x80, "Lower consecutive offline limit exceeded"},
  {5, 0x40, 0x40, "Upper consecutive offline limit exceeded"},
  {5, 0x20, 0x20, "Lower cumulative offline limit exceeded"},
  {5, 0x10, 0x10, "Upper cumulative offline limit exceeded"},
  {5, 0x08, 0x08, "Go online on next transaction was set"},
  {5, 0x04, 0x04, "Issuer authentication failed"},
  {5, 0x02, 0x02, "Script received"},
  {5, 0x01, 0x01, "Script failed"},
  {6, 0x04, 0x04, "Match found in additional check table"},
  {6, 0x02, 0x02, "No match found in additional check table"},
};
// clang-format on

int LowestBit(uint8_t mask) {
  int shift = 0;
  while (shift < 8 && (mask >> shift & 1) == 0) ++shift;
  return shift;
}

// The set bits of cvr, one indented line each: the table's names first (in table order), then
// the bits no row covers.
void AppendCvrBits(std::span<const uint8_t> cvr, std::span<const CvrBit> table, std::string& out) {
  std::vector<uint8_t> covered(cvr.size(), 0);
  for (const CvrBit& bit : table) {
    if (bit.byte > cvr.size()) continue;
    const uint8_t b = cvr[bit.byte - 1];
    covered[bit.byte - 1] = static_cast<uint8_t>(covered[bit.byte - 1] | bit.mask);
    const unsigned field = static_cast<unsigned>(b & bit.mask);
    if (field == 0 || bit.name.empty()) continue;
    if (bit.value == kCount) {
      out += "\n  " + std::string(bit.name) + " " + std::to_string(field >> LowestBit(bit.mask));
    } else if (field == bit.value) {
      out += "\n  " + std::string(bit.name);
    }
  }
  for (size_t i = 0; i < cvr.size(); ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((cvr[i] >> bit & 1) != 0 && (covered[i] >> bit & 1) == 0) {
        out += "\n  byte " + std::to_string(i + 1) + " bit " + std::to_string(bit + 1);
      }
    }
  }
}

class IadLines {
 public:
  explicit IadLines(std::span<const uint8_t> iad) : iad_(iad) {}

  // The next count bytes as a line "name HEX"; false, and nothing written, past the data.
  bool Part(std::string_view name, size_t count, std::span<const uint8_t>* taken = nullptr) {
    if (count == 0 || at_ + count > iad_.size()) return false;
    const std::span<const uint8_t> part = iad_.subspan(at_, count);
    Line(std::string(name) + " " + BytesToHex(part));
    if (taken != nullptr) *taken = part;
    at_ += count;
    return true;
  }
  void Rest(std::string_view name) {
    if (at_ < iad_.size()) Part(name, iad_.size() - at_);
  }
  size_t Remaining() const { return iad_.size() - at_; }
  uint8_t Next() const { return iad_[at_]; }
  void Bits(std::span<const uint8_t> cvr, std::span<const CvrBit> table) {
    AppendCvrBits(cvr, table, text_);
  }
  std::string Take() { return std::move(text_); }

 private:
  void Line(const std::string& line) {
    if (!text_.empty()) text_ += '\n';
    text_ += line;
  }
  std::span<const uint8_t> iad_;
  size_t at_ = 0;
  std::string text_;
};

constexpr uint8_t VisaFormat2Length = 0x1F;
constexpr size_t VisaFormat2CvrBytes = 5;
constexpr size_t MastercardCvrBytes = 6;

// Visa formats 0 and 1, and Interac: the CVR starts with its own length byte.
void VisaFormat0(IadLines& lines, std::span<const CvrBit> table) {
  if (!lines.Part("Length", 1) || !lines.Part("Derivation key index", 1) ||
      !lines.Part("Cryptogram version", 1) || lines.Remaining() == 0) {
    return;
  }
  std::span<const uint8_t> cvr;
  if (lines.Part("Card verification results", 1u + lines.Next(), &cvr)) {
    lines.Bits(cvr, table);
  }
  lines.Rest("Issuer discretionary data");
}

void VisaFormat2(IadLines& lines) {
  if (!lines.Part("Length", 1) || !lines.Part("Cryptogram version", 1) ||
      !lines.Part("Derivation key index", 1)) {
    return;
  }
  std::span<const uint8_t> cvr;
  if (lines.Part("Card verification results", VisaFormat2CvrBytes, &cvr)) lines.Bits(cvr, {});
  lines.Rest("Issuer discretionary data");
}

void Mastercard(IadLines& lines) {
  if (!lines.Part("Derivation key index", 1) || !lines.Part("Cryptogram version", 1)) return;
  std::span<const uint8_t> cvr;
  if (!lines.Part("Card verification results", MastercardCvrBytes, &cvr)) return;
  lines.Bits(cvr, MastercardCvr);
  if (lines.Part("DAC or ICC dynamic number", 2)) lines.Part("Counters", 8);
}

}  // namespace

std::string DescribeIssuerApplicationData(IadLayout layout, std::span<const uint8_t> iad) {
  IadLines lines(iad);
  switch (layout) {
    case IadLayout::kVisa:
      if (!iad.empty() && iad[0] == VisaFormat2Length) {
        VisaFormat2(lines);
      } else {
        VisaFormat0(lines, VisaCvr);
      }
      break;
    case IadLayout::kMastercard:
      Mastercard(lines);
      break;
    case IadLayout::kInterac:
      VisaFormat0(lines, CvrLength);
      break;
  }
  lines.Rest("Further data");
  return lines.Take();
}

}  // namespace tobri
