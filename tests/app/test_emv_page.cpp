// The EMV page: every key, cryptogram and ARPC of emv.json through the page's fields and lists,
// the whole chain from the issuer master key to the ARQC in one press, the steps it shows, which
// keys a press derives again and which it takes as typed, and the refusals that leave no result;
// the card's ARQC verified both ways, the search for its combination with one, two and no
// matches, and the ARQC of each cryptogram version with and without the card's 9F26.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/payments/cvn_cases.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using Json = nlohmann::json;

// Every case of the emv.json groups whose names start with `prefix`, each with its group's name.
std::vector<Json> Cases(const std::string& prefix) {
  // Parses emv.json again on every call, so each test gets its own cases and the loaded file is
  // never shared between tests.
  const Json file = testing::LoadVectorFile("payments/emv.json");
  std::vector<Json> cases;
  for (const Json& group : file.at("groups")) {
    const std::string name = group.at("name");
    // rfind with a start position of 0 can only find `prefix` at index 0, so this keeps exactly
    // the groups whose names begin with it. For example, the prefix "ARPC method 1" keeps the
    // group "ARPC method 1" but not "ARPC method 2".
    if (name.rfind(prefix, 0) != 0) continue;
    // Taken by value so that the group's name can be added to the case without touching the parsed
    // file; the copy is then moved into the result.
    for (Json c : group.at("cases")) {
      // The tests read "group" back to choose the option (by finding "Option B" in it) and to
      // label traces.
      c["group"] = name;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

// The fields only the page writes, and the three it writes into its inputs.
const char* const kWritten[] = {"emvoptionused",     "emvdiversificationdata",
                                "emvmasterkey",      "emvsessionkey",
                                "emvcryptogramdata", "emvpadded",
                                "emvarqc",           "emvarpc",
                                "emvverdict",        "emvtried",
                                "emvmatches",        "emviad"};

// A key typed beside the issuer master key that it does not give.
const char kMasterKeyClash[] =
    "Both an issuer master key and an ICC master key are given, and this issuer master key, PAN "
    "and PAN sequence number give another ICC master key; clear the ICC master key to derive it "
    "from the issuer master key, or clear the issuer master key to start from the ICC master key.";

// Adds list, typing and read-back helpers over PageTest, all driving the page through its control
// names.
class EmvPageTest : public PageTest {
 protected:
  void Choose(const std::string& list, const std::string& item) {
    // Sets the list's text directly instead of picking an index, so `item` must match the item's
    // text exactly.
    form_.Controls().Get<vcl::TComboBox>(list).SetText(item);
    // If the list does not hold the text as set, the press that follows would run on another
    // choice. This assertion stops that, though in gtest it returns only from Choose, not from the
    // calling test.
    ASSERT_EQ(form_.Controls().Get<vcl::TComboBox>(list).Text(), item);
    // The click makes the page act on the new choice, as it would on a user's pick.
    Click(list);
  }
  void TypeAll(const std::map<std::string, std::string>& fields) {
    // A std::map walks its keys in sorted order, so fields are typed alphabetically by control
    // name, not in the order the caller wrote them.
    for (const auto& [control, text] : fields) Type(control, text);
  }
  // The written fields that hold something, by name.
  std::map<std::string, std::string> Shown() {
    // Comparing this map with an expected map checks two things at once: what the page shows, and
    // that every other written field is empty.
    std::map<std::string, std::string> shown;
    for (const char* field : kWritten)
      if (!Text(field).empty()) shown[field] = Text(field);
    return shown;
  }
};

// The data as padded by ISO/IEC 9797-1 method 1 (zeros) or 2 (80 then zeros), in hex.
std::string Padded(std::string hex, bool method2) {
  if (method2) hex += "80";
  // (16 - size % 16) % 16 is 0 when the size is already a multiple of 16. An 80-digit input
  // therefore gets nothing after method 1, or "80" plus 14 zeros after method 2.
  if (hex.empty() || hex.size() % 16 != 0) hex.append((16 - hex.size() % 16) % 16, '0');
  // Only empty data with method 1 is still empty here; it becomes one block of zeros. Empty data
  // with method 2 is "80" plus 14 zeros.
  if (hex.empty()) hex = "0000000000000000";
  return hex;
}

// For every ICC master key vector, checks the derived key and the option the page reports using.
// Option B is honoured only for PANs over 16 digits; otherwise the page falls back to option A and
// says how many digits the PAN has.
TEST_F(EmvPageTest, MasterKeysOfEveryVector) {
  for (const Json& c : Cases("ICC master key")) {
    const std::string group = c.at("group");
    // The vector's option is read from its group name, since the case itself carries no option
    // field.
    const bool option_b = group.find("Option B") != std::string::npos;
    const std::string pan = c.at("pan");
    SCOPED_TRACE(group + " PAN " + pan);
    // Vectors name the issuer key either "mdk" or "issuer_master_key"; the test reads whichever
    // one is present.
    Type("emvimk", c.contains("mdk") ? c.at("mdk") : c.at("issuer_master_key"));
    Type("emvpan", pan);
    Type("emvpsn", c.at("psn"));
    Choose("emvoption", option_b ? "option B" : "option A");
    Click("ButtonEmvMasterKey");
    ExpectMessage("");
    EXPECT_EQ(Text("emvmasterkey"), c.at("icc_master_key"));
    // Three outcomes are possible. Option A reports "A". Option B on a PAN of 17 to 19 digits
    // reports "B". Option B on a shorter PAN reports the fallback with the digit count, for
    // example "...this one has 16".
    if (!option_b)
      EXPECT_EQ(Text("emvoptionused"), "A");
    else if (pan.size() > 16)
      EXPECT_EQ(Text("emvoptionused"), "B");
    else
      EXPECT_EQ(Text("emvoptionused"), "A: option B is for PANs over 16 digits, this one has " +
                                           std::to_string(pan.size()));
  }
}

// The R of the common and Mastercard derivations is typed as its ATC (and UN); any other R as
// itself.
TEST_F(EmvPageTest, SessionKeysOfEveryVector) {
  // The R kinds that begin "emv_common" and "mastercard" are rebuilt by the page from the ATC and
  // UN. Every other kind goes straight into the diversification field.
  for (const Json& c : Cases("Session key")) {
    const std::string r = c.at("r"), kind = c.at("r_kind");
    SCOPED_TRACE(kind + " R " + r);
    // Every case clears the fields the previous case filled. Otherwise a session key derived by
    // the last case would count as typed and be checked against this case's master key.
    TypeAll({{"emvmasterkey", c.at("icc_master_key")},
             {"emvatc", ""},
             {"emvun", ""},
             {"emvdiversification", ""},
             {"emvsessionkey", ""}});
    if (kind.rfind("emv_common", 0) == 0) {
      // A common R is the ATC followed by zeros, as in "001C000000000000", so its first 4 hex
      // digits are the ATC.
      Type("emvatc", r.substr(0, 4));
      Choose("emvmethod", "EMV common");
    } else if (kind.rfind("mastercard", 0) == 0) {
      // A Mastercard R is ATC, "0000", UN, as in "001C0000ABCDEF12". substr(0, 4) gives "001C" and
      // substr(8) gives "ABCDEF12"; the four digits between them are left for the page to fill.
      Type("emvatc", r.substr(0, 4));
      Type("emvun", r.substr(8));
      Choose("emvmethod", "Mastercard");
    } else {
      Type("emvdiversification", r);
    }
    Click("ButtonEmvSessionKey");
    ExpectMessage("");
    EXPECT_EQ(Text("emvsessionkey"), c.at("session_key"));
    // The R the page shows must equal the vector's own R. This proves the page rebuilt it from the
    // ATC and UN exactly as the vector built it.
    EXPECT_EQ(Text("emvdiversificationdata"), r);
    EXPECT_EQ(Text("emvmasterkey"), c.at("icc_master_key"));  // typed, used as it stands
    // With no issuer master key typed, the option step never runs, so its field stays empty.
    EXPECT_EQ(Text("emvoptionused"), "");
  }
}

TEST_F(EmvPageTest, CryptogramsOfEveryVector) {
  for (const Json& c : Cases("Application cryptogram")) {
    const std::string data = c.at("data"), padding = c.at("padding");
    // The padding method is taken from the vector's padding description; any text without "method
    // 2" counts as method 1.
    const bool method2 = padding.find("method 2") != std::string::npos;
    SCOPED_TRACE(padding + " " + data);
    Type("emvsessionkey", c.at("session_key"));
    Type("emvdata", data);
    Choose("emvpadding", method2 ? "method 2 (80 00..)" : "method 1 (zeros)");
    Click("ButtonEmvArqc");
    ExpectMessage("");
    EXPECT_EQ(Text("emvarqc"), c.at("cryptogram"));
    // The page's padded block is checked against the local Padded, so both padding rules are
    // exercised on every vector's data.
    EXPECT_EQ(Text("emvpadded"), Padded(data, method2));
    // A typed session key is used as it stands and is not overwritten by the press.
    EXPECT_EQ(Text("emvsessionkey"), c.at("session_key"));
  }
}

// ARPC method 1 needs a session key, an ARQC and an ARC. Method 2 needs the ARQC, the CSU and the
// proprietary data. The two groups are run in turn on the same page.
TEST_F(EmvPageTest, ArpcsOfEveryVector) {
  for (const Json& c : Cases("ARPC method 1")) {
    SCOPED_TRACE(c.dump());
    TypeAll({{"emvsessionkey", c.at("key")}, {"emvarqc", c.at("arqc")}, {"emvarc", c.at("arc")}});
    // Each loop chooses its method explicitly, so neither group depends on the list's state left
    // by the other.
    Choose("emvarpcmethod", "method 1");
    Click("ButtonEmvArpc");
    ExpectMessage("");
    EXPECT_EQ(Text("emvarpc"), c.at("arpc"));
    EXPECT_EQ(Text("emvpadded").size(), 16u);  // ARQC XOR (ARC 00..), the block enciphered
  }
  for (const Json& c : Cases("ARPC method 2")) {
    SCOPED_TRACE(c.dump());
    const std::string arqc = c.at("arqc"), csu = c.at("csu"),
                      proprietary = c.at("proprietary_auth_data");
    TypeAll({{"emvsessionkey", c.at("key")},
             {"emvarqc", arqc},
             {"emvcsu", csu},
             {"emvproprietary", proprietary}});
    Choose("emvarpcmethod", "method 2");
    Click("ButtonEmvArpc");
    ExpectMessage("");
    EXPECT_EQ(Text("emvarpc"), c.at("arpc"));
    // Method 2 pads ARQC, CSU and proprietary data together. For example, 16 + 8 + 8 = 32 hex
    // digits, plus "80" makes 34, and 14 zeros bring it to 48.
    EXPECT_EQ(Text("emvpadded"), Padded(arqc + csu + proprietary, true));
  }
}

// One press from the issuer master key to the ARQC, every step shown: the option B example
// whose ARQC the ARPC method 2 case answers.
TEST_F(EmvPageTest, ArqcFromTheIssuerMasterKeyShowsEveryStep) {
  // 80 hex digits is exactly five blocks, so method 2 padding adds one whole block,
  // "8000000000000000".
  const std::string data =
      "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800";
  // This PAN has 18 digits, which is over 16, so option B is used rather than falling back to A.
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "000000000000000005"},
           {"emvpsn", "23"},
           {"emvatc", "001C"},
           {"emvdata", data}});
  Choose("emvoption", "option B");
  // Only the ARQC button is pressed, yet the page derives the ICC master key, R, the session key,
  // the padding and the ARQC in turn. R shows as the ATC then zeros, and the padding is method 2,
  // both from the lists as left unchosen.
  Click("ButtonEmvArqc");
  ExpectMessage("");
  // Using the whole Shown map also proves that the fields this press has no part in, such as the
  // ARPC, verdict and search fields, stay empty.
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvoptionused", "B"},
                         {"emvdiversificationdata", "001C000000000000"},
                         {"emvmasterkey", "2693DF800D95DC5BB487B2879E692F43"},
                         {"emvsessionkey", "512CE0EC80A45DAB49D5B59492E59BD9"},
                         {"emvpadded", data + "8000000000000000"},
                         {"emvarqc", "8CAD6F2489C640B1"}}));

  // These are the method 2 inputs; the ARQC is the one the press just computed.
  TypeAll({{"emvcsu", "00000000"}, {"emvproprietary", "12345678"}});
  Choose("emvarpcmethod", "method 2");
  // This ARPC press works on the session key and ARQC already on the page, without retyping them.
  Click("ButtonEmvArpc");
  ExpectMessage("");
  // The ARPC reads the session key and ARQC; the master key's steps go.
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvsessionkey", "512CE0EC80A45DAB49D5B59492E59BD9"},
                         {"emvpadded", "8CAD6F2489C640B100000000123456788000000000000000"},
                         {"emvarqc", "8CAD6F2489C640B1"},
                         {"emvarpc", "E39F1876"}}));
}

