// tobri-cli for the EMV and TLV pages, by the names scripts call: each button's answer and exit
// code (the card's ARQC verified, searched for and computed by cryptogram version among them),
// usage errors, the JSON with every step and choice, and a batch run of both pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// Values from emv.json.
const CliCase kCases[] = {
    {"master key option A",
     "emv master-key --imk 0123456789ABCDEF0123456789ABCDEF --pan 43219876543210987 --psn 00", 0,
     "C8B507136D921FD05864C81F79F2D30B\n", ""},
    {"master key option B",
     "emv master-key --imk 0123456789ABCDEFFEDCBA9876543210 --pan 12345678901234567 --psn 45 "
     "--option b",
     0, "F767ECC2263B2C543775CB62AB6B57D6\n", ""},
    {"session key common",
     "emv session-key --icc-master-key 15D051F96EF9A8AC7E2DBF607E771C9B --atc 001C", 0,
     "436B942AD637E08564B532B0EC97CB26\n", ""},
    {"session key mastercard",
     "emv session-key --icc-master-key 15D051F96EF9A8AC7E2DBF607E771C9B --atc 001C --un "
     "ABCDEF12 --method mastercard",
     0, "5D8F37BCD9E5DA68048CDFA2EA255D9E\n", ""},
    {"session key from R",
     "emv session-key --imk FEDCBA98765432100123456789ABCDEF --pan 1234567890123456 --psn 00 "
     "--diversification 7A788EA6B8A3E733",
     0, "B97A1C1FCE087C3B6820B52F62AB7667\n", ""},
    {"arqc padding 1",
     "emv arqc --session-key 3E736BF8D37664348A04E3ABE00DEFC1 --data "
     "0123456789ABCDEF0123456789ABCDEF01 --padding 1",
     0, "2E141C6BC4A20DA8\n", ""},
    {"arqc from the issuer master key",
     "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--option b --atc 001C --padding 2 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "8CAD6F2489C640B1\n", ""},
    // Both a key and the key it is derived from: they must agree.
    {"arqc from a master key the issuer master key gives",
     "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--option b --icc-master-key 2693DF800D95DC5BB487B2879E692F43 --atc 001C --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "8CAD6F2489C640B1\n", ""},
    {"arqc from a master key the issuer master key does not give",
     "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--icc-master-key 2693DF800D95DC5BB487B2879E692F43 --atc 001C --data 00",
     1, "",
     "Both an issuer master key and an ICC master key are given, and this issuer master key, PAN "
     "and PAN sequence number give another ICC master key; clear the ICC master key to derive it "
     "from the issuer master key, or clear the issuer master key to start from the ICC master "
     "key.\n"},
    {"arqc from a session key its master key gives with the ATC",
     "emv arqc --icc-master-key 2693DF800D95DC5BB487B2879E692F43 --atc 001C --session-key "
     "512CE0EC80A45DAB49D5B59492E59BD9 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "8CAD6F2489C640B1\n", ""},
    {"arqc from a session key of another ATC",
     "emv arqc --icc-master-key 2693DF800D95DC5BB487B2879E692F43 --atc 001D --session-key "
     "512CE0EC80A45DAB49D5B59492E59BD9 --data 00",
     1, "",
     "Both a session key and the ICC master key are given, and the ICC master key with this ATC "
     "gives another session key; clear the session key to derive it, or clear the ICC master key "
     "to start from the session key.\n"},
    {"arqc from a session key the issuer master key does not give with the ATC and UN",
     "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--option b --method mastercard --atc 001C --un 12345678 --session-key "
     "512CE0EC80A45DAB49D5B59492E59BD9 --data 00",
     1, "",
     "Both a session key and the issuer master key are given, and the issuer master key with "
     "this ATC and UN gives another session key; clear the session key to derive it, or clear "
     "the issuer master key to start from the session key.\n"},
    {"arpc method 1",
     "emv arpc --session-key 15D051F96EF9A8AC7E2DBF607E771C9B --arqc 29CCA15AE665FA2E --arc "
     "3030",
     0, "28993816AFAE4AEB\n", ""},
    {"arpc method 2",
     "emv arpc --arpc-method 2 --session-key 3E736BF8D37664348A04E3ABE00DEFC1 --arqc "
     "4B46013359B7A58B --csu 00000000 --proprietary-data 1234567890ABCDEF",
     0, "4962B76C\n", ""},
    {"emv refused", "emv master-key --imk 0123456789ABCDEF --pan 1234567890123456 --psn 00", 1, "",
     "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key. It "
     "has 8 bytes.\n"},
    {"arpc refused",
     "emv arpc --session-key 15D051F96EF9A8AC7E2DBF607E771C9B --arqc 29CCA15AE665FA2E", 1, "",
     "The authorisation response code must be 2 bytes (4 hex digits). It is empty.\n"},
    // The card's ARQC beside the computed one: the verdict is the answer; a mismatch is the
    // page's message.
    {"verify-arqc match",
     "emv verify-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--option b --atc 001C --card-arqc 8CAD6F2489C640B1 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "match\n", ""},
    {"verify-arqc no match",
     "emv verify-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--atc 001C --card-arqc 8CAD6F2489C640B1 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     1, "", "The ARQC does not match: computed 36BA64FD5FE6C4D2, the card's 8CAD6F2489C640B1.\n"},
    {"verify-arqc without the card's ARQC",
     "emv verify-arqc --session-key 3E736BF8D37664348A04E3ABE00DEFC1 --data 00", 1, "",
     "The card's ARQC is empty; type the ARQC the card sent (9F26) to compare with.\n"},
    {"find-arqc one match",
     "emv find-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 000000000000000005 --psn 23 "
     "--atc 001C --un 52BF4585 --card-arqc 8CAD6F2489C640B1 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "b common 2\n", ""},
    {"find-arqc two matches",
     "emv find-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
     "--atc 001C --card-arqc 7A788EA6B8A3E733 --data "
     "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800",
     0, "a common 2\nb common 2\n", ""},
    {"find-arqc no match",
     "emv find-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
     "--atc 001C --un ABCDEF12 --card-arqc 7A788EA6B8A3E734 --data 00",
     1, "",
     "None of the 8 combinations (option a, b; session key common, mastercard; padding 1, 2) gives "
     "the card's ARQC.\n"},
    {"cvn visa18",
     "emv cvn --cvn visa18 --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
     "--tlv '9F0206000000004000 9F0306000000000000 9F1A020124 95058000048000 5F2A020124 "
     "9A03191105 9C0101 9F370452BF4585 82021800 9F3602001C 9F100706011203A0B800'",
     0, "7A788EA6B8A3E733\n", ""},
    {"cvn mastercard17 with the card's matching ARQC",
     "emv cvn --cvn mastercard17 --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 "
     "--psn 00 --tlv '9F2608EAE8A620A75648D8 9F0206000000009999 9F0306000000000000 9F1A020124 "
     "95058000000000 5F2A020124 9A03209906 9C0100 9F3704ABCDEF12 82021800 9F3602001C "
     "9F10120111A00003220000000000000000000322FF'",
     0, "EAE8A620A75648D8\n", ""},
    {"cvn interac133 with another ARQC",
     "emv cvn --cvn interac133 --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 "
     "--psn 00 --tlv '9F0206000000009999 9F0306000000000000 9F1A020124 95058000000000 5F2A020124 "
     "9A03209906 9C0100 9F3704ABCDEF12 82021800 9F3602001C "
     "9F10161501850440B100000000B00000000000000000000000 9F260818932FECA2D84327'",
     1, "",
     "The ARQC of CVN 133 does not match: computed 18932FECA2D84326, the card's "
     "18932FECA2D84327.\n"},
    {"cvn without the unpredictable number",
     "emv cvn --cvn visa18 --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
     "--tlv '9F0206000000004000 9F0306000000000000 9F1A020124 95058000048000 5F2A020124 "
     "9A03191105 9C0101 82021800 9F3602001C 9F100706011203A0B800'",
     1, "", "The data has no 9F37 (Unpredictable Number); CVN 18 needs it.\n"},
    {"tlv decode", "tlv decode --data '9F2701 80 9F36 02 001C'", 0,
     "9F27 (1) 80  Cryptogram Information Data\n"
     "9F36 (2) 001C  Application Transaction Counter (ATC)\n",
     ""},
    {"tlv 83 form", "tlv decode --data 9C83000001FF", 0, "9C (1) FF  Transaction Type\n", ""},
    {"tlv refused", "tlv decode --data 9C050102", 1, "",
     "The value of 9C at offset 2 is cut short: its length is 5, but the data ends at offset 4.\n"},
    {"tlv text element", "tlv decode --data 500B5649534120435245444954", 0,
     "50 (11) 5649534120435245444954  Application Label \"VISA CREDIT\"\n", ""},
    {"tlv empty", "tlv decode --data ''", 1, "",
     "The data is empty; type the BER-TLV data in hex.\n"},
    {"tlv padding only", "tlv decode --data 0000FF", 1, "",
     "The data is padding only (00 and FF bytes): it holds no data object.\n"},
    {"tlv cut short", "tlv decode --data '9A03261217 9F3601'", 1, "",
     "The value of 9F36 at offset 8 is cut short: its length is 1, but the data ends at offset "
     "8. What comes before it is decoded.\n"},
    {"tlv dol", "tlv dol --data '9F0206 9F3704 DF0102'", 0,
     "9F02 (6)  Amount, Authorised (Numeric)\n9F37 (4)  Unpredictable Number\nDF01 (2)\n", ""},
    {"tlv dol empty", "tlv dol --data ''", 1, "",
     "The data is empty; type the data object list (tags and lengths) in hex.\n"},
};

class CliEmvTlv : public ::testing::TestWithParam<CliCase> {};

// Each row of kCases holds a name, the arguments, an exit code and two expected texts; the rows
// that succeed put the answer in the first text with the second empty, and the refusals leave the
// first empty and put the message, ending in a newline, in the second.
TEST_P(CliEmvTlv, AnswerAndExitCode) {
  ExpectCliCase(GetParam());
}

// ValuesIn makes one test per row, and the fourth argument names each one; gtest refuses duplicate
// generated names, so each row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, CliEmvTlv, ::testing::ValuesIn(kCases), CliCaseName);

// Usage errors: no button, an unknown button, a choice value the list does not have.
TEST(CliEmv, UsageErrorsExitTwo) {
  // Each string is a usage error rather than a refused value: no button after "emv", an unknown
  // button "verify", "c" for --option, "visa17" for --cvn, and an unknown flag "--nope".
  for (const char* arguments : {"emv --imk 00", "emv verify --imk 00", "emv master-key --option c",
                                "emv cvn --cvn visa17", "tlv decode --nope 1"}) {
    // All five runs share one test, so the trace labels any failure with the arguments that caused
    // it.
    SCOPED_TRACE(arguments);
    const CliResult r = RunCli(arguments);
    // Exit 2 sets usage errors apart from the refusals of a value, which exit 1 in the table
    // above.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    // Only that stderr has some text is checked; its wording is not pinned.
    EXPECT_FALSE(r.err.empty());
  }
}

// Every field by its contract name, the steps of the chain among them, and the choices.
TEST(CliEmv, ArqcJsonShowsEveryStep) {
  // The PAN has 16 digits while option b is asked for, and the Mastercard session key needs the UN
  // ABCDEF12.
  const CliResult r = RunCli(
      "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
      "--option b --method mastercard --atc 001C --un ABCDEF12 --data "
      "00000000999900000000000001248000000000012420990600ABCDEF121800001CA00003220000 --json");
  // Stops here because parsing an empty stdout would throw; the stream shows stderr when it fails.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // at() throws on a missing key, so each check below also proves the field is written.
  const nlohmann::json fields = j.at("fields");
  // Option b was chosen, but with 16 PAN digits the derivation falls back to A and says why; the
  // choice itself still reads "b" in the choices checked below.
  EXPECT_EQ(fields.at("option-used"), "A: option B is for PANs over 16 digits, this one has 16");
  // The same ICC master key the "session key common" and "session key mastercard" rows start from.
  EXPECT_EQ(fields.at("icc-master-key"), "15D051F96EF9A8AC7E2DBF607E771C9B");
  // 8 bytes: the ATC 001C, then 0000, then the UN ABCDEF12.
  EXPECT_EQ(fields.at("diversification-data"), "001C0000ABCDEF12");
  // Equals the answer of the "session key mastercard" row, so the chain gives the same key as the
  // session-key button.
  EXPECT_EQ(fields.at("session-key"), "5D8F37BCD9E5DA68048CDFA2EA255D9E");
  // The data is 39 bytes (78 hex digits); padding 2 appends 80, and 39 + 1 = 40 is already a
  // multiple of 8, so no zero bytes follow.
  EXPECT_EQ(fields.at("padded-data"),
            "00000000999900000000000001248000000000012420990600ABCDEF121800001CA00003220000"
            "80");
  EXPECT_EQ(fields.at("arqc"), "24CCF3DEE3158C70");
  // The arqc button computes no ARPC, yet the field is still written, as an empty string.
  EXPECT_EQ(fields.at("arpc"), "");
  // The inputs are echoed even when not typed (arc, csu, diversification, proprietary-data); only
  // their presence is checked.
  for (const char* input : {"imk", "pan", "psn", "atc", "un", "diversification", "arc", "csu",
                            "data", "proprietary-data"})
    EXPECT_TRUE(fields.contains(input)) << input;
  // Whole-object equality: option and method are as typed, while padding 2, arpc-method 1 and cvn
  // visa18 are the values reported for choices not typed, and no other choice key may appear.
  EXPECT_EQ(j.at("choices"), (nlohmann::json{{"option", "b"},
                                             {"method", "mastercard"},
                                             {"padding", "2"},
                                             {"arpc-method", "1"},
                                             {"cvn", "visa18"}}));
  // null on success; a refusal gives an object with a "text" member instead.
  EXPECT_EQ(j.at("message"), nullptr);
}

// The ATC "001" has an odd number of hex digits, so the run is refused before anything is
// computed.
TEST(CliEmv, RefusalJsonLeavesNoResult) {
  const CliResult r = RunCli(
      "emv arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 --atc "
      "001 --data 00 --json");
  // Under --json a refusal still writes its JSON to stdout, unlike the plain runs, which leave
  // stdout empty.
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // The list spans outputs of several buttons (verdict, tried, matches, iad), and every one of
  // them is an empty string after a refusal, not absent.
  for (const char* written :
       {"option-used", "diversification-data", "icc-master-key", "session-key", "cryptogram-data",
        "padded-data", "arqc", "arpc", "verdict", "tried", "matches", "iad"})
    EXPECT_EQ(j.at("fields").at(written), "") << written;
  // The JSON text has no trailing newline and names the field ("ATC") at its start.
  EXPECT_EQ(j.at("message").at("text"), "ATC has 3 hex digits; whole bytes need an even number.");
}

// A mismatch: the verdict and every step written beside the card's ARQC, and the message.
TEST(CliEmv, VerifyArqcMismatchJsonKeepsTheComputedValues) {
  // Starts from the ICC master key with no issuer master key; the card's ARQC differs from the
  // computed 8CAD6F2489C640B1 only in its last digit.
  const CliResult r = RunCli(
      "emv verify-arqc --icc-master-key 2693DF800D95DC5BB487B2879E692F43 --atc 001C --card-arqc "
      "8CAD6F2489C640B2 --json --data "
      "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800");
  // A mismatch exits 1 like a refusal, but unlike a refusal the computed fields below are kept.
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  const nlohmann::json fields = j.at("fields");
  EXPECT_EQ(fields.at("verdict"), "no match");
  EXPECT_EQ(fields.at("arqc"), "8CAD6F2489C640B1");
  EXPECT_EQ(fields.at("card-arqc"), "8CAD6F2489C640B2");
  // The session key this master key gives with ATC 001C, the same one the table row with an
  // explicit session key uses.
  EXPECT_EQ(fields.at("session-key"), "512CE0EC80A45DAB49D5B59492E59BD9");
  EXPECT_EQ(fields.at("icc-master-key"), "2693DF800D95DC5BB487B2879E692F43");
  EXPECT_EQ(j.at("message").at("text"),
            "The ARQC does not match: computed 8CAD6F2489C640B1, the card's 8CAD6F2489C640B2.");
}

// No match: matches empty, tried still written.
TEST(CliEmv, FindArqcNoMatchJsonSaysHowManyWereTried) {
  // No --un is given, which limits the combinations tried.
  const CliResult r = RunCli(
      "emv find-arqc --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn 00 "
      "--atc 001C --card-arqc 0000000000000000 --data 00 --json");
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // No match leaves matches as an empty string rather than removing it.
  EXPECT_EQ(j.at("fields").at("matches"), "");
  // Written as a string: 2 options × 1 session key method × 2 paddings = 4, against 8 in the table
  // row where --un lets the Mastercard method be tried too.
  EXPECT_EQ(j.at("fields").at("tried"), "4");
  EXPECT_EQ(j.at("message").at("text"),
            "None of the 4 combinations (option a, b; session key common; padding 1, 2) gives the "
            "card's ARQC; with the unpredictable number typed, the Mastercard session key is tried "
            "too.");
}

// Every value the cryptogram version writes, by its contract name.
TEST(CliEmv, CvnJsonShowsTheDataTheKeysAndTheIad) {
  // The TLV holds the IAD 9F10 (06 010A 03A06010) and the card's ARQC 9F26 29CCA15AE665FA2E.
  const CliResult r = RunCli(
      "emv cvn --cvn visa10 --imk 0123456789ABCDEFFEDCBA9876543210 --pan 1234567890123456 --psn "
      "00 --json --tlv '9F0206000000004000 9F0306000000000000 9F1A020124 95058000048000 "
      "5F2A020124 9A03191105 9C0101 9F370452BF4585 82021800 9F3602001C "
      "9F100706010A03A06010 9F260829CCA15AE665FA2E'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  const nlohmann::json fields = j.at("fields");
  // The values of 9F02, 9F03, 9F1A, 95, 5F2A, 9A, 9C, 9F37, 82 and 9F36 in that order, then the
  // card verification results 03A06010 taken from the IAD.
  EXPECT_EQ(fields.at("cryptogram-data"),
            "0000000040000000000000000124800004800001241911050152BF45851800001C03A06010");
  // Equals the 9F26 value in the TLV, which is why the verdict reads match.
  EXPECT_EQ(fields.at("arqc"), "29CCA15AE665FA2E");
  // Visa CVN 10 computes under the ICC master key.
  EXPECT_EQ(fields.at("session-key"), "15D051F96EF9A8AC7E2DBF607E771C9B");
  EXPECT_EQ(fields.at("icc-master-key"), "15D051F96EF9A8AC7E2DBF607E771C9B");
  EXPECT_EQ(fields.at("verdict"), "match");
  // The IAD's bytes split in order (length 06, index 01, version 0A, four result bytes), with each
  // meaning of the result bytes on its own indented line.
  EXPECT_EQ(fields.at("iad"),
            "Length 06\n"
            "Derivation key index 01\n"
            "Cryptogram version 0A\n"
            "Card verification results 03A06010\n"
            "  Second GENERATE AC not requested\n"
            "  ARQC returned in first GENERATE AC\n"
            "  PIN try limit exceeded\n"
            "  Exceeded velocity checking counters\n"
            "  Issuer script commands processed on last transaction 1");
  EXPECT_EQ(j.at("choices").at("cvn"), "visa10");
  EXPECT_EQ(j.at("message"), nullptr);
}

TEST(CliTlv, DecodeJsonAndStandardInput) {
  // "-" reads the data from stdin, here across two lines with spaces; 70 is a template of 3 bytes
  // that holds 9A 01 24.
  const CliResult r = RunCli("tlv decode --data - --json", "70 03\n9A 01 24\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // A template's line shows its length but no value bytes, and what it holds is indented two
  // spaces beneath it.
  EXPECT_EQ(j.at("fields").at("decoded"),
            "70 (3)  READ RECORD Response Message Template\n  9A (1) 24  Transaction Date");
  EXPECT_TRUE(j.at("fields").contains("data"));
}

// Cut short: exit 1 with the message, and `decoded` still holding what came before the break, a
// template the break falls inside with what was decoded inside it.
TEST(CliTlv, CutShortKeepsTheDecodingBeforeTheBreak) {
  // 9C0100 fills offsets 0 to 2, 70 07 starts at 3, and its value runs from 5 to 12; inside it
  // 9A03261217 takes 5 to 9 and 5F2A takes 10 and 11, so the length byte of 5F2A would have to sit
  // at 12, where the template ends.
  const CliResult r = RunCli("tlv decode --json --data '9C0100 70 07 9A03261217 5F2A'");
  // The streamed stderr helps if the exit differs; the message itself is read from the JSON.
  ASSERT_EQ(r.exit_code, 1) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // Both 9C and the 9A inside the unfinished template are kept, and the template's line shows its
  // declared length 7.
  EXPECT_EQ(j.at("fields").at("decoded"),
            "9C (1) 00  Transaction Type\n70 (7)  READ RECORD Response Message Template\n"
            "  9A (3) 261217  Transaction Date");
  EXPECT_EQ(j.at("message").at("text"),
            "The length of 5F2A at offset 12 is missing: the value of 70 (at offset 3) ends at "
            "offset 12. What comes before it is decoded.");
}

TEST(CliEmvTlvBatch, OneAnswerALine) {
  // The second request's 9C01 declares one value byte, but the data ends at offset 2.
  const std::string input =
      R"({"page": "emv", "button": "session-key", "fields": {"icc-master-key": )"
      R"("154F349D8585CB7F6B0798E9839B10C1", "atc": "001C", "un": "ABCDEF12"}, )"
      R"("choices": {"method": "mastercard"}})"
      "\n"
      R"({"page": "tlv", "button": "decode", "fields": {"data": "9C01"}})"
      "\n";
  // The process exits 1 here while the first answer's own exit is 0 and the second's is 1.
  const CliResult r = RunCli("batch", input);
  EXPECT_EQ(r.exit_code, 1);
  // One answer a line, in the order of the requests, so the first newline separates the two.
  const size_t newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos) << r.out;
  const nlohmann::json first = nlohmann::json::parse(r.out.substr(0, newline));
  // The substring keeps the final newline, which nlohmann's parser accepts as trailing whitespace.
  const nlohmann::json second = nlohmann::json::parse(r.out.substr(newline + 1));
  // The same session key and diversification data as in the arqc JSON test, now given through the
  // batch's fields and choices.
  EXPECT_EQ(first.at("fields").at("session-key"), "5D8F37BCD9E5DA68048CDFA2EA255D9E");
  EXPECT_EQ(first.at("fields").at("diversification-data"), "001C0000ABCDEF12");
  EXPECT_EQ(first.at("choices").at("method"), "mastercard");
  EXPECT_EQ(first.at("exit"), 0);
  // Nothing comes before the break, so decoded is empty and the message, unlike the one for
  // '9C0100 70 07 9A03261217 5F2A', does not say that anything before it was decoded.
  EXPECT_EQ(second.at("fields").at("decoded"), "");
  EXPECT_EQ(second.at("message").at("text"),
            "The value of 9C at offset 2 is cut short: its length is 1, but the data ends at "
            "offset 2.");
  // Each answer carries its own exit code.
  EXPECT_EQ(second.at("exit"), 1);
}

}  // namespace
}  // namespace tobri
