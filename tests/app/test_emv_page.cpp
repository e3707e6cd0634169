// The EMV page: every key, cryptogram and ARPC of emv.json through the page's fields and lists,
// the whole chain from the issuer master key to the ARQC in one press, the steps it shows, which
// keys a press derives again and which it takes as typed, and the refusals that leave no result.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using Json = nlohmann::json;

// Every case of the emv.json groups whose names start with `prefix`, each with its group's name.
std::vector<Json> Cases(const std::string& prefix) {
  const Json file = testing::LoadVectorFile("payments/emv.json");
  std::vector<Json> cases;
  for (const Json& group : file.at("groups")) {
    const std::string name = group.at("name");
    if (name.rfind(prefix, 0) != 0) continue;
    for (Json c : group.at("cases")) {
      c["group"] = name;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

// The fields only the page writes, and the three it writes into its inputs.
const char* const kWritten[] = {"emvoptionused", "emvdiversificationdata",
                                "emvmasterkey",  "emvsessionkey",
                                "emvpadded",     "emvarqc",
                                "emvarpc"};

// A key typed beside the issuer master key that it does not give.
const char kMasterKeyClash[] =
    "Both an issuer master key and an ICC master key are given, and this issuer master key, PAN "
    "and PAN sequence number give another ICC master key; clear the ICC master key to derive it "
    "from the issuer master key, or clear the issuer master key to start from the ICC master key.";

class EmvPageTest : public PageTest {
 protected:
  void Choose(const std::string& list, const std::string& item) {
    form_.Controls().Get<vcl::TComboBox>(list).SetText(item);
    ASSERT_EQ(form_.Controls().Get<vcl::TComboBox>(list).Text(), item);
    Click(list);
  }
  void TypeAll(const std::map<std::string, std::string>& fields) {
    for (const auto& [control, text] : fields) Type(control, text);
  }
  // The written fields that hold something, by name.
  std::map<std::string, std::string> Shown() {
    std::map<std::string, std::string> shown;
    for (const char* field : kWritten)
      if (!Text(field).empty()) shown[field] = Text(field);
    return shown;
  }
};

// The data as padded by ISO/IEC 9797-1 method 1 (zeros) or 2 (80 then zeros), in hex.
std::string Padded(std::string hex, bool method2) {
  if (method2) hex += "80";
  if (hex.empty() || hex.size() % 16 != 0) hex.append((16 - hex.size() % 16) % 16, '0');
  if (hex.empty()) hex = "0000000000000000";
  return hex;
}

TEST_F(EmvPageTest, MasterKeysOfEveryVector) {
  for (const Json& c : Cases("ICC master key")) {
    const std::string group = c.at("group");
    const bool option_b = group.find("Option B") != std::string::npos;
    const std::string pan = c.at("pan");
    SCOPED_TRACE(group + " PAN " + pan);
    Type("emvimk", c.contains("mdk") ? c.at("mdk") : c.at("issuer_master_key"));
    Type("emvpan", pan);
    Type("emvpsn", c.at("psn"));
    Choose("emvoption", option_b ? "option B" : "option A");
    Click("ButtonEmvMasterKey");
    ExpectMessage("");
    EXPECT_EQ(Text("emvmasterkey"), c.at("icc_master_key"));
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
  for (const Json& c : Cases("Session key")) {
    const std::string r = c.at("r"), kind = c.at("r_kind");
    SCOPED_TRACE(kind + " R " + r);
    TypeAll({{"emvmasterkey", c.at("icc_master_key")},
             {"emvatc", ""},
             {"emvun", ""},
             {"emvdiversification", ""},
             {"emvsessionkey", ""}});
    if (kind.rfind("emv_common", 0) == 0) {
      Type("emvatc", r.substr(0, 4));
      Choose("emvmethod", "EMV common");
    } else if (kind.rfind("mastercard", 0) == 0) {
      Type("emvatc", r.substr(0, 4));
      Type("emvun", r.substr(8));
      Choose("emvmethod", "Mastercard");
    } else {
      Type("emvdiversification", r);
    }
    Click("ButtonEmvSessionKey");
    ExpectMessage("");
    EXPECT_EQ(Text("emvsessionkey"), c.at("session_key"));
    EXPECT_EQ(Text("emvdiversificationdata"), r);
    EXPECT_EQ(Text("emvmasterkey"), c.at("icc_master_key"));  // typed, used as it stands
    EXPECT_EQ(Text("emvoptionused"), "");
  }
}

TEST_F(EmvPageTest, CryptogramsOfEveryVector) {
  for (const Json& c : Cases("Application cryptogram")) {
    const std::string data = c.at("data"), padding = c.at("padding");
    const bool method2 = padding.find("method 2") != std::string::npos;
    SCOPED_TRACE(padding + " " + data);
    Type("emvsessionkey", c.at("session_key"));
    Type("emvdata", data);
    Choose("emvpadding", method2 ? "method 2 (80 00..)" : "method 1 (zeros)");
    Click("ButtonEmvArqc");
    ExpectMessage("");
    EXPECT_EQ(Text("emvarqc"), c.at("cryptogram"));
    EXPECT_EQ(Text("emvpadded"), Padded(data, method2));
    EXPECT_EQ(Text("emvsessionkey"), c.at("session_key"));
  }
}

TEST_F(EmvPageTest, ArpcsOfEveryVector) {
  for (const Json& c : Cases("ARPC method 1")) {
    SCOPED_TRACE(c.dump());
    TypeAll({{"emvsessionkey", c.at("key")}, {"emvarqc", c.at("arqc")}, {"emvarc", c.at("arc")}});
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
    EXPECT_EQ(Text("emvpadded"), Padded(arqc + csu + proprietary, true));
  }
}

// One press from the issuer master key to the ARQC, every step shown: the option B example
// whose ARQC the ARPC method 2 case answers.
TEST_F(EmvPageTest, ArqcFromTheIssuerMasterKeyShowsEveryStep) {
  const std::string data =
      "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800";
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "000000000000000005"},
           {"emvpsn", "23"},
           {"emvatc", "001C"},
           {"emvdata", data}});
  Choose("emvoption", "option B");
  Click("ButtonEmvArqc");
  ExpectMessage("");
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvoptionused", "B"},
                         {"emvdiversificationdata", "001C000000000000"},
                         {"emvmasterkey", "2608BAA2378C92DAE0948A97E0CD230B"},
                         {"emvsessionkey", "512CE0EC80A45DAB49D5B59492E59BD9"},
                         {"emvpadded", data + "8000000000000000"},
                         {"emvarqc", "8CAD6F2489C640B1"}}));

  TypeAll({{"emvcsu", "00000000"}, {"emvproprietary", "12345678"}});
  Choose("emvarpcmethod", "method 2");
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
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234 5678 9012 3456"},
           {"emvpsn", "00"},
           {"emvatc", "001C"},
           {"emvun", "ABCDEF12"},
           {"emvdata",
            "00000000999900000000000001248000000000012420990600ABCDEF121800001C"
            "A00003220000"}});
  Choose("emvmethod", "Mastercard");
  Click("ButtonEmvArqc");
  ExpectMessage("");
  EXPECT_EQ(Text("emvoptionused"), "A");
  EXPECT_EQ(Text("emvmasterkey"), "154F349D8585CB7F6B0798E9839B10C1");
  EXPECT_EQ(Text("emvdiversificationdata"), "001C0000ABCDEF12");
  EXPECT_EQ(Text("emvsessionkey"), "5D8F37BCD9E5DA68048CDFA2EA255D9E");
  EXPECT_EQ(Text("emvarqc"), "24CCF3DEE3158C70");
}