// The Mastercard derivation from the issuer master key, option A, to the ARQC.
TEST_F(EmvPageTest, MastercardSessionKeyFromTheIssuerMasterKey) {
  // The PAN is typed with blanks and still has 16 digits, so the default option A applies.
  // Mastercard builds R as ATC, "0000", UN, which gives "001C0000ABCDEF12" below.
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234 5678 9012 3456"},
           {"emvpsn", "00"},
           {"emvatc", "001C"},
           {"emvun", "ABCDEF12"},
           {"emvdata",
            "00000000999900000000000001248000000000012420990600ABCDEF121800001C"
            "A00003220000"}});
  // Only the session key method is chosen; the option and padding lists stay as the fixture leaves
  // them.
  Choose("emvmethod", "Mastercard");
  Click("ButtonEmvArqc");
  ExpectMessage("");
  EXPECT_EQ(Text("emvoptionused"), "A");
  EXPECT_EQ(Text("emvmasterkey"), "15D051F96EF9A8AC7E2DBF607E771C9B");
  EXPECT_EQ(Text("emvdiversificationdata"), "001C0000ABCDEF12");
  EXPECT_EQ(Text("emvsessionkey"), "5D8F37BCD9E5DA68048CDFA2EA255D9E");
  EXPECT_EQ(Text("emvarqc"), "24CCF3DEE3158C70");
}

