// Each page's heaviest click, through its handler on in-memory controls: the fields are typed
// (with the blanks and line breaks a user leaves, so that the cleaning has work to do), the
// button is pressed, and the handler reads, cleans, converts, computes, formats and writes, as in
// the window. Every field is typed again before each press, so each press does the same work.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/builtin_layout.h"
#include "app/form.h"
#include "platform/memory/memory_form.h"

namespace tobri {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One press: the fields typed first, the controls clicked once beforehand (radio buttons), the
// button pressed, the field that must receive a result, and the drop-down lists' items chosen
// beforehand (list, item).
struct Press {
  Fields fields;
  std::vector<std::string> choices;
  std::string button;
  std::string result;
  std::vector<std::pair<std::string, std::string>> lists = {};  // drop-down list, item chosen
};

// `digits` hexadecimal digits from a fixed seed, the first one at least `top`.
std::string RandomHex(int digits, uint32_t seed, int top = 1) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::mt19937 rng(seed);
  std::string text;
  for (int i = 0; i < digits; ++i) text += kDigits[rng() % 16];
  text[0] = kDigits[top + static_cast<int>(rng() % static_cast<uint32_t>(16 - top))];
  return text;
}

// The text broken into memo lines of 64 characters (CR LF between them) with a blank after
// every pair of digits: what a pasted hex dump looks like.
std::string AsPastedDump(const std::string& hex) {
  std::string text;
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (i != 0) text += i % 64 == 0 ? "\r\n" : " ";
    text += hex.substr(i, 2);
  }
  return text;
}

// Two 1024-digit numbers A < B with gcd(A, B) = 1, so that the inverse exists and Euclid's
// loop runs its full length.
std::pair<std::string, std::string> CoprimePair() {
  const std::string b = RandomHex(1024, 7, 8);
  mpz_t za, zb, g;
  mpz_inits(za, zb, g, nullptr);
  mpz_set_str(zb, b.c_str(), 16);
  for (uint32_t seed = 8;; ++seed) {
    const std::string a = RandomHex(1024, seed, 1);
    mpz_set_str(za, a.c_str(), 16);
    mpz_gcd(g, za, zb);
    if (mpz_cmp(za, zb) < 0 && mpz_cmp_ui(g, 1) == 0) {
      mpz_clears(za, zb, g, nullptr);
      return {a, b};
    }
  }
}

// A and B of the calculator page for one operation, and C when it is the modulus.
Press Calculation(const std::string& radio, const std::string& a, const std::string& b,
                  const std::string& c, const std::string& result) {
  return {{{"Memo12", AsPastedDump(a)}, {"Memo13", AsPastedDump(b)}, {"Memo14", c}},
          {radio},
          "BitBtn1",
          result};
}

void RunPress(benchmark::State& state, const Press& press) {
  vcl::MemoryDialogs dialogs;
  vcl::MemoryForm form{tobri::BuiltinLayout()};
  TForm1 form1(form.Controls(), dialogs);
  for (const auto& [list, item] : press.lists)
    form.Controls().Get<vcl::TComboBox>(list).SetText(item);
  for (const std::string& choice : press.choices) form1.Click(choice);
  auto press_once = [&] {
    for (const auto& [field, text] : press.fields) form.Type(field, text);
    form1.Click(press.button);
  };
  // The press must compute a result: a message or an empty result field would time an early
  // exit instead of the work.
  form.Type(press.result, "");
  press_once();
  if (!dialogs.Messages().empty()) {
    state.SkipWithError(("the page showed: " + dialogs.Messages().front().text).c_str());
    return;
  }
  if (form.Controls().Get<vcl::TControl>(press.result).Text().empty()) {
    state.SkipWithError("the page wrote no result");
    return;
  }
  for (auto _ : state) press_once();
}

void RegisterPress(const std::string& name, Press press, benchmark::TimeUnit unit) {
  benchmark::RegisterBenchmark(("Page/" + name).c_str(), [press](benchmark::State& state) {
    RunPress(state, press);
  })->Unit(unit);
}

