// Fields that one button reads and another writes, on the Payments pages: what a press wrote into
// them goes when the user edits an input it read or changes a choice it read, unless the user has
// typed into the field since. Shared by the in-memory test and the window test.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tobri::dual_role {

// Typed into a field, chosen from a list (the item's text), or pressed.
struct Step {
  enum Kind { kType, kChoose, kPress };
  Kind kind;
  const char* control;
  const char* text = "";
};

struct Case {
  const char* name;
  std::vector<Step> steps;           // ending with the press whose results are checked
  std::vector<std::string> written;  // fields the steps' presses wrote, and the edit empties
  std::vector<std::string> kept;     // fields with a text that the edit keeps
  Step edit;                         // an edit of an input the presses read
};

inline void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

inline Step Type(const char* control, const char* text) {
  return {Step::kType, control, text};
}
inline Step Choose(const char* list, const char* item) {
  return {Step::kChoose, list, item};
}
inline Step Press(const char* button) {
  return {Step::kPress, button};
}

inline constexpr char kPan[] = "4451234567890129", kTdesKey[] = "E8DD93B8AF13999C7644C0FE11F5D2A7";
inline constexpr char kPvk[] = "0123456789ABCDEFFEDCBA9876543210";
inline constexpr char kImk[] = "0123456789ABCDEFFEDCBA9876543210";
inline constexpr char kBdk[] = "0123456789ABCDEFFEDCBA9876543210";
// Visa CVN 18's elements in DE 55, its ARQC 7A788EA6B8A3E733.
inline constexpr char kVisa18Data[] =
    "9F0206000000004000 9F0306000000000000 9F1A020124 95058000048000 5F2A020124 9A03191105 "
    "9C0101 9F370452BF4585 82021800 9F3602001C 9F100706011203A0B800";