// A key the page derived is derived again from changed inputs; a key typed over it is used as
// typed, once no issuer master key says otherwise; the master key press always derives.
TEST_F(EmvPageTest, DerivedKeysFollowTheirInputsTypedKeysStay) {
  // With the issuer master key, PAN and PSN typed, the session key press first derives the ICC
  // master key, then uses the typed R.
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234567890123456"},
           {"emvpsn", "00"},
           {"emvdiversification", "1234567890123456"}});
  Click("ButtonEmvSessionKey");
  EXPECT_EQ(Text("emvmasterkey"), "15D051F96EF9A8AC7E2DBF607E771C9B");
  EXPECT_EQ(Text("emvsessionkey"), "91E5C4FEF4F7CBD6D53776B6F7C4EA2F");

  // Both the issuer key and R change. The shown master key and session key came from the page, so
  // the next press replaces them rather than treating them as typed.
  Type("emvimk", "FEDCBA98765432100123456789ABCDEF");
  Type("emvdiversification", "7A788EA6B8A3E733");
  Click("ButtonEmvSessionKey");
  EXPECT_EQ(Text("emvmasterkey"), "9463FA4B1349094D0591D9054A13FBAA");
  EXPECT_EQ(Text("emvsessionkey"), "B97A1C1FCE087C3B6820B52F62AB7667");

  // Typed over a derived key, in lower case and with blanks. The issuer master key is still typed
  // and gives another key, so the press is refused.
  Type("emvmasterkey", "19296d4c d626859e 8aaddf0b 2aab8fea");
  Click("ButtonEmvSessionKey");
  // OnlyMessage requires exactly this one message: the clash text shared with the refusal table.
  EXPECT_EQ(OnlyMessage(), kMasterKeyClash);
  // Clearing the issuer master key leaves the typed ICC master key as the start of the chain.
  Type("emvimk", "");
  Click("ButtonEmvSessionKey");
  ExpectMessage("");
  // The typed key keeps its blanks and lower case; the page does not rewrite what it was given.
  EXPECT_EQ(Text("emvmasterkey"), "19296d4c d626859e 8aaddf0b 2aab8fea");
  EXPECT_EQ(Text("emvsessionkey"), "4632FBD0EA73F10DC8B58C4C5794EA37");
  // No issuer master key means no option step, so nothing reports which option was used.
  EXPECT_EQ(Text("emvoptionused"), "");

  Type("emvimk", "FEDCBA98765432100123456789ABCDEF");
  // This press derives from the issuer master key even though an ICC master key is typed. It
  // replaces that key and clears any session key it did not compute itself.
  Click("ButtonEmvMasterKey");
  EXPECT_EQ(Text("emvmasterkey"), "9463FA4B1349094D0591D9054A13FBAA");
  EXPECT_EQ(Text("emvsessionkey"), "");  // the earlier press's session key is not this one's

  // With the issuer master key gone, the key the page showed is taken as it stands.
  Type("emvimk", "");
  // The master key from the last press, with the R still typed, gives the same session key as the
  // earlier press that used this issuer key and R.
  Click("ButtonEmvSessionKey");
  ExpectMessage("");
  EXPECT_EQ(Text("emvsessionkey"), "B97A1C1FCE087C3B6820B52F62AB7667");
}

// Each row names a test case, the button to press, the fields to type or choose, and the exact
// message the page must show.
struct Refusal {
  const char* name;
  const char* button;
  std::map<std::string, std::string> fields;
  const char* message;
};

