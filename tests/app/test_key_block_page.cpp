// The Key block page: every block of tr31.json unwrapped through the page (key, check value,
// header fields, optional blocks and the meanings beside them), a changed character or a wrong
// KBPK refused with no key left showing, wraps unwrapped again with and without key length
// obfuscation, and the refusals with their messages.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "payments/key_block.h"
#include "tests/app/page_fixture.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

// Every field a press of Unwrap writes, and the labels that give their meanings.
const std::vector<std::string> kUnwrapWrites = {"kbkey",
                                                "kbkcv",
                                                "kbkbpkkcv",
                                                "kblength",
                                                "kbnote",
                                                "kboptionalnames",
                                                "LabelKbKcvMethod",
                                                "LabelKbKbpkKcvMethod",
                                                "kbversion",
                                                "kbusage",
                                                "kbalgorithm",
                                                "kbmode",
                                                "kbkeyversion",
                                                "kbexport",
                                                "kboptional",
                                                "LabelKbVersionIs",
                                                "LabelKbUsageIs",
                                                "LabelKbAlgorithmIs",
                                                "LabelKbModeIs",
                                                "LabelKbKeyVersionIs",
                                                "LabelKbExportIs"};

// The first block of tr31.json (TR-31 version A, payShield output) and its KBPK.
constexpr char kKbpk[] = "EFE0853B256B583D868F251CE99EA1D9";
constexpr char kBlockA[] =
    "A0072K0TN00N0000F40D5672C6D0EC86F860BA88D44D00F0CA9A8CE8CD2F640287A9A9EB";
constexpr char kKeyA[] = "5DB50B454F8389ADCE573BE50861F2BF";

class KeyBlockPageTest : public PageTest {
 protected:
  void Choose(const std::string& item) {
    auto& combo = form_.Controls().Get<vcl::TComboBox>("kbobfuscate");
    combo.SetText(item);
    ASSERT_EQ(combo.Text(), item);
  }
  void Unwrap(const std::string& kbpk, const std::string& block) {
    Type("kbkbpk", kbpk);
    Type("kbblock", block);
    Click("ButtonKbUnwrap");
  }
  void Wrap(const std::string& kbpk, const std::string& header, const std::string& key) {
    Type("kbkbpk", kbpk);
    Type("kbheader", header);
    Type("kbkey", key);
    Click("ButtonKbWrap");
  }
  void ExpectUnwrapFieldsEmpty() {
    for (const std::string& control : kUnwrapWrites) EXPECT_EQ(Text(control), "") << control;
  }
};

TEST_F(KeyBlockPageTest, UnwrapsEveryPublishedBlock) {
  const nlohmann::json file = testing::LoadVectorFile("payments/tr31.json");
  for (const auto& c : file["cases"]) {
    const std::string block = c["key_block"];
    SCOPED_TRACE(block.substr(0, 16));
    Unwrap(c["kbpk"], block);
    ExpectMessage("");
    EXPECT_EQ(Text("kbkey"), c["key"]);
    // The vectors give the classic three bytes of an AES key's CMAC value or all five.
    if (c.contains("kcv") && c["kcv"].is_string()) {
      EXPECT_EQ(Text("kbkcv").substr(0, std::string(c["kcv"]).size()), c["kcv"]);
    }
    const auto& header = c["header"];
    EXPECT_EQ(Text("kbversion"), header["version"]);
    EXPECT_EQ(Text("kbusage"), header["key_usage"]);
    EXPECT_EQ(Text("kbalgorithm"), header["algorithm"]);
    EXPECT_EQ(Text("kbmode"), header["mode_of_use"]);
    EXPECT_EQ(Text("kbkeyversion"), header["key_version"]);
    EXPECT_EQ(Text("kbexport"), header["exportability"]);
    std::string lines;
    for (const auto& optional : c["optional_blocks"])
      lines +=
          (lines.empty() ? "" : "\n") + std::string(optional[0]) + " " + std::string(optional[1]);
    EXPECT_EQ(Text("kboptional"), lines);
  }
}