// A key the page derived is derived again from changed inputs; a key typed over it is used as
// typed, once no issuer master key says otherwise; the master key press always derives.
TEST_F(EmvPageTest, DerivedKeysFollowTheirInputsTypedKeysStay) {
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234567890123456"},
           {"emvpsn", "00"},
           {"emvdiversification", "1234567890123456"}});
  Click("ButtonEmvSessionKey");
  EXPECT_EQ(Text("emvmasterkey"), "154F349D8585CB7F6B0798E9839B10C1");
  EXPECT_EQ(Text("emvsessionkey"), "91E5C4FEF4F7CBD6D53776B6F7C4EA2F");

  Type("emvimk", "FEDCBA98765432100123456789ABCDEF");
  Type("emvdiversification", "7A788EA6B8A3E733");
  Click("ButtonEmvSessionKey");
  EXPECT_EQ(Text("emvmasterkey"), "94F867167C64EF3EEAB0CB627A7A3480");
  EXPECT_EQ(Text("emvsessionkey"), "B97A1C1FCE087C3B6820B52F62AB7667");

  Type("emvmasterkey", "19296d4c d626859e 8aaddf0b 2aab8fea");
  Click("ButtonEmvSessionKey");
  EXPECT_EQ(OnlyMessage(), kMasterKeyClash);
  Type("emvimk", "");
  Click("ButtonEmvSessionKey");
  ExpectMessage("");
  EXPECT_EQ(Text("emvmasterkey"), "19296d4c d626859e 8aaddf0b 2aab8fea");
  EXPECT_EQ(Text("emvsessionkey"), "4632FBD0EA73F10DC8B58C4C5794EA37");
  EXPECT_EQ(Text("emvoptionused"), "");

  Type("emvimk", "FEDCBA98765432100123456789ABCDEF");
  Click("ButtonEmvMasterKey");
  EXPECT_EQ(Text("emvmasterkey"), "94F867167C64EF3EEAB0CB627A7A3480");
  EXPECT_EQ(Text("emvsessionkey"), "");  // the earlier press's session key is not this one's

  // With the issuer master key gone, the key the page showed is taken as it stands.
  Type("emvimk", "");
  Click("ButtonEmvSessionKey");
  ExpectMessage("");
  EXPECT_EQ(Text("emvsessionkey"), "B97A1C1FCE087C3B6820B52F62AB7667");
}