// A valid issuer master key, 16-digit PAN and PSN; many rows start from it and change one field,
// so the message belongs to that field.
const std::map<std::string, std::string> kAccount = {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
                                                     {"emvpan", "1234567890123456"},
                                                     {"emvpsn", "00"}};

// Takes `fields` by value, so the shared base is never changed. Entries in `more` replace or add
// fields, and an empty text means the field is typed empty.
std::map<std::string, std::string> With(std::map<std::string, std::string> fields,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [control, text] : more) fields[control] = text;
  return fields;
}

// Positions in the messages are 1-based and count blanks as typed. In "1234 5678 9O12" the O is at
// 12, and in "9F02 06 00000000400G" the G is at 20. Byte counts drop blanks: "0123 456" has 7 hex
// digits.
const Refusal kRefusals[] = {
    {"no issuer master key", "ButtonEmvMasterKey", With(kAccount, {{"emvimk", ""}}),
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "is empty."},
    {"short issuer master key", "ButtonEmvMasterKey",
     With(kAccount, {{"emvimk", "0123456789ABCDEF"}}),
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "has 8 bytes."},
    {"issuer master key not hex", "ButtonEmvMasterKey",
     With(kAccount, {{"emvimk", "0123456789ABCDEFFEDCBA987654321G"}}),
     "Issuer master key: 'G' at position 32 is not a hex digit."},
    {"PAN with a letter", "ButtonEmvMasterKey", With(kAccount, {{"emvpan", "1234 5678 9O12"}}),
     "PAN: 'O' at position 12 is not a decimal digit."},
    {"PAN too short", "ButtonEmvMasterKey", With(kAccount, {{"emvpan", "1234567"}}),
     "The PAN is too short: an account number has at least 8 digits. It has 7 digits."},
    {"PAN too long", "ButtonEmvMasterKey", With(kAccount, {{"emvpan", "12345678901234567890"}}),
     "The PAN is too long: an account number has at most 19 digits. It has 20 digits."},
    {"PSN of one digit", "ButtonEmvMasterKey", With(kAccount, {{"emvpsn", "1"}}),
     "The PAN sequence number must be 2 decimal digits (00 when the card has none). It is '1'."},
    {"no PSN", "ButtonEmvSessionKey", With(kAccount, {{"emvpsn", ""}, {"emvatc", "0001"}}),
     "The PAN sequence number must be 2 decimal digits (00 when the card has none). It is "
     "empty."},
    {"nothing to derive from",
     "ButtonEmvSessionKey",
     {{"emvatc", "0001"}, {"emvmasterkey", ""}, {"emvsessionkey", ""}},
     "Type the ICC master key, or the issuer master key, PAN and PAN sequence number it is "
     "derived from."},
    {"typed master key too short",
     "ButtonEmvSessionKey",
     {{"emvmasterkey", "0123456789ABCDEF"}, {"emvatc", "0001"}},
     "The ICC master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It has "
     "8 bytes."},
    {"no ATC", "ButtonEmvSessionKey", kAccount,
     "The ATC must be 2 bytes (4 hex digits). It is empty."},
    {"ATC not hex", "ButtonEmvSessionKey", With(kAccount, {{"emvatc", "00x1"}}),
     "ATC: 'x' at position 3 is not a hex digit."},
    {"long ATC", "ButtonEmvSessionKey", With(kAccount, {{"emvatc", "000001"}}),
     "The ATC must be 2 bytes (4 hex digits). It has 3 bytes."},
    {"Mastercard without UN", "ButtonEmvSessionKey",
     With(kAccount, {{"emvatc", "0001"}, {"emvmethod", "Mastercard"}}),
     "The unpredictable number must be 4 bytes (8 hex digits). It is empty."},
    {"short R", "ButtonEmvSessionKey", With(kAccount, {{"emvdiversification", "001C"}}),
     "The diversification value R must be 8 bytes (16 hex digits). It has 2 bytes."},
    {"nothing for the ARQC",
     "ButtonEmvArqc",
     {{"emvdata", "00"}, {"emvmasterkey", ""}, {"emvsessionkey", ""}},
     "Type the session key, or the ICC master key (or the issuer master key, PAN and PAN sequence "
     "number) and the ATC or R it is derived from."},
    {"typed session key too long",
     "ButtonEmvArqc",
     {{"emvsessionkey", "0123456789ABCDEFFEDCBA98765432100123456789ABCDEF"}},
     "The session key must be 16 bytes (32 hex digits): a double-length triple-DES key. It has "
     "24 bytes."},
    {"master key not the issuer master key's", "ButtonEmvArqc",
     With(kAccount, {{"emvatc", "0001"}, {"emvmasterkey", "15C6B46ADB95404C8A01D5E9598C9EE2"}}),
     kMasterKeyClash},
    {"session key not the master key's with this ATC",
     "ButtonEmvArqc",
     {{"emvmasterkey", "2693DF800D95DC5BB487B2879E692F43"},
      {"emvatc", "001D"},
      {"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"}},
     "Both a session key and the ICC master key are given, and the ICC master key with this ATC "
     "gives another session key; clear the session key to derive it, or clear the ICC master key "
     "to start from the session key."},
    {"session key not the issuer master key's with this R", "ButtonEmvArqc",
     With(kAccount, {{"emvdiversification", "1234567890123456"},
                     {"emvmasterkey", ""},
                     {"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"}}),
     "Both a session key and the issuer master key are given, and the issuer master key with "
     "this R gives another session key; clear the session key to derive it, or clear the issuer "
     "master key to start from the session key."},
    {"data not hex", "ButtonEmvArqc", With(kAccount, {{"emvatc", "0001"}, {"emvdata", "0123 456"}}),
     "Transaction data has 7 hex digits; whole bytes need an even number."},
    {"ARPC without a session key",
     "ButtonEmvArpc",
     {{"emvarqc", "0123456789ABCDEF"}, {"emvsessionkey", ""}},
     "The session key must be 16 bytes (32 hex digits): a double-length triple-DES key. It is "
     "empty."},
    {"short ARQC",
     "ButtonEmvArpc",
     {{"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"}, {"emvarqc", "01234567"}},
     "The ARQC must be 8 bytes (16 hex digits). It has 4 bytes."},
    {"no ARC",
     "ButtonEmvArpc",
     {{"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"}, {"emvarqc", "0123456789ABCDEF"}},
     "The authorisation response code must be 2 bytes (4 hex digits). It is empty."},
    {"no CSU",
     "ButtonEmvArpc",
     {{"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvarqc", "0123456789ABCDEF"},
      {"emvarpcmethod", "method 2"}},
     "The card status update must be 4 bytes (8 hex digits). It is empty."},
    {"proprietary data too long",
     "ButtonEmvArpc",
     {{"emvsessionkey", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvarqc", "0123456789ABCDEF"},
      {"emvcsu", "00000000"},
      {"emvproprietary", "000102030405060708"},
      {"emvarpcmethod", "method 2"}},
     "The proprietary authentication data may be at most 8 bytes (16 hex digits). It has 9 "
     "bytes."},
    {"verify without the card's ARQC", "ButtonEmvVerifyArqc",
     With(kAccount, {{"emvatc", "001C"}, {"emvdata", "00"}}),
     "The card's ARQC is empty; type the ARQC the card sent (9F26) to compare with."},
    {"verify with a card's ARQC of 4 bytes", "ButtonEmvVerifyArqc",
     With(kAccount, {{"emvatc", "001C"}, {"emvdata", "00"}, {"emvcardarqc", "01234567"}}),
     "The card's ARQC must be 8 bytes (16 hex digits). It has 4 bytes."},
    {"verify without an ATC", "ButtonEmvVerifyArqc",
     With(kAccount, {{"emvdata", "00"}, {"emvcardarqc", "0123456789ABCDEF"}}),
     "The ATC must be 2 bytes (4 hex digits). It is empty."},
    {"find with a card's ARQC not hex", "ButtonEmvFindArqc",
     With(kAccount, {{"emvatc", "001C"}, {"emvdata", "00"}, {"emvcardarqc", "0123456789ABCDEZ"}}),
     "Card's ARQC: 'Z' at position 16 is not a hex digit."},
    {"find without an issuer master key", "ButtonEmvFindArqc",
     With(kAccount, {{"emvimk", ""}, {"emvatc", "001C"}, {"emvcardarqc", "0123456789ABCDEF"}}),
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "is empty."},
    {"find with a short PAN", "ButtonEmvFindArqc",
     With(kAccount,
          {{"emvpan", "1234567"}, {"emvatc", "001C"}, {"emvcardarqc", "0123456789ABCDEF"}}),
     "The PAN is too short: an account number has at least 8 digits. It has 7 digits."},
    {"find with an ATC of 1 byte", "ButtonEmvFindArqc",
     With(kAccount, {{"emvatc", "1C"}, {"emvcardarqc", "0123456789ABCDEF"}}),
     "The ATC must be 2 bytes (4 hex digits). It has 1 byte."},
    {"find with a UN of 3 bytes", "ButtonEmvFindArqc",
     With(kAccount, {{"emvatc", "001C"}, {"emvun", "ABCDEF"}, {"emvcardarqc", "0123456789ABCDEF"}}),
     "The unpredictable number must be 4 bytes (8 hex digits). It has 3 bytes."},
    {"find without the card's ARQC", "ButtonEmvFindArqc", With(kAccount, {{"emvatc", "001C"}}),
     "The card's ARQC is empty; type the ARQC the card sent (9F26) to compare with."},
    {"cvn without data", "ButtonEmvCvn", kAccount,
     "The data holds no data objects; CVN 18 needs its elements in BER-TLV."},
    {"cvn without the unpredictable number", "ButtonEmvCvn",
     With(kAccount, {{"emvtlv",
                      "9F0206000000004000 9F0306000000000000 9F1A020124 95058000048000 "
                      "5F2A020124 9A03191105 9C0101 82021800 9F3602001C "
                      "9F100706011203A0B800"}}),
     "The data has no 9F37 (Unpredictable Number); CVN 18 needs it."},
    {"cvn of Mastercard without the ATC", "ButtonEmvCvn",
     With(kAccount, {{"emvcvn", "Mastercard CVN 16"},
                     {"emvtlv",
                      "9F0206000000004000 9F0306000000000000 9F1A020124 "
                      "95058000048000 5F2A020124 9A03191105 9C0101 9F370452BF4585 "
                      "82021800 9F100806011203A0B80000"}}),
     "The data has no 9F36 (Application Transaction Counter (ATC)); CVN 16 needs it."},
    {"cvn data not hex", "ButtonEmvCvn", With(kAccount, {{"emvtlv", "9F02 06 00000000400G"}}),
     "DE 55 data: 'G' at position 20 is not a hex digit."},
    {"cvn with a short issuer master key", "ButtonEmvCvn",
     With(kAccount, {{"emvimk", "0123456789ABCDEF"}, {"emvtlv", "9C0101"}}),
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "has 8 bytes."},
    {"cvn with a PSN of one digit", "ButtonEmvCvn",
     With(kAccount, {{"emvpsn", "1"}, {"emvtlv", "9C0101"}}),
     "The PAN sequence number must be 2 decimal digits (00 when the card has none). It is '1'."},
};

// Runs the base fixture once per row of kRefusals.
class EmvRefusalTest : public EmvPageTest, public ::testing::WithParamInterface<Refusal> {};

// Each refusal comes after a whole chain was shown: the message, and no result left showing
// (the keys typed for the refused press stay as typed).
TEST_P(EmvRefusalTest, ShowsTheMessageAndNoResult) {
  const Refusal& c = GetParam();
  // The account, ATC and one byte of data are enough for the ARQC press to build every step of the
  // chain.
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234567890123456"},
           {"emvpsn", "00"},
           {"emvatc", "001C"},
           {"emvdata", "00"}});
  Click("ButtonEmvArqc");
  ASSERT_EQ(Text("emvarqc").size(), 16u);
  // The ARC is the one input method 1 needs beyond the session key and ARQC the ARQC press left.
  Type("emvarc", "0000");
  Click("ButtonEmvArpc");
  // This is the ARPC from the default method: one 8-byte block.
  ASSERT_EQ(Text("emvarpc").size(), 16u);
  // The ARPC press clears the master key's steps, so the chain is built again to have every
  // written field showing before the refusal.
  Click("ButtonEmvArqc");  // the whole chain showing again
  ExpectMessage("");
  // Input fields are cleared so that each row starts only from its own fields. Written fields are
  // left showing, so the test can see that the refusal clears them.
  for (const char* field :
       {"emvimk", "emvpan", "emvpsn", "emvatc", "emvdata", "emvarc", "emvcardarqc", "emvtlv"})
    Type(field, "");
  std::map<std::string, std::string> typed;
  for (const auto& [control, text] : c.fields) {
    // These three lists are chosen rather than typed. None of them is a written field, so they are
    // left out of `typed`.
    if (control == "emvmethod" || control == "emvarpcmethod" || control == "emvcvn") {
      Choose(control, text);
      continue;
    }
    Type(control, text);
    typed[control] = text;
  }
  Click(c.button);
  EXPECT_EQ(OnlyMessage(), c.message);
  // Only typed values in written fields, and only non-empty ones, may remain. For "typed master
  // key too short", that leaves emvmasterkey as "0123456789ABCDEF", while the session key, padding
  // and ARQC from the setup must all be gone.
  std::map<std::string, std::string> expected;
  for (const auto& [control, text] : typed)
    if (std::find(std::begin(kWritten), std::end(kWritten), control) != std::end(kWritten) &&
        !text.empty())
      expected[control] = text;
  EXPECT_EQ(Shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EmvRefusalTest, ::testing::ValuesIn(kRefusals), CaseName<Refusal>);

