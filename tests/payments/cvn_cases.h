// The cryptogram versions' test data, shared by the engine's tests and the EMV page's: the issuer
// master key and PAN every case uses, the keys they give, the data elements of a Visa and a
// Mastercard transaction in TLV, and each version's expected cryptogram data and ARQC.
//
// The cases are knovichikhin/pyemv tests/test_cvn_hsm.py @cf6b82d7a1e1 (its
// MasterCardCVN16/17/20/21, VisaCVN10/18/22 and InteracCVN133 tests, which assert these ARQCs and
// the keys' check values), their data elements written here as the TLV a terminal sends. Visa CVN
// 10's 9F10 is written around the CVR the library is given (03A06010); the Mastercard ones are the
// 9F10 values its comments give, byte 2 set to each version.
#pragma once

#include <string>
#include <vector>

namespace tobri::testing {

inline constexpr char kImkHex[] = "0123456789ABCDEFFEDCBA9876543210";
inline constexpr const char* kPan = "1234567890123456";
// ICC master key of kPan, PSN 00 (option A; option B falls back to A for 16 digits).
inline constexpr const char* kIccMasterKey = "154F349D8585CB7F6B0798E9839B10C1";
inline constexpr const char* kCommonSessionKey = "436B942AD637E08564B532B0EC97CB26";  // ATC 001C
inline constexpr const char* kMastercardSessionKey =
    "5D8F37BCD9E5DA68048CDFA2EA255D9E";  // UN ABCDEF12

// The ten elements every version takes, in TLV: Visa's test transaction and Mastercard's.
inline const std::string kVisaElements =
    "9F0206000000004000"
    "9F0306000000000000"
    "9F1A020124"
    "95058000048000"
    "5F2A020124"
    "9A03191105"
    "9C0101"
    "9F370452BF4585"
    "82021800"
    "9F3602001C";
inline const std::string kMastercardElements =
    "9F0206000000009999"
    "9F0306000000000000"
    "9F1A020124"
    "95058000000000"
    "5F2A020124"
    "9A03209906"
    "9C0100"
    "9F3704ABCDEF12"
    "82021800"
    "9F3602001C";
inline const std::string kVisaData =
    "0000000040000000000000000124800004800001241911050152BF45851800001C";
inline const std::string kMastercardData =
    "00000000999900000000000001248000000000012420990600ABCDEF121800001C";

struct CvnCase {
  const char* version;
  std::string elements;
  std::string iad;
  std::string cryptogram_data;
  const char* session_key;
  const char* arqc;
};

inline std::vector<CvnCase> CvnCases() {
  return {
      {"visa10", kVisaElements, "06010A03A06010", kVisaData + "03A06010", kIccMasterKey,
       "29CCA15AE665FA2E"},
      {"visa18", kVisaElements, "06011203A0B800", kVisaData + "06011203A0B800", kCommonSessionKey,
       "7A788EA6B8A3E733"},
      {"visa22", kVisaElements, "06011203A0B800", kVisaData + "06011203A0B800", kCommonSessionKey,
       "7A788EA6B8A3E733"},
      {"mastercard16", kMastercardElements, "0110A00003220000000000000000000000FF",
       kMastercardData + "A00003220000", kMastercardSessionKey, "24CCF3DEE3158C70"},
      {"mastercard17", kMastercardElements, "0111A00003220000000000000000000322FF",
       kMastercardData + "A0000322000000000000000322FF", kMastercardSessionKey, "EAE8A620A75648D8"},
      {"mastercard20", kMastercardElements, "0114A00003220000000000000000000000FF",
       kMastercardData + "A00003220000", kCommonSessionKey, "CD29615D6452E70E"},
      {"mastercard21", kMastercardElements, "0115A00003220000000000000000000322FF",
       kMastercardData + "A0000322000000000000000322FF", kCommonSessionKey, "C30E54BE496CF5E5"},
      {"interac133", kMastercardElements, "1501850440B100000000B00000000000000000000000",
       kMastercardData + "1501850440B100000000B00000000000000000000000", kMastercardSessionKey,
       "18932FECA2D84326"},
  };
}

inline std::string Tlv(const std::string& tag, const std::string& value_hex) {
  const size_t length = value_hex.size() / 2;
  const char* digits = "0123456789ABCDEF";
  return tag + digits[length >> 4] + digits[length & 0xF] + value_hex;
}

}  // namespace tobri::testing
