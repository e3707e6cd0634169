// The header tables as X9.143 prints them: one row per value, in the order of the tables, the
// value as it stands in the header then its meaning.
#include "payments/key_block_tables.h"

#include <span>

namespace tobri {

namespace {

// A row of a table keyed by one header character, as the version, algorithm, mode of use,
// exportability and key context tables are; the character is compared exactly, so a lookup is
// case-sensitive and 'a' finds no row.
struct CharName {
  char value;
  // Every name is a string literal, so the views the lookups return stay valid for the whole run
  // of the program.
  std::string_view name;
};

// A row keyed by two characters, as the key usage and optional block tables are; the whole view is
// compared, so "P", "P00" or "p0" matches no row.
struct PairName {
  std::string_view value;
  std::string_view name;
};

// clang-format off
// Key block version ID (byte 0).
constexpr CharName kVersions[] = {
  {'A', "key variant binding (TR-31:2005, deprecated)"},
  {'B', "TDEA key derivation binding"},
  {'C', "TDEA key variant binding"},
  {'D', "AES key derivation binding"},
  {'E', "ISO 20038 AES key derivation binding"},
};

// Key usage (bytes 5-6).
constexpr PairName kKeyUsages[] = {
  {"B0", "BDK base derivation key"},
  {"B1", "initial DUKPT key"},
  {"B2", "base key variant key"},
  {"B3", "key derivation key (non-X9.24)"},
  {"C0", "CVK card verification key"},
  {"D0", "symmetric key for data encryption"},
  {"D1", "asymmetric key for data encryption"},
  {"D2", "data encryption key for decimalization table"},
  {"D3", "data encryption key for sensitive data"},
  {"E0", "EMV/chip issuer master key: application cryptograms"},
  {"E1", "EMV/chip issuer master key: secure messaging for confidentiality"},
  {"E2", "EMV/chip issuer master key: secure messaging for integrity"},
  {"E3", "EMV/chip issuer master key: data authentication code"},
  {"E4", "EMV/chip issuer master key: dynamic numbers"},
  {"E5", "EMV/chip issuer master key: card personalization"},
  {"E6", "EMV/chip issuer master key: other"},
  {"E7", "EMV/chip asymmetric key pair for EMV/chip issuer"},
  {"I0", "initialization vector"},
  {"K0", "key encryption or wrapping key"},
  {"K1", "TR-31 key block protection key"},
  {"K2", "TR-34 asymmetric key"},
  {"K3", "asymmetric key for key agreement or key wrapping"},
  {"K4", "ISO 20038 key block protection key"},
  {"M0", "ISO 16609 MAC algorithm 1 (TDEA)"},
  {"M1", "ISO 9797-1 MAC algorithm 1"},
  {"M2", "ISO 9797-1 MAC algorithm 2"},
  {"M3", "ISO 9797-1 MAC algorithm 3"},
  {"M4", "ISO 9797-1 MAC algorithm 4"},
  {"M5", "ISO 9797-1:1999 MAC algorithm 5"},
  {"M6", "ISO 9797-1:2011 MAC algorithm 5 (CMAC)"},
  {"M7", "HMAC"},
  {"M8", "ISO 9797-1:2011 MAC algorithm 6"},
  {"P0", "PIN encryption key"},
  {"P1", "PIN generation key"},
  {"S0", "asymmetric key pair for digital signature"},
  {"S1", "asymmetric key pair, CA key"},
  {"S2", "asymmetric key pair, non-X9.24 key"},
  {"V0", "PIN verification key, other algorithm"},
  {"V1", "PIN verification key, IBM 3624"},
  {"V2", "PIN verification key, VISA PVV"},
  {"V3", "PIN verification key, X9.132 algorithm 1"},
  {"V4", "PIN verification key, X9.132 algorithm 2"},
  {"V5", "PIN verification key, X9.132 algorithm 3"},
};

// Algorithm (byte 7).
constexpr CharName kAlgorithms[] = {
  {'A', "AES"},
  {'D', "DEA"},
  {'E', "elliptic curve"},
  {'H', "HMAC"},
  {'R', "RSA"},
  {'S', "DSA"},
  {'T', "triple DEA (TDEA)"},
};

// Mode of use (byte 8).
constexpr CharName kModesOfUse[] = {
  {'B', "both encrypt and decrypt, wrap and unwrap"},
  {'C', "both generate and verify"},
  {'D', "decrypt or unwrap only"},
  {'E', "encrypt or wrap only"},
  {'G', "generate only"},
  {'N', "no special restrictions"},
  {'S', "signature only"},
  {'T', "both sign and decrypt"},
  {'V', "verify only"},
  {'X', "key used to derive other keys"},
  {'Y', "key used to create key variants"},
};

// Exportability (byte 11).
constexpr CharName kExportabilities[] = {
  {'E', "exportable under a trusted key"},
  {'N', "non-exportable"},
  {'S', "sensitive, exportable under an untrusted key"},
};

// Key context (byte 14; X9.143, "0" in TR-31:2018 blocks).
constexpr CharName kKeyContexts[] = {
  {'0', "determined by the wrapping key"},
  {'1', "storage context only"},
  {'2', "key exchange context only"},
};

// Optional block identifiers.
constexpr PairName kOptionalBlocks[] = {
  {"AL", "asymmetric key life"},
  {"BI", "base derivation key identifier"},
  {"CT", "public key certificate"},
  {"DA", "derivation(s) allowed"},
  {"HM", "HMAC hash algorithm"},
  {"IK", "initial key identifier (AES DUKPT)"},
  {"KC", "key check value of the wrapped key"},
  {"KP", "key check value of the KBPK"},
  {"KS", "key set identifier (TDEA DUKPT)"},
  {"KV", "key block values"},
  {"LB", "label"},
  {"PB", "padding block"},
  {"PK", "protection key check value"},
  {"TC", "time of creation"},
  {"TS", "time stamp"},
  {"WP", "wrapping pedigree"},
};
// clang-format on

std::string_view Find(std::span<const CharName> table, char value) {
  // A linear scan in table order; the tables are short, and a value that stood in two rows would
  // give the first row's name.
  for (const CharName& row : table) {
    if (row.value == value) return row.name;
  }
  // No row in any table has an empty name, so an empty result means only that the value is not in
  // the table.
  return {};
}

// The same scan for two-character values; the overloads differ by row type, and each constexpr
// array converts to the matching std::span by itself.
std::string_view Find(std::span<const PairName> table, std::string_view value) {
  for (const PairName& row : table) {
    if (row.value == value) return row.name;
  }
  return {};
}

}  // namespace

// Byte 0 of the header; a letter past 'E', or any lower-case letter, gives an empty view.
std::string_view KeyBlockVersionName(char version) {
  return Find(kVersions, version);
}

// A usage of any length is accepted, but only an exact two-character match such as "P0" gives a
// name; "P" or "P0 " gives an empty view.
std::string_view KeyUsageName(std::string_view usage) {
  return Find(kKeyUsages, usage);
}

// Numeric algorithm codes have no row, so '1' gives an empty view just as an undefined letter
// does.
std::string_view KeyAlgorithmName(char algorithm) {
  return Find(kAlgorithms, algorithm);
}

std::string_view ModeOfUseName(char mode) {
  return Find(kModesOfUse, mode);
}

std::string_view ExportabilityName(char exportability) {
  return Find(kExportabilities, exportability);
}

// Only '0', '1' and '2' give a name; any other character, a space included, gives an empty view.
std::string_view KeyContextName(char context) {
  return Find(kKeyContexts, context);
}

// Matched exactly like key usages: "KS" gives the key set identifier, while "ks" gives an empty
// view.
std::string_view OptionalBlockName(std::string_view id) {
  return Find(kOptionalBlocks, id);
}

}  // namespace tobri