// A refused ARPC keeps the session key and ARQC the ARQC press derived: they are its inputs.
TEST_F(EmvPageTest, RefusedArpcKeepsItsInputs) {
  // A typed ICC master key with an ATC lets the ARQC press derive the session key and then the
  // ARQC.
  TypeAll({{"emvmasterkey", "15D051F96EF9A8AC7E2DBF607E771C9B"},
           {"emvatc", "001C"},
           {"emvdata", "0102"}});
  Click("ButtonEmvArqc");
  const std::string session_key = Text("emvsessionkey"), arqc = Text("emvarqc");
  ASSERT_EQ(arqc.size(), 16u);
  // "00" is a single byte, while the ARC must be 2.
  Type("emvarc", "00");
  Click("ButtonEmvArpc");
  EXPECT_EQ(OnlyMessage(),
            "The authorisation response code must be 2 bytes (4 hex digits). It has 1 byte.");
  // The session key and ARQC are kept because the ARPC reads them, and the typed master key stays
  // as typed. The derived R and padding are cleared.
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvmasterkey", "15D051F96EF9A8AC7E2DBF607E771C9B"},
                         {"emvsessionkey", session_key},
                         {"emvarqc", arqc}}));
}

// The option B example whose ARQC is 8CAD6F2489C640B1.
constexpr char kOptionBData[] =
    "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800";