inline const std::vector<Case>& Cases() {
  // Visa CVN 18 from the issuer master key and the DE 55 data.
  const std::vector<Step> cvn_steps = {
      Type("emvimk", kImk),        Type("emvpan", "1234567890123456"), Type("emvpsn", "00"),
      Type("emvtlv", kVisa18Data), Choose("emvcvn", "Visa CVN 18"),    Press("ButtonEmvCvn")};
  static const std::vector<Case> cases = {
      {"pin decode then a pan edit",
       {Type("pinblock", "06122662A9876FED"), Type("pinpan", kPan), Press("ButtonPinDecode")},
       {"pinpin"},
       {"pinblock"},
       Type("pinpan", "4451234567890128")},
      {"pin encode then iso 4",
       {Choose("pinformat", "ISO 0"), Type("pinpin", "123456"), Type("pinpan", kPan),
        Press("ButtonPinEncode")},
       {"pinblock", "pinfield", "pinpanfield"},
       {"pinpin", "pinpan"},
       Choose("pinformat", "ISO 4")},
      {"pin encrypt then a pin edit",
       {Choose("pinformat", "ISO 0"), Type("pinpin", "123456"), Type("pinpan", kPan),
        Type("pinkey", kTdesKey), Press("ButtonPinEncrypt")},
       {"pinblock", "pinencrypted"},
       {"pinkey"},
       Type("pinpin", "1234")},
      // Translation: a PIN decrypted under one key is encrypted under the next.
      {"pin decrypt then a key edit",
       {Type("pinencrypted", "ABC5E23474210DAC"), Type("pinpan", kPan), Type("pinkey", kTdesKey),
        Press("ButtonPinDecrypt")},
       {},
       {"pinpin", "pinblock", "pinencrypted"},
       Type("pinkey", "0123456789ABCDEFFEDCBA9876543210")},
      {"pin decrypt then another format",
       {Type("pinencrypted", "ABC5E23474210DAC"), Type("pinpan", kPan), Type("pinkey", kTdesKey),
        Press("ButtonPinDecrypt")},
       {},
       {"pinpin", "pinblock", "pinencrypted"},
       Choose("pinformat", "ISO 3")},
      {"pin decrypt then an encrypted block edit",
       {Type("pinencrypted", "ABC5E23474210DAC"), Type("pinpan", kPan), Type("pinkey", kTdesKey),
        Press("ButtonPinDecrypt")},
       {"pinpin", "pinblock"},
       {"pinkey"},
       Type("pinencrypted", "ABC5E23474210DAD")},
      {"card offset then a pin edit",
       {Type("cardpvk", kPvk), Type("cardtable", "1234567890123456"),
        Type("cardvalidation", "1122334455667788"), Type("cardpin", "4524"),
        Press("ButtonCardOffset")},
       {"cardoffset", "cardnatural"},
       {"cardpvk"},
       Type("cardpin", "4525")},
      {"card pin from an offset then an offset edit",
       {Type("cardpvk", kPvk), Type("cardtable", "1234567890123456"),
        Type("cardvalidation", "1122334455667788"), Type("cardoffset", "1234"),
        Press("ButtonCardPin")},
       {"cardpin", "cardnatural"},
       {"cardpvk"},
       Type("cardoffset", "1235")},
      {"emv option a then option b",
       {Choose("emvoption", "option A"), Type("emvimk", kImk), Type("emvpan", "1234567890123456"),
        Type("emvpsn", "00"), Type("emvatc", "001C"), Type("emvdata", "0102"),
        Press("ButtonEmvArqc")},
       {"emvmasterkey", "emvsessionkey", "emvarqc", "emvoptionused"},
       {"emvimk", "emvatc"},
       Choose("emvoption", "option B")},
      {"emv arqc then an atc edit",
       {Type("emvmasterkey", "154F349D8585CB7F6B0798E9839B10C1"), Type("emvatc", "001C"),
        Type("emvdata", "0102"), Press("ButtonEmvArqc")},
       {"emvsessionkey", "emvarqc"},
       {"emvmasterkey"},
       Type("emvatc", "001D")},
      {"emv cvn then a data edit",
       cvn_steps,
       {"emvmasterkey", "emvsessionkey", "emvarqc"},
       {"emvimk"},
       Type("emvtlv", "9C0101")},
      {"emv cvn then another version",
       cvn_steps,
       {"emvmasterkey", "emvsessionkey", "emvarqc"},
       {"emvtlv"},
       Choose("emvcvn", "Visa CVN 10")},
      // What the cryptogram version derived does not come from the ATC, nor the verified ARQC
      // from the card's.
      {"emv cvn then an atc edit",
       cvn_steps,
       {},
       {"emvmasterkey", "emvsessionkey", "emvarqc"},
       Type("emvatc", "001D")},
      {"emv verify-arqc then a card arqc edit",
       {Type("emvmasterkey", "154F349D8585CB7F6B0798E9839B10C1"), Type("emvatc", "001C"),
        Type("emvdata", "0102"), Type("emvcardarqc", "4829A9F8DDAE0F2C"),
        Press("ButtonEmvVerifyArqc")},
       {},
       {"emvsessionkey", "emvarqc"},
       Type("emvcardarqc", "4829A9F8DDAE0F2D")},
      {"key block unwrap then a block edit",
       {Type("kbkbpk", "DD7515F2BFC17F85CE48F3CA25CB21F6"),
        Type("kbblock",
             "B0080P0TE00E000094B420079CC80BA3461F86FE26EFC4A3B8E4FA4C5F5341176EED7B727B8A248E"),
        Press("ButtonKbUnwrap")},
       {"kbkey", "kbkcv"},
       {"kbkbpk"},
       Type("kbblock",
            "B0080P0TE00E000094B420079CC80BA3461F86FE26EFC4A3B8E4FA4C5F5341176EED7B727B8A248F")},
      {"key block wrap then a key edit",
       {Type("kbkbpk", "DD7515F2BFC17F85CE48F3CA25CB21F6"), Type("kbheader", "D0000P0AE00E0000"),
        Type("kbkey", "3F419E1CB7079442AA37474C2EFBF8B8"), Press("ButtonKbWrap")},
       {"kbblock"},
       {"kbheader"},
       Type("kbkey", "3F419E1CB7079442AA37474C2EFBF8B9")},
      // The block an encrypt wrote is decrypted into the emptied clear block; another KSN
      // empties both, and the initial key the BDK gave.
      {"dukpt decrypt pin then a ksn edit",
       {Type("dukptbdk", kBdk), Type("dukptksn", "FFFF9876543210E00001"),
        Type("dukptpinblock", "041274EDCBA9876F"), Press("ButtonDukptEncryptPin"),
        Type("dukptpinblock", ""), Press("ButtonDukptDecryptPin")},
       {"dukptpinblock", "dukptencpinblock", "dukptinitialkey"},
       {"dukptbdk"},
       Type("dukptksn", "FFFF9876543210E00002")},
  };
  return cases;
}

}  // namespace tobri::dual_role