// The meanings the press writes beside the fields, for a PIN key of TR-31:2018's example.
TEST_F(KeyBlockPageTest, ShowsEachFieldsMeaning) {
  Unwrap("DD7515F2BFC17F85CE48F3CA25CB21F6",
         "B0080P0TE00E000094B420079CC80BA3461F86FE26EFC4A3B8E4FA4C5F5341176EED7B727B8A248E");
  ExpectMessage("");
  EXPECT_EQ(Text("LabelKbVersionIs"), "TDEA key derivation binding");
  EXPECT_EQ(Text("LabelKbUsageIs"), "PIN encryption key");
  EXPECT_EQ(Text("LabelKbAlgorithmIs"), "triple DEA (TDEA)");
  EXPECT_EQ(Text("LabelKbModeIs"), "encrypt or wrap only");
  EXPECT_EQ(Text("LabelKbKeyVersionIs"), "no key version");
  EXPECT_EQ(Text("LabelKbExportIs"), "exportable under a trusted key");
}

TEST_F(KeyBlockPageTest, BlanksAndLineBreaksAroundTheBlockAreDropped) {
  Unwrap(kKbpk, std::string("  \r\n") + kBlockA + "\n\t ");
  ExpectMessage("");
  EXPECT_EQ(Text("kbkey"), kKeyA);
  EXPECT_EQ(Text("kbkcv"), "5C9405");
}

// Every character of the block is bound by the MAC: each changed one is refused, and the key and
// header an earlier press showed are gone.
TEST_F(KeyBlockPageTest, AChangedCharacterLeavesNoKeyShowing) {
  const std::string block = kBlockA;
  for (size_t i = 0; i < block.size(); ++i) {
    SCOPED_TRACE(i);
    Unwrap(kKbpk, block);
    ASSERT_EQ(Text("kbkey"), kKeyA);
    std::string changed = block;
    changed[i] = changed[i] == '0' ? '1' : '0';
    Unwrap(kKbpk, changed);
    EXPECT_EQ(TakeMessages().size(), 1u);
    ExpectUnwrapFieldsEmpty();
    EXPECT_EQ(Text("kbblock"), changed);
  }
}