// The inputs of the full-chain example above. Option B still has to be chosen at each use, since a
// list is not part of this map.
const std::map<std::string, std::string> kOptionBAccount = {
    {"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
    {"emvpan", "000000000000000005"},
    {"emvpsn", "23"},
    {"emvatc", "001C"},
    {"emvdata", kOptionBData}};

// Each verify case gives the card's ARQC as typed, the verdict expected, and the message, which is
// empty on a match.
struct VerifyCase {
  const char* name;
  const char* card_arqc;
  const char* verdict;
  const char* message;
};

// The card's ARQC is compared regardless of case and blanks. Only a mismatch produces a message,
// and that message quotes both values.
const VerifyCase kVerifyCases[] = {
    {"match", "8CAD6F2489C640B1", "match", ""},
    {"match typed with blanks", "8cad 6f24 89c6 40b1", "match", ""},
    {"no match", "8CAD6F2489C640B2", "no match",
     "The ARQC does not match: computed 8CAD6F2489C640B1, the card's 8CAD6F2489C640B2."},
};

class EmvVerifyTest : public EmvPageTest, public ::testing::WithParamInterface<VerifyCase> {};

// Either way every step is shown beside the card's ARQC, which stays as typed.
TEST_P(EmvVerifyTest, ShowsTheVerdictAndEveryStep) {
  const VerifyCase& c = GetParam();
  // The card's ARQC is added to the account from kOptionBAccount, so one press can compute the
  // ARQC and then compare.
  TypeAll(With(kOptionBAccount, {{"emvcardarqc", c.card_arqc}}));
  Choose("emvoption", "option B");
  // The verify press builds the whole chain itself; no ARQC press comes first.
  Click("ButtonEmvVerifyArqc");
  ExpectMessage(c.message);
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvoptionused", "B"},
                         {"emvdiversificationdata", "001C000000000000"},
                         {"emvmasterkey", "2693DF800D95DC5BB487B2879E692F43"},
                         {"emvsessionkey", "512CE0EC80A45DAB49D5B59492E59BD9"},
                         {"emvpadded", std::string(kOptionBData) + "8000000000000000"},
                         {"emvarqc", "8CAD6F2489C640B1"},
                         {"emvverdict", c.verdict}}));
  // The card's ARQC is not rewritten, even when it was typed with blanks and in lower case.
  EXPECT_EQ(Text("emvcardarqc"), c.card_arqc);
}

INSTANTIATE_TEST_SUITE_P(Table, EmvVerifyTest, ::testing::ValuesIn(kVerifyCases),
                         CaseName<VerifyCase>);

