// 10 MB typed into every field of a page (edits and memos alike), then each of the page's buttons
// clicked on a fresh form: every click ends, with the page's length message, or on the byte tools'
// pages with their answer, and the page's rules for its fields hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "app/builtin_layout.h"
#include "app/form.h"
#include "fuzz/page_check.h"
#include "fuzz/page_rules.h"
#include "platform/memory/memory_form.h"

namespace tobri::fuzz {
namespace {

constexpr size_t kTenMegabytes = 10 * 1024 * 1024;

// Lines of 62 lower-case hex digits and CR LF, 10 MB in all.
std::string TenMegabytesOfHex() {
  std::string text;
  text.reserve(kTenMegabytes);
  const std::string digits = "0123456789abcdef";
  while (text.size() < kTenMegabytes) {
    for (size_t i = 0; i < 62 && text.size() < kTenMegabytes; ++i) text += digits[i % 16];
    if (text.size() + 2 <= kTenMegabytes) text += "\r\n";
  }
  text.resize(kTenMegabytes, '0');
  return text;
}

// What these buttons answer to 10 MB in every field of their page: the message, or "" for none.
// Any other page's button must end with at most one message.
// RSA's fields are cut to their limits as they are typed, so its M has 300 digits.
const std::map<std::string, std::string> kAnswers = {
    {"Button3", "DATA IDEA 8 Bytes!!!"},
    {"Button5", "DATA IDEA 8 Bytes!!!"},
    {"Button4", "DATA AES 16 Bytes!!!"},
    {"Button7", "DATA AES 16 Bytes!!!"},
    {"Encrypt", "DATA 8 Bytes!!!"},
    {"Button6", "DATA 8 Bytes!!!"},
    {"Button8", "DATA 8 Bytes!!!"},
    {"Button9", "DATA 8 Bytes!!!"},
    {"Button18", "DATA 16 Bytes!!!"},
    {"Button19", "DATA 16 Bytes!!!"},
    {"Button12", "DATA 16 Bytes!!!"},
    {"Button13", "DATA 16 Bytes!!!"},
    {"Button15", "Error Data... "},
    {"Button1", "Data Maximo (128 bytes)"},
    {"Button10", ""},
    {"Button2", ""},
    {"Button11", " Maximo Valor A (100 bytes)"},
    {"BitBtn1", "Valor Maximo A  512 Bytes"},
    {"ButtonConvert", "The number has more than 10000 decimal digits; decimal output stops there."},
    {"ButtonConvSwap", ""},
    {"ButtonHash", ""},
    {"ButtonKeysKcv", "The key has 5079040 bytes; DES and 3DES take 8, 16 or 24."},
    {"ButtonKeysParity", "The key has 5079040 bytes; DES and 3DES take 8, 16 or 24."},
    {"ButtonKeysFix", "The key has 5079040 bytes; DES and 3DES take 8, 16 or 24."},
    {"ButtonKeysCombine",
     "Bytes shown takes a whole number from 1 to 8 (empty for 3); it has 10485758 characters."},
    {"ButtonMacCompute", "The key has 5079040 bytes; AES takes 16, 24 or 32."},
    {"ButtonMacVerify", "The key has 5079040 bytes; AES takes 16, 24 or 32."},
    {"ButtonModeEncrypt", "The key has 5079040 bytes; AES takes 16, 24 or 32."},
    {"ButtonModeDecrypt", "The key has 5079040 bytes; AES takes 16, 24 or 32."},
    {"ButtonDukptDerive",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptEncryptPin",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptDecryptPin",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptEncryptData",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptDecryptData",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptMac",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonDukptCheckKsn",
     "The KSN is 5079040 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"ButtonEmvMasterKey",
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "has 5079040 bytes."},
    {"ButtonEmvSessionKey",
     "The ICC master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It has "
     "5079040 bytes."},
    {"ButtonEmvArqc",
     "The session key must be 16 bytes (32 hex digits): a double-length triple-DES key. It has "
     "5079040 bytes."},
    {"ButtonEmvArpc",
     "The session key must be 16 bytes (32 hex digits): a double-length triple-DES key. It has "
     "5079040 bytes."},
    {"ButtonTlvDecode",
     "The length of CD at offset 38 starts with EF: only the 81 to 84 long forms (up to 4 bytes "
     "of length) are read. What comes before it is decoded."},
    {"ButtonKbUnwrap", "Key block refused: the version ID is not A, B, C or D."},
    {"ButtonKbWrap", "Key block refused: the version ID is not A, B, C or D."},
};

TEST(LargeInput, TenMegabytesInEveryFieldOfEveryPage) {
  const std::string text = TenMegabytesOfHex();
  std::set<std::string> clicked;
  for (const PageControls& page : PagesOf(tobri::BuiltinLayout())) {
    for (const std::string& button : page.buttons) {
      vcl::MemoryDialogs dialogs;
      vcl::MemoryForm form{tobri::BuiltinLayout()};
      TForm1 form1(form.Controls(), dialogs);
      if (!form1.HasHandler(button)) continue;
      SCOPED_TRACE(page.sheet + " " + button);
      for (const std::string& field : page.fields) form.Type(field, text);

      const FormState before = Capture(form.Controls(), &form);
      const auto start = std::chrono::steady_clock::now();
      form1.Click(button);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      std::printf("%-13s %-9s %8.1f ms\n", page.sheet.c_str(), button.c_str(), took.count());
      clicked.insert(button);

      const FormState after = Capture(form.Controls(), &form);
      EXPECT_EQ(JudgeClick(form.Controls(), button, before, after, dialogs.Messages()), "");
      auto answer = kAnswers.find(button);
      if (answer == kAnswers.end()) {
        EXPECT_LE(dialogs.Messages().size(), 1u);
        continue;
      }
      if (answer->second.empty()) {
        EXPECT_TRUE(dialogs.Messages().empty());
      } else {
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, answer->second);
      }
      if (button == "Button2") {
        EXPECT_EQ(form.Controls().Get<vcl::TLabel>("Label11").Caption(), "5242880");
      }
      if (button == "Button10") {
        EXPECT_EQ(form.Controls().Get<vcl::TMemo>("Memo5").Text().size(), kTenMegabytes);
      }
    }
  }
  for (const auto& [button, message] : kAnswers) EXPECT_TRUE(clicked.count(button)) << button;
}

}  // namespace
}  // namespace tobri::fuzz