struct Refusal {
  const char* name;
  const char* button;
  std::map<std::string, std::string> fields;
  const char* message;
};

const std::map<std::string, std::string> kAccount = {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
                                                     {"emvpan", "1234567890123456"},
                                                     {"emvpsn", "00"}};

std::map<std::string, std::string> With(std::map<std::string, std::string> fields,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [control, text] : more) fields[control] = text;
  return fields;
}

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
     With(kAccount, {{"emvatc", "0001"}, {"emvmasterkey", "154F349D8585CB7F6B0798E9839B10C2"}}),
     kMasterKeyClash},
    {"session key not the master key's with this ATC",
     "ButtonEmvArqc",
     {{"emvmasterkey", "2608BAA2378C92DAE0948A97E0CD230B"},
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
};

class EmvRefusalTest : public EmvPageTest, public ::testing::WithParamInterface<Refusal> {};

// Each refusal comes after a whole chain was shown: the message, and no result left showing
// (the keys typed for the refused press stay as typed).
TEST_P(EmvRefusalTest, ShowsTheMessageAndNoResult) {
  const Refusal& c = GetParam();
  TypeAll({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
           {"emvpan", "1234567890123456"},
           {"emvpsn", "00"},
           {"emvatc", "001C"},
           {"emvdata", "00"}});
  Click("ButtonEmvArqc");
  ASSERT_EQ(Text("emvarqc").size(), 16u);
  Type("emvarc", "0000");
  Click("ButtonEmvArpc");
  ASSERT_EQ(Text("emvarpc").size(), 16u);
  Click("ButtonEmvArqc");  // the whole chain showing again
  ExpectMessage("");
  for (const char* field : {"emvimk", "emvpan", "emvpsn", "emvatc", "emvdata", "emvarc"})
    Type(field, "");
  std::map<std::string, std::string> typed;
  for (const auto& [control, text] : c.fields) {
    if (control == "emvmethod" || control == "emvarpcmethod") {
      Choose(control, text);
      continue;
    }
    Type(control, text);
    typed[control] = text;
  }
  Click(c.button);
  EXPECT_EQ(OnlyMessage(), c.message);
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
  TypeAll({{"emvmasterkey", "154F349D8585CB7F6B0798E9839B10C1"},
           {"emvatc", "001C"},
           {"emvdata", "0102"}});
  Click("ButtonEmvArqc");
  const std::string session_key = Text("emvsessionkey"), arqc = Text("emvarqc");
  ASSERT_EQ(arqc.size(), 16u);
  Type("emvarc", "00");
  Click("ButtonEmvArpc");
  EXPECT_EQ(OnlyMessage(),
            "The authorisation response code must be 2 bytes (4 hex digits). It has 1 byte.");
  EXPECT_EQ(Shown(), (std::map<std::string, std::string>{
                         {"emvmasterkey", "154F349D8585CB7F6B0798E9839B10C1"},
                         {"emvsessionkey", session_key},
                         {"emvarqc", arqc}}));
}

}  // namespace
}  // namespace tobri