// The ARQC press leaves the card's ARQC as typed, and the card's ARQC typed leaves what the ARQC
// press derived.
TEST_F(EmvPageTest, TheCardsArqcIsItsOwnField) {
  // The card's ARQC typed here does not match on purpose, to show the ARQC press neither compares
  // it nor changes it.
  TypeAll(With(kOptionBAccount, {{"emvcardarqc", "1111111111111111"}}));
  Choose("emvoption", "option B");
  Click("ButtonEmvArqc");
  ExpectMessage("");
  EXPECT_EQ(Text("emvarqc"), "8CAD6F2489C640B1");
  EXPECT_EQ(Text("emvcardarqc"), "1111111111111111");
  // Only the verify press sets a verdict.
  EXPECT_EQ(Text("emvverdict"), "");
  // Typing into the card's field leaves the derived session key and ARQC in place.
  Type("emvcardarqc", "8CAD6F2489C640B1");
  EXPECT_EQ(Text("emvarqc"), "8CAD6F2489C640B1");
  EXPECT_EQ(Text("emvsessionkey"), "512CE0EC80A45DAB49D5B59492E59BD9");
  Click("ButtonEmvVerifyArqc");
  ExpectMessage("");
  EXPECT_EQ(Text("emvverdict"), "match");
}

// `matches` holds one combination per line, or is empty. `tried` is the count as text, and
// `message` is empty whenever any combination matches.
struct FindCase {
  const char* name;
  std::map<std::string, std::string> fields;
  const char* matches;
  const char* tried;
  const char* message;
};

// The search's engine cases: option B on an 18-digit PAN; a 16-digit PAN, which options a and b
// derive alike; the Mastercard session key; and cards no combination gives.
const FindCase kFindCases[] = {
    {"one match",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "000000000000000005"},
      {"emvpsn", "23"},
      {"emvatc", "001C"},
      {"emvun", "52BF4585"},
      {"emvdata", kOptionBData},
      {"emvcardarqc", "8CAD6F2489C640B1"}},
     "b common 2",
     "8",
     ""},
    {"two matches",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "1234567890123456"},
      {"emvpsn", "00"},
      {"emvatc", "001C"},
      {"emvdata", kOptionBData},
      {"emvcardarqc", "7A788EA6B8A3E733"}},
     "a common 2\nb common 2",
     "4",
     ""},
    {"two Mastercard matches",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "1234567890123456"},
      {"emvpsn", "00"},
      {"emvatc", "001C"},
      {"emvun", "ABCDEF12"},
      {"emvdata", "00000000999900000000000001248000000000012420990600ABCDEF121800001CA00003220000"},
      {"emvcardarqc", "24CCF3DEE3158C70"}},
     "a mastercard 2\nb mastercard 2",
     "8",
     ""},
    {"padding 1 on option A",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "12345678901234567"},
      {"emvpsn", "45"},
      {"emvatc", "001C"},
      {"emvdata", "0000000040000000000000000124800004800001241911050152BF45851800001C03A06010"},
      {"emvcardarqc", "4EBF3321F1CC2489"}},
     "a common 1",
     "4",
     ""},
    {"no match without a UN",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "1234567890123456"},
      {"emvpsn", "00"},
      {"emvatc", "001C"},
      {"emvdata", kOptionBData},
      {"emvcardarqc", "7A788EA6B8A3E734"}},
     "",
     "4",
     "None of the 4 combinations (option a, b; session key common; padding 1, 2) gives the card's "
     "ARQC; with the unpredictable number typed, the Mastercard session key is tried too."},
    {"no match with a UN",
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "1234567890123456"},
      {"emvpsn", "00"},
      {"emvatc", "001C"},
      {"emvun", "ABCDEF12"},
      {"emvdata", kOptionBData},
      {"emvcardarqc", "7A788EA6B8A3E734"}},
     "",
     "8",
     "None of the 8 combinations (option a, b; session key common, mastercard; padding 1, 2) gives "
     "the card's ARQC."},
};

class EmvFindTest : public EmvPageTest, public ::testing::WithParamInterface<FindCase> {};

// The page's own choices play no part; only the matches and the count are shown, after a press
// that showed a whole chain.
TEST_P(EmvFindTest, ListsEveryCombinationThatGivesTheCardsArqc) {
  const FindCase& c = GetParam();
  // Every field of the row is typed onto a fresh page. The lists are then set away from the
  // combinations that match, to show that they do not steer the search.
  TypeAll(c.fields);
  Choose("emvoption", "option B");
  Choose("emvmethod", "Mastercard");
  Choose("emvpadding", "method 1 (zeros)");
  Click("ButtonEmvFindArqc");
  ExpectMessage(c.message);
  std::map<std::string, std::string> shown = {{"emvtried", c.tried}};
  // With no match, the matches field stays empty, so it is left out of the expected map.
  if (*c.matches != '\0') shown["emvmatches"] = c.matches;
  // Only the count and the matches show: the search leaves no chain of keys in the written fields.
  EXPECT_EQ(Shown(), shown);
}

INSTANTIATE_TEST_SUITE_P(Table, EmvFindTest, ::testing::ValuesIn(kFindCases), CaseName<FindCase>);

// The list's item of each cryptogram version.
std::string CvnItem(const std::string& version) {
  const std::pair<const char*, const char*> items[] = {{"visa10", "Visa CVN 10"},
                                                       {"visa18", "Visa CVN 18"},
                                                       {"visa22", "Visa CVN 22"},
                                                       {"mastercard16", "Mastercard CVN 16"},
                                                       {"mastercard17", "Mastercard CVN 17"},
                                                       {"mastercard20", "Mastercard CVN 20"},
                                                       {"mastercard21", "Mastercard CVN 21"},
                                                       {"interac133", "Interac CVN 133"}};
  for (const auto& [value, item] : items)
    if (version == value) return item;
  ADD_FAILURE() << version;
  return "";
}

