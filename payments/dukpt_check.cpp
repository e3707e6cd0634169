// The wording of each DUKPT refusal, from the numbers the refusal carries.
#include "payments/dukpt_check.h"

namespace tobri {
namespace {

// kAny and any value outside the enum fall through to plain "DUKPT", so a refusal made before a
// scheme was picked still reads as a sentence.
const char* SchemeName(DukptScheme scheme) {
  switch (scheme) {
    case DukptScheme::kTdes:
      return "TDES DUKPT";
    case DukptScheme::kAes:
      return "AES DUKPT";
    case DukptScheme::kAny:
      break;
  }
  return "DUKPT";
}

// Singular only for exactly one: Bytes(1) is "1 byte", every other count uses "bytes".
std::string Bytes(size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The key lengths each scheme takes for its BDK and initial key.
std::string KeyLengths(DukptScheme scheme) {
  // Every scheme but kAes, kAny included, is described with TDES's single 16-byte length.
  if (scheme == DukptScheme::kAes) return "16, 24 or 32 bytes (AES-128, AES-192 or AES-256)";
  return "16 bytes (a double-length TDES key)";
}

std::string KsnLengths(DukptScheme scheme) {
  switch (scheme) {
    case DukptScheme::kTdes:
      return "10 bytes";
    case DukptScheme::kAes:
      return "12 bytes";
    case DukptScheme::kAny:
      break;
  }
  // kAny names both lengths, since no scheme was picked: an 11-byte KSN refused by ReadDukptKsn
  // reads "The KSN is 11 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."
  return "10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)";
}

}  // namespace

std::string DescribeDukptCheck(const DukptCheck& check) {
  const std::string scheme = SchemeName(check.scheme);
  switch (check.fault) {
    case DukptFault::kNone:
      return "";
    case DukptFault::kBdkLength:
      return "The BDK is " + Bytes(check.given) + "; " + scheme + " takes " +
             KeyLengths(check.scheme) + ".";
    case DukptFault::kInitialKeyLength:
      return "The initial key is " + Bytes(check.given) + "; " + scheme + " takes " +
             KeyLengths(check.scheme) + ".";
    case DukptFault::kKsnLength:
      return "The KSN is " + Bytes(check.given) + "; " + scheme + " takes " +
             KsnLengths(check.scheme) + ".";
    case DukptFault::kCounterZero:
      return "The KSN's transaction counter is 0; a device's first transaction uses counter 1.";
    case DukptFault::kTooManyCounterBits:
      // The article follows the scheme name: an AES counter with 17 bits set reads "...has 17 bits
      // set; an AES DUKPT device skips every counter with more than 16."
      return "The KSN's transaction counter has " + std::to_string(check.given) + " bits set; " +
             (check.scheme == DukptScheme::kAes ? "an " : "a ") + scheme +
             " device skips every counter with more than " + std::to_string(check.limit) + ".";
    case DukptFault::kKeyTypeTooStrong:
      // given and limit are byte lengths, so times 8 gives the AES size: given 32, limit 16 reads
      // "An AES-256 working key would be stronger than the AES-128 BDK".
      return "An AES-" + std::to_string(check.given * 8) +
             " working key would be stronger than the AES-" + std::to_string(check.limit * 8) +
             " BDK it comes from; choose a key type no stronger than the BDK.";
    case DukptFault::kPinBlockLength:
      return "The PIN block is " + Bytes(check.given) + "; it must be " + Bytes(check.limit) + ".";
    case DukptFault::kDataLength:
      return "The data is " + Bytes(check.given) + "; it must be a whole, non-zero number of " +
             std::to_string(check.limit) + "-byte blocks (pad it first).";
    case DukptFault::kIvLength:
      return "The IV is " + Bytes(check.given) + "; it must be " + Bytes(check.limit) + ".";
  }
  // Reached only by a fault value outside the enum, which then reads as no refusal.
  return "";
}

}  // namespace tobri