// Registered before main runs, like the BENCHMARK macros.
const bool kRegistered = [] {
  const auto us = benchmark::kMicrosecond;
  RegisterPress("Des",
                {{{"datades", "0123456789ABCDEF"}, {"keydes", "133457799BBCDFF1"}},
                 {},
                 "Button9",
                 "resultdes"},
                us);
  RegisterPress("TripleDes",  // "16 Bytes": two blocks
                {{{"data3des", "0123456789ABCDEFFEDCBA9876543210"},
                  {"key3des", "0123456789ABCDEF23456789ABCDEF01"}},
                 {"RadioButton1"},
                 "Button19",
                 "result3des"},
                us);
  RegisterPress("TripleDesCbc",
                {{{"data3descbc", "0123456789ABCDEFFEDCBA9876543210"},
                  {"iv3descbc", "F69F2445DF4F9B17"},
                  {"key3descbc", "0123456789ABCDEF23456789ABCDEF01"}},
                 {},
                 "Button13",
                 "result3descbc"},
                us);
  RegisterPress("Aes",  // decryption runs the inverse steps
                {{{"dataaes", "3243F6A8885A308D313198A2E0370734"},
                  {"keyaes", "2B7E151628AED2A6ABF7158809CF4F3C"}},
                 {},
                 "Button7",
                 "resultaes"},
                us);
  RegisterPress(
      "Idea",  // decryption also inverts the subkeys
      {{{"dataidea", "0000000100020003"}, {"keyidea", "00010002000300040005000600070008"}},
       {},
       "Button5",
       "Edit1"},
      us);
  RegisterPress("Cast128",
                {{{"casdata", "0123456789ABCDEF"}, {"caskey", "0123456712345678234567893456789A"}},
                 {},
                 "Button6",
                 "resultdata"},
                us);
  // The longest message, 32,760 bytes.
  RegisterPress("Sha1", {{{"Memo10", AsPastedDump(RandomHex(65520, 1))}}, {}, "Button15", "Memo11"},
                us);
  // The byte tools take any length; the same 65,520 characters as the longest SHA-1 message.
  RegisterPress("ByteFlope", {{{"Memo4", RandomHex(65520, 2)}}, {}, "Button10", "Memo5"}, us);
  RegisterPress("Bytes", {{{"Memo6", RandomHex(65520, 3)}}, {}, "Button2", "Label11"}, us);
  RegisterPress(
      "TobriMama",  // 100 bytes each
      {{{"Memo7", AsPastedDump(RandomHex(200, 4))}, {"Memo8", AsPastedDump(RandomHex(200, 5))}},
       {"RadioButton2"},
       "Button11",
       "Memo9"},
      us);

  // RSA: M and N of 128 bytes, E = 2^64 - 1, in both digit widths (a power: no 1 ms bound).
  const std::string n = RandomHex(256, 6, 8);
  std::string m = "7";
  m += RandomHex(255, 16);
  const Fields rsa = {{"Memo1", m}, {"Edit3", "FFFFFFFFFFFFFFFF"}, {"Memo2", n}};
  RegisterPress("RsaPower8", {rsa, {"RadioButton7"}, "Button1", "Memo3"}, benchmark::kMillisecond);
  RegisterPress("RsaPower16", {rsa, {"RadioButton8"}, "Button1", "Memo3"}, benchmark::kMillisecond);

  // Tobri Papa on 1024-digit operands; division by a 512-digit B gives the longest quotient.
  const std::string a = RandomHex(1024, 9);
  const std::string b = RandomHex(1024, 10);
  const std::string half = RandomHex(512, 11);
  const std::string c = RandomHex(1024, 12);
  const auto [ca, cb] = CoprimePair();
  RegisterPress("CalcAdd", Calculation("RadioButton13", a, b, "", "Memo14"), us);
  RegisterPress("CalcSubtract", Calculation("RadioButton14", half, b, "", "Memo14"), us);
  RegisterPress("CalcMultiply", Calculation("RadioButton15", a, b, "", "Memo14"), us);
  RegisterPress("CalcDivide", Calculation("RadioButton16", a, half, "", "Memo14"), us);
  RegisterPress("CalcModulo", Calculation("RadioButton17", a, half, "", "Memo14"), us);
  RegisterPress("CalcAddMod", Calculation("RadioButton18", a, b, c, "Memo15"), us);
  RegisterPress("CalcSubtractMod", Calculation("RadioButton19", half, b, c, "Memo15"), us);
  RegisterPress("CalcMultiplyMod", Calculation("RadioButton20", a, b, c, "Memo15"), us);
  RegisterPress("CalcDivideMod", Calculation("RadioButton21", a, half, half, "Memo15"), us);
  RegisterPress("CalcInverse", Calculation("RadioButton23", ca, cb, "", "Memo14"), us);
  RegisterPress("CalcGcd", Calculation("RadioButton24", ca, cb, "", "Memo14"), us);
  RegisterPress("CalcPower", Calculation("RadioButton22", a, b, c, "Memo15"),
                benchmark::kMillisecond);

  // A mebibyte of data as a pasted hex dump, MACed by AES-128 CMAC and by the retail MAC.
  const std::string mebibyte = AsPastedDump(RandomHex(2 << 20, 13));
  RegisterPress("MacCmacMiB",
                {{{"mackey", "2B7E151628AED2A6ABF7158809CF4F3C"}, {"macdata", mebibyte}},
                 {},
                 "ButtonMacCompute",
                 "macresult",
                 {{"macalgorithm", "CMAC"}, {"maccipher", "AES"}}},
                benchmark::kMillisecond);
  RegisterPress("MacRetailMiB",
                {{{"mackey", "7962D9ECE03D1ACD4C76089DCE131543"}, {"macdata", mebibyte}},
                 {},
                 "ButtonMacCompute",
                 "macresult",
                 {{"macalgorithm", "retail MAC"}, {"macpadding", "method 2"}}},
                benchmark::kMillisecond);

  // The PIN block and Card pages: format 4 under AES with its fill drawn at random (two AES
  // passes each way), and the card values of one and three DES encipherments.
  RegisterPress("PinEncryptFormat4",
                {{{"pinpin", "1234"},
                  {"pinpan", "4111111111111111"},
                  {"pinfill", ""},
                  {"pinkey", "AF8CB133A78F8DC2D1359F18527593FB"}},
                 {},
                 "ButtonPinEncrypt",
                 "pinencrypted",
                 {{"pinformat", "ISO 4"}}},
                us);
  RegisterPress("PinDecryptFormat4",
                {{{"pinpan", "4111111111111111"},
                  {"pinkey", "AF8CB133A78F8DC2D1359F18527593FB"},
                  {"pinencrypted", "A912150391AB65A67E52883D81CE2D15"}},
                 {},
                 "ButtonPinDecrypt",
                 "pinpin"},
                us);
  RegisterPress("CardPvv",
                {{{"cardpvk", "0123456789ABCDEFFEDCBA9876543210"},
                  {"cardpvki", "1"},
                  {"cardpin", "4524"},
                  {"cardpan", "1122334455667788"}},
                 {},
                 "ButtonCardPvv",
                 "cardpvv"},
                us);
  RegisterPress("CardCvv",
                {{{"cardcvk", "99999999999999998888888888888888"},
                  {"cardpan", "2222222222222222"},
                  {"cardexpiry", "3333"},
                  {"cardservice", "111"}},
                 {},
                 "ButtonCardCvv",
                 "cardcvv",
                 {{"cardkind", "CVV"}}},
                us);
  // A translation from TDES format 0 to AES format 4 with the fill drawn (target: under 100 us a
  // press), and CVC3 from the IMK (the key derived, a MAC over track 2 and one encipherment).
  RegisterPress("PinTranslateTdesToAes",
                {{{"pinkey", "042666B49184CF5C68DE9628D0397B36"},
                  {"pinencrypted", "1B9C1845EB993A7A"},
                  {"pinpan", "4012345678909"},
                  {"pintokey", "AF8CB133A78F8DC2D1359F18527593FB"},
                  {"pintopan", "4111111111111111"},
                  {"pinfill", ""}},
                 {},
                 "ButtonPinTranslate",
                 "pintranslated",
                 {{"pintoformat", "ISO 4"}}},
                us);
  RegisterPress("CardCvc3",
                {{{"cardicckey", ""},
                  {"cardimk", "01234567899876543210012345678998"},
                  {"cardpan", "5123456789012345"},
                  {"cardpsn", "00"},
                  {"cardtrackdata", "5123456789012345D35121010000000000000F"},
                  {"cardatc", "005E"},
                  {"cardun", "00000899"}},
                 {},
                 "ButtonCardCvc3",
                 "cardcvc3"},
                us);

  // The EMV page's search for the card's ARQC: all eight combinations of option, session key
  // method and padding, each a master key, a session key and a cryptogram.
  const std::string arqc_data =
      "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800";
  RegisterPress("EmvFindArqc",
                {{{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
                  {"emvpan", "000000000000000005"},
                  {"emvpsn", "23"},
                  {"emvatc", "001C"},
                  {"emvun", "52BF4585"},
                  {"emvdata", arqc_data},
                  {"emvcardarqc", "8CAD6F2489C640B1"}},
                 {},
                 "ButtonEmvFindArqc",
                 "emvmatches"},
                us);

  // The Modes page on 1 MiB typed as hex, each cipher (and key length) in each mode, named
  // "ModesPage/<cipher>/<mode>" after the engine's rows in modes_bench.cpp.
  const struct {
    const char* name;
    const char* item;
    int key_digits;
    int iv_digits;
  } ciphers[] = {{"DES", "DES", 16, 16},          {"3DES-2", "3DES", 32, 16},
                 {"3DES-3", "3DES", 48, 16},      {"AES-128", "AES", 32, 32},
                 {"AES-256", "AES", 64, 32},      {"IDEA", "IDEA", 32, 16},
                 {"CAST-128", "CAST-128", 32, 16}};
  const std::pair<const char*, const char*> modes[] = {{"ECB", "ECB"}, {"CBC", "CBC"},
                                                       {"CFB", "CFB"}, {"CFB8", "CFB-8"},
                                                       {"OFB", "OFB"}, {"CTR", "CTR"}};
  const std::string mebibyte_hex = RandomHex(2 << 20, 17);
  for (const auto& cipher : ciphers)
    for (const auto& [mode_name, mode_item] : modes) {
      const bool ecb = std::string(mode_item) == "ECB";
      Press press{{{"modekey", RandomHex(cipher.key_digits, 18)},
                   {"modeiv", ecb ? "" : RandomHex(cipher.iv_digits, 19)},
                   {"modedata", mebibyte_hex}},
                  {},
                  "ButtonModeEncrypt",
                  "moderesult",
                  {{"modecipher", cipher.item}, {"modemode", mode_item}}};
      benchmark::RegisterBenchmark(
          (std::string("ModesPage/") + cipher.name + "/" + mode_name).c_str(),
          [press](benchmark::State& state) { RunPress(state, press); })
          ->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace
}  // namespace tobri