struct Refusal {
  const char* name;
  const char* kbpk;
  const char* block;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

const Refusal kUnwrapRefusals[] = {
    {"EmptyKbpk", "", kBlockA, "The KBPK is empty; type the key block protection key in hex."},
    {"KbpkNotHex", "EFE0853B256B583D868F251CE99EA1DG", kBlockA,
     "KBPK: 'G' at position 32 is not a hex digit."},
    {"KbpkOfSingleDes", "EFE0853B256B583D", kBlockA,
     "The KBPK has 8 bytes; version A (TDES) takes 16 or 24."},
    {"WrongKbpk", "EFE0853B256B583D868F251CE99EA1DB", kBlockA,
     "Key block refused: the MAC does not match: the block was changed or the KBPK is wrong."},
    {"EmptyBlock", kKbpk, " \n ",
     "The key block is empty; paste the block to unwrap, header first."},
    {"BlockCutShort", kKbpk, "A0072K0TN00N0000F40D5672C6D0EC86",
     "Key block refused: the key block length field does not match the block's length."},
    {"BlankInside", kKbpk,
     "A0072K0TN00N0000 F40D5672C6D0EC86F860BA88D44D00F0CA9A8CE8CD2F640287A9A9E",
     "Key block refused: character 17 is not allowed in its field."},
    {"VersionE", kKbpk, "E0072K0TN00N0000F40D5672C6D0EC86F860BA88D44D00F0CA9A8CE8CD2F640287A9A9EB",
     "Key block refused: the version ID is not A, B, C or D."},
    {"TooShort", kKbpk, "A0072K0", "Key block refused: shorter than the 16-character header."},
};

class KeyBlockUnwrapRefusalTest : public KeyBlockPageTest,
                                  public ::testing::WithParamInterface<Refusal> {};

TEST_P(KeyBlockUnwrapRefusalTest, OneMessageAndNoEarlierResult) {
  const Refusal& r = GetParam();
  Unwrap(kKbpk, kBlockA);
  ASSERT_EQ(Text("kbkey"), kKeyA);
  Unwrap(r.kbpk, r.block);
  ExpectMessage(r.message);
  ExpectUnwrapFieldsEmpty();
}

INSTANTIATE_TEST_SUITE_P(Refusals, KeyBlockUnwrapRefusalTest, ::testing::ValuesIn(kUnwrapRefusals),
                         CaseName<Refusal>);

// Headers of tr31.json's blocks, each wrapped with and without obfuscation and unwrapped again:
// the same key and header, and a block as long as the padding says.
struct RoundTrip {
  const char* name;
  const char* kbpk;
  const char* header;  // its length digits anything
  const char* key;
  const char* length_plain;       // the block's length field when padded to the key's length
  const char* length_obfuscated;  // padded to the algorithm's longest key
};

void PrintTo(const RoundTrip& r, std::ostream* os) {
  *os << r.name;
}

const RoundTrip kRoundTrips[] = {
    {"A", kKbpk, "A9999K0TN00N0000", kKeyA, "0072", "0088"},
    {"B", kKbpk, "B0000P0TE00E0000", kKeyA, "0080", "0096"},
    {"C", kKbpk, "C0000K0TN00N0000", kKeyA, "0072", "0088"},
    {"BWithKeySet", kKbpk, "B0104B0TX12S0100KS1800604B120F9292800000", kKeyA, "0104", "0120"},
    {"DAes128", "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6",
     "D0000P0AE00E0000", "3F419E1CB7079442AA37474C2EFBF8B8", "0112", "0144"},
    {"DAes256", "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6",
     "D0000D0AN00N0000", "76D4AB6A1398E6E2A42FF5B3D0C90BE8BC3BE41D1B8F9D9A70E3BA4C66F8F5AB", "0144",
     "0144"},
    {"DTdesKey", "88E1AB2A2E3DD38C1FA039A536500CC8", "D0000B0TN00N0000", kKeyA, "0112", "0112"},
};

class KeyBlockRoundTripTest : public KeyBlockPageTest,
                              public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(KeyBlockRoundTripTest, WrappedThenUnwrapped) {
  const RoundTrip& r = GetParam();
  const std::string header = r.header;
  for (const auto& [item, length] : {std::pair<std::string, std::string>{"no", r.length_plain},
                                     {"yes (pad to the longest key)", r.length_obfuscated}}) {
    SCOPED_TRACE(item);
    Choose(item);
    Wrap(r.kbpk, header, r.key);
    ExpectMessage("");
    const std::string block = Text("kbblock");
    EXPECT_EQ(block.substr(0, header.size()), header.substr(0, 1) + length + header.substr(5));
    EXPECT_EQ(block.size(), std::stoul(length));
    Type("kbkey", "");
    Click("ButtonKbUnwrap");
    ExpectMessage("");
    EXPECT_EQ(Text("kbkey"), r.key);
    EXPECT_EQ(Text("kbversion"), header.substr(0, 1));
    EXPECT_EQ(Text("kbusage"), header.substr(5, 2));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, KeyBlockRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         CaseName<RoundTrip>);

TEST_F(KeyBlockPageTest, TwoWrapsOfOneKeyDiffer) {
  Wrap(kKbpk, "B0000P0TE00E0000", kKeyA);
  const std::string first = Text("kbblock");
  Click("ButtonKbWrap");
  ExpectMessage("");
  EXPECT_NE(Text("kbblock"), first);
}

// Wrap keeps its inputs and leaves no block, nor anything of an earlier unwrap, when refused.
struct WrapRefusal {
  const char* name;
  const char* kbpk;
  const char* header;
  const char* key;
  const char* message;
};

void PrintTo(const WrapRefusal& r, std::ostream* os) {
  *os << r.name;
}

const WrapRefusal kWrapRefusals[] = {
    {"EmptyKbpk", "", "B0000P0TE00E0000", kKeyA,
     "The KBPK is empty; type the key block protection key in hex."},
    {"EmptyHeader", kKbpk, "  ", kKeyA, "The header is empty; type one such as D0000P0AE00E0000."},
    {"EmptyKey", kKbpk, "B0000P0TE00E0000", "", "The key is empty; type the key to wrap in hex."},
    {"KeyOddDigits", kKbpk, "B0000P0TE00E0000", "5DB",
     "Key has 3 hex digits; whole bytes need an even number."},
    {"AesKbpkTooShort", "0123456789ABCDEF", "D0000P0AE00E0000", kKeyA,
     "The KBPK has 8 bytes; version D (AES) takes 16, 24 or 32."},
    {"VersionE", kKbpk, "E0000P0AE00E0000", kKeyA,
     "Key block refused: the version ID is not A, B, C or D."},
    {"HeaderShort", kKbpk, "B0000P0", kKeyA,
     "Key block refused: shorter than the 16-character header."},
    {"LeftoverAfterHeader", kKbpk, "B0000P0TE00E0000XY", kKeyA,
     "Key block refused: the header has characters after its last optional block."},
    {"OptionalBlocksNotWholeBlocks", kKbpk, "D0000B0TX12S0100KS1800604B120F9292800000", kKeyA,
     "Key block refused: the header with its optional blocks is not a multiple of the cipher "
     "block size."},
};

class KeyBlockWrapRefusalTest : public KeyBlockPageTest,
                                public ::testing::WithParamInterface<WrapRefusal> {};

TEST_P(KeyBlockWrapRefusalTest, OneMessageAndNoBlock) {
  const WrapRefusal& r = GetParam();
  Unwrap(kKbpk, kBlockA);
  ASSERT_EQ(Text("kbkcv"), "5C9405");
  Wrap(r.kbpk, r.header, r.key);
  ExpectMessage(r.message);
  EXPECT_EQ(Text("kbblock"), "");
  EXPECT_EQ(Text("kbkey"), r.key);
  for (size_t i = 1; i < kUnwrapWrites.size(); ++i)
    EXPECT_EQ(Text(kUnwrapWrites[i]), "") << kUnwrapWrites[i];
}

INSTANTIATE_TEST_SUITE_P(Refusals, KeyBlockWrapRefusalTest, ::testing::ValuesIn(kWrapRefusals),
                         CaseName<WrapRefusal>);

// Both check values beside their methods: TDES over a zero block (openssl enc -des-ede), AES
// CMAC of a zero block (openssl mac CMAC), for the KBPK by the version's cipher, for the key by
// the header's algorithm. Wrap writes them too.
TEST_F(KeyBlockPageTest, CheckValuesOfKeyAndKbpkWithTheirMethods) {
  Unwrap(kKbpk, kBlockA);
  ExpectMessage("");
  EXPECT_EQ(Text("kbkcv"), "5C9405");
  EXPECT_EQ(Text("kbkbpkkcv"), "C41B33");
  EXPECT_EQ(Text("LabelKbKcvMethod"), "3 bytes of TDES over a zero block");
  EXPECT_EQ(Text("LabelKbKbpkKcvMethod"), "3 bytes of TDES over a zero block");
  EXPECT_EQ(Text("kbnote"), "");
  EXPECT_EQ(Text("kblength"), "72");

  const char* aes_kbpk = "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6";
  Wrap(aes_kbpk, "D0000P0TE00E0000", kKeyA);
  ExpectMessage("");
  EXPECT_EQ(Text("kbkcv"), "5C9405");
  EXPECT_EQ(Text("kbkbpkkcv"), "2331550BC9");
  EXPECT_EQ(Text("LabelKbKbpkKcvMethod"), "5 bytes of AES-CMAC over a zero block");
}

// Read header: no KBPK, the header's fields and meanings, the optional blocks beside their
// names, the length field in decimal, and in the note what does not fit.
struct HeaderCase {
  const char* name;
  const char* block;
  std::vector<std::pair<std::string, std::string>> fields;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

const HeaderCase kHeaderCases[] = {
    {"X9143KeySet",
     "C0096B0TX12S0100KS1800604B120F9292800000BFB9B689CB567E66FC3FEE5AD5F52161FC6545B9D60989015D"
     "02155C",
     {{"kbversion", "C"},
      {"kbusage", "B0"},
      {"kbalgorithm", "T"},
      {"kbmode", "X"},
      {"kbkeyversion", "12"},
      {"kbexport", "S"},
      {"kblength", "96"},
      {"kboptional", "KS 00604B120F9292800000"},
      {"kboptionalnames", "KS  key set identifier (TDEA DUKPT)"},
      {"LabelKbUsageIs", "BDK base derivation key"},
      {"kbnote", ""},
      {"kbkey", ""},
      {"kbkcv", ""}}},
    {"UndefinedCodesAndReservedField",
     "B0024Q9ZQ00X0011",
     {{"kbusage", "Q9"},
      {"LabelKbUsageIs", "not a value the standards name"},
      {"kbnote",
       "Key usage Q9 is not one the standards define. Algorithm Z is not one the standards "
       "define. Mode of use Q is not one the standards define. Exportability X is not one the "
       "standards define. The reserved field (characters 15 and 16) is 11, not 00. The length "
       "field says 24 characters, but the block has 16."}}},
    {"ProprietaryCodes",
     "B0016390900E0000",
     {{"LabelKbUsageIs", "proprietary (numeric)"},
      {"LabelKbAlgorithmIs", "proprietary (numeric)"},
      {"LabelKbModeIs", "proprietary (numeric)"},
      {"kbnote", ""}}},
    {"TimeStampAndPadding",
     "D0064D0AN00N0300KS1800604B120F9292800000TS1320261217120000ZPB050",
     {{"kboptional", "KS 00604B120F9292800000\nTS 20261217120000Z\nPB 0"},
      {"kboptionalnames", "KS  key set identifier (TDEA DUKPT)\nTS  time stamp\nPB  padding block"},
      {"kbnote", ""}}},
};

class KeyBlockReadHeaderTest : public KeyBlockPageTest,
                               public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(KeyBlockReadHeaderTest, ShowsTheHeaderWithoutTheKbpk) {
  const HeaderCase& c = GetParam();
  Type("kbkbpk", "");
  Type("kbblock", c.block);
  Click("ButtonKbReadHeader");
  ExpectMessage("");
  for (const auto& [control, text] : c.fields) EXPECT_EQ(Text(control), text) << control;
}

INSTANTIATE_TEST_SUITE_P(Headers, KeyBlockReadHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         CaseName<HeaderCase>);

TEST_F(KeyBlockPageTest, ReadHeaderRefusesWhatIsNoHeader) {
  Type("kbblock", "B00");
  Click("ButtonKbReadHeader");
  ExpectMessage("Key block refused: shorter than the 16-character header.");
  Type("kbblock", " ");
  Click("ButtonKbReadHeader");
  ExpectMessage("The key block is empty; paste the block whose header to read, header first.");
}

// What no HSM would wrap, each refused with its reason.
const char kAes128[] = "3F419E1CB7079442AA37474C2EFBF8B8";
const char kAes256Kbpk[] = "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6";
const char kTdes3[] = "0123456789ABCDEFFEDCBA987654321089ABCDEF01234567";
const WrapRefusal kPolicyRefusals[] = {
    {"UndefinedUsage", kKbpk, "B0000Q9TE00E0000", kKeyA,
     "Key block refused: key usage Q9 is not one the standards define."},
    {"UndefinedAlgorithm", kKbpk, "B0000P0ZE00E0000", kKeyA,
     "Key block refused: algorithm Z is not one the standards define."},
    {"UndefinedMode", kKbpk, "B0000P0TQ00E0000", kKeyA,
     "Key block refused: mode of use Q is not one the standards define."},
    {"UndefinedExportability", kKbpk, "B0000P0TE00X0000", kKeyA,
     "Key block refused: exportability X is not one the standards define."},
    {"ReservedField", kKbpk, "B0000P0TE00E0001", kKeyA,
     "Key block refused: the reserved field (characters 15 and 16) is 01, not 00."},
    {"AesKeyOf15Bytes", kAes256Kbpk, "D0000P0AE00E0000", "3F419E1CB7079442AA37474C2EFBF8",
     "Key block refused: an AES key has 16, 24 or 32 bytes, not 15."},
    {"TdesKeyOf32Bytes", kAes256Kbpk, "D0000P0TE00E0000",
     "3F419E1CB7079442AA37474C2EFBF8B83F419E1CB7079442AA37474C2EFBF8B8",
     "Key block refused: a TDES key has 16 or 24 bytes, not 32."},
    {"AesKeyUnderTdesKbpk", kKbpk, "B0000P0AE00E0000", kAes128,
     "Key block refused: an AES-128 key is stronger than a two-key TDES KBPK protects."},
    {"Aes256UnderAes128", kAes128, "D0000P0AE00E0000", kAes256Kbpk,
     "Key block refused: an AES-256 key is stronger than an AES-128 KBPK protects."},
    {"ThreeKeyUnderTwoKey", kKbpk, "B0000P0TE00E0000", kTdes3,
     "Key block refused: a three-key TDES key is stronger than a two-key TDES KBPK protects."},
};

INSTANTIATE_TEST_SUITE_P(Policy, KeyBlockWrapRefusalTest, ::testing::ValuesIn(kPolicyRefusals),
                         CaseName<WrapRefusal>);

// What wrap refuses, unwrap reads when the MAC holds, with the reason in the note.
struct NotedBlock {
  const char* name;
  const char* kbpk;
  const char* header;
  const char* key;
  const char* note;
};

void PrintTo(const NotedBlock& c, std::ostream* os) {
  *os << c.name;
}

const NotedBlock kNotedBlocks[] = {
    {"UndefinedUsage", kKbpk, "B0000Q9TE00E0000", kKeyA,
     "Key usage Q9 is not one the standards define."},
    {"ThreeKeyUnderTwoKey", kKbpk, "B0000P0TE00E0010", kTdes3,
     "The reserved field (characters 15 and 16) is 10, not 00. A three-key TDES key is stronger "
     "than a two-key TDES KBPK protects."},
    {"AesKeyOf15Bytes", kAes256Kbpk, "D0000P0AE00E0000", "3F419E1CB7079442AA37474C2EFBF8",
     "An AES key has 16, 24 or 32 bytes, not 15."},
};

class KeyBlockNoteTest : public KeyBlockPageTest,
                         public ::testing::WithParamInterface<NotedBlock> {};

TEST_P(KeyBlockNoteTest, UnwrapReadsTheBlockAndSaysWhy) {
  const NotedBlock& c = GetParam();
  const testing::Bytes kbpk = testing::HexToBytes(c.kbpk), key = testing::HexToBytes(c.key);
  const testing::Bytes padding(32, 0x5A);
  const WrappedKeyBlock wrapped = WrapKeyBlock(c.header, key, kbpk, padding, false);
  ASSERT_EQ(wrapped.problem.fault, KeyBlockFault::kNone);
  Unwrap(c.kbpk, wrapped.block);
  ExpectMessage("");
  EXPECT_EQ(Text("kbkey"), c.key);
  EXPECT_EQ(Text("kbnote"), c.note);
}

INSTANTIATE_TEST_SUITE_P(Notes, KeyBlockNoteTest, ::testing::ValuesIn(kNotedBlocks),
                         CaseName<NotedBlock>);

}  // namespace
}  // namespace tobri