// Each version of the engine's cases through the page: without 9F26, with the card's 9F26 in
// front, and with one a bit away after the data; the chain, the data in the version's order, its
// padding and the Issuer Application Data shown each time.
TEST_F(EmvPageTest, EachCryptogramVersionWithAndWithoutTheCardsArqc) {
  for (const testing::CvnCase& c : testing::CvnCases()) {
    const std::string version = c.version;
    SCOPED_TRACE(version);
    // Visa CVN 10 has no R step and pads with method 1. The other Visa versions ask for option B,
    // which the 16-digit test PAN turns into the option A fallback.
    const bool visa10 = version == "visa10", option_b = version.rfind("visa", 0) == 0 && !visa10;
    // These three versions derive the session key with the UN in R, giving "001C0000ABCDEF12". The
    // rest use the ATC followed by zeros.
    const bool mastercard_key =
        version == "mastercard16" || version == "mastercard17" || version == "interac133";
    // The Issuer Application Data is added as a 9F10 element after the version's own elements.
    const std::string data = c.elements + testing::Tlv("9F10", c.iad);
    std::string wrong = c.arqc;
    // Changing only the last hex digit between '0' and '1' always gives a different ARQC. For
    // example, an ARQC ending in "3" gets a last digit of '0', and one ending in "0" gets '1'.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const struct {
      std::string tlv;
      const char* verdict;
      std::string message;
    } presses[] = {
        {data, "", ""},
        {testing::Tlv("9F26", c.arqc) + data, "match", ""},
        {data + testing::Tlv("9F26", wrong), "no match",
         "The ARQC of CVN " + version.substr(version.find_first_of("0123456789")) +
             " does not match: computed " + c.arqc + ", the card's " + wrong + "."},
    };
    for (const auto& press : presses) {
      // All fields are retyped for each press, so the 9F26 of one press never carries into the
      // next.
      TypeAll({{"emvimk", testing::kImkHex},
               {"emvpan", testing::kPan},
               {"emvpsn", "00"},
               {"emvtlv", press.tlv}});
      Choose("emvcvn", CvnItem(version));
      Click("ButtonEmvCvn");
      ExpectMessage(press.message);
      std::map<std::string, std::string> shown = {
          {"emvoptionused",
           option_b ? "A: option B is for PANs over 16 digits, this one has 16" : "A"},
          {"emvmasterkey", testing::kIccMasterKey},
          {"emvsessionkey", c.session_key},
          {"emvcryptogramdata", c.cryptogram_data},
          {"emvpadded", Padded(c.cryptogram_data, !visa10)},
          {"emvarqc", c.arqc},
          {"emviad", Text("emviad")}};
      // Only versions with an R step show diversification data.
      if (!visa10)
        shown["emvdiversificationdata"] = mastercard_key ? "001C0000ABCDEF12" : "001C000000000000";
      // A verdict shows only when the data carries a 9F26 to compare.
      if (*press.verdict != '\0') shown["emvverdict"] = press.verdict;
      EXPECT_EQ(Shown(), shown);
      EXPECT_NE(Text("emviad").find("Card verification results"), std::string::npos);
    }
  }
}

// The Issuer Application Data read into its parts, each CVR bit set named on its own line.
TEST_F(EmvPageTest, TheIssuerApplicationDataIsReadIntoItsParts) {
  // The CVN 18 data with this IAD gives the ARQC checked in the last test.
  TypeAll({{"emvimk", testing::kImkHex},
           {"emvpan", testing::kPan},
           {"emvpsn", "00"},
           {"emvtlv", testing::kVisaElements + testing::Tlv("9F10", "06011203A0B800")}});
  Choose("emvcvn", "Visa CVN 18");
  Click("ButtonEmvCvn");
  ExpectMessage("");
  // The IAD's bytes appear in order as length, key index, version and CVR. Each set CVR bit then
  // gets its own line, indented by two spaces.
  EXPECT_EQ(Text("emviad"),
            "Length 06\n"
            "Derivation key index 01\n"
            "Cryptogram version 12\n"
            "Card verification results 03A0B800\n"
            "  Second GENERATE AC not requested\n"
            "  ARQC returned in first GENERATE AC\n"
            "  Last online transaction not completed\n"
            "  Exceeded velocity checking counters\n"
            "  New card\n"
            "  Issuer authentication failure on last online transaction");
}

// The keys and ARQC the cryptogram version derived are derived again by the next ARQC press
// (by the page's own choices), and an ARPC answers the version's ARQC.
TEST_F(EmvPageTest, AfterACryptogramVersionTheOtherPressesWorkOnItsKeys) {
  // The same data as above, so the CVN press leaves its session key and ARQC on the page for the
  // presses that follow.
  TypeAll({{"emvimk", testing::kImkHex},
           {"emvpan", testing::kPan},
           {"emvpsn", "00"},
           {"emvtlv", testing::kVisaElements + testing::Tlv("9F10", "06011203A0B800")}});
  Choose("emvcvn", "Visa CVN 18");
  Click("ButtonEmvCvn");
  // An ASSERT rather than an EXPECT, because the ARPC below works on this ARQC and would mean
  // nothing if it were absent.
  ASSERT_EQ(Text("emvarqc"), "7A788EA6B8A3E733");
  TypeAll({{"emvarc", "3030"}});
  // The ARPC takes the session key and ARQC left by the CVN press, and clears the CVN press's
  // cryptogram data and IAD.
  Click("ButtonEmvArpc");
  ExpectMessage("");
  EXPECT_EQ(Text("emvsessionkey"), testing::kCommonSessionKey);
  EXPECT_EQ(Text("emvarqc"), "7A788EA6B8A3E733");
  EXPECT_EQ(Text("emvcryptogramdata"), "");
  EXPECT_EQ(Text("emviad"), "");
  EXPECT_EQ(Text("emvarpc").size(), 16u);

  // The ARQC press derives its own chain: here over data of its own, by the mastercard method.
  TypeAll({{"emvatc", "001C"}, {"emvun", "ABCDEF12"}, {"emvdata", "0102"}});
  Choose("emvmethod", "Mastercard");
  Click("ButtonEmvArqc");
  ExpectMessage("");
  // With the Mastercard method chosen, R includes the UN. The session key therefore changes from
  // the common one the CVN press used.
  EXPECT_EQ(Text("emvsessionkey"), testing::kMastercardSessionKey);
  EXPECT_EQ(Text("emvdiversificationdata"), "001C0000ABCDEF12");
}

}  // namespace
}  // namespace tobri
