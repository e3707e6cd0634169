// Mastercard CVC3 in the order the card works it out: the ICC key, the track template, IVCVC3
// (at personalisation), then the CVC3 of one transaction from IVCVC3, UN and ATC.
#include "payments/cvc3.h"

#include <algorithm>
#include <utility>

#include "ciphers/mac.h"
#include "ciphers/triple_des.h"
#include "payments/emv_keys.h"
#include "payments/refusal_words.h"

namespace tobri {
namespace {

constexpr size_t IvCvc3InputBytes = EmvBlockBytes;  // IVCVC3 || UN || ATC

// Fields other than fault and given stay zero, so each message reads only what its fault fills in.
Cvc3Refusal Refuse(Cvc3Fault fault, size_t given = 0) {
  Cvc3Refusal refusal;
  refusal.fault = fault;
  refusal.given = given;
  return refusal;
}

// index is zero-based. The refusal reports it from 1 and keeps the byte as unsigned char.
Cvc3Refusal RefuseCharacter(Cvc3Fault fault, size_t index, char c) {
  Cvc3Refusal refusal = Refuse(fault);
  refusal.position = index + 1;
  refusal.value = static_cast<unsigned char>(c);
  return refusal;
}

Cvc3Refusal Track1Template(std::string_view data, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < data.size(); ++i) {
    // With a signed char, bytes above 0x7F are negative and fall below 0x20; with an unsigned char
    // they exceed 0x7E. Either way they are refused, and out is left untouched.
    if (data[i] < 0x20 || data[i] > 0x7E)
      return RefuseCharacter(Cvc3Fault::kTrack1Character, i, data[i]);
  }
  out.assign(data.begin(), data.end());
  return {};
}

// A track 2 character's nibble: digits, D (= read as D), and F only as the last character.
int Track2Nibble(char c, bool last) {
  // Lowercase d and f are accepted too. An F anywhere but the last character returns -1 and is
  // refused.
  if (c >= '0' && c <= '9') return c - '0';
  if (c == 'D' || c == 'd' || c == '=') return 0xD;
  if (last && (c == 'F' || c == 'f')) return 0xF;
  return -1;
}

Cvc3Refusal Track2Template(std::string_view data, std::vector<uint8_t>& out) {
  std::vector<uint8_t> nibbles;
  size_t separators = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    // Every character is checked before the separators are counted, so a stray letter is reported
    // ahead of a wrong separator count.
    const int nibble = Track2Nibble(data[i], i + 1 == data.size());
    if (nibble < 0) return RefuseCharacter(Cvc3Fault::kTrack2Character, i, data[i]);
    if (nibble == 0xD) ++separators;
    nibbles.push_back(static_cast<uint8_t>(nibble));
  }
  if (separators != 1) return Refuse(Cvc3Fault::kTrack2Separator, separators);
  // An odd count gets one F pad. For example, "1234D25" is 7 nibbles, padded to 8, giving bytes 12
  // 34 D2 5F. A typed final F on an even count adds none.
  if (nibbles.size() % 2 != 0) nibbles.push_back(0xF);
  out.resize(nibbles.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
  }
  return {};
}

Cvc3Refusal IccKey(const Cvc3Input& input, SecretBytes& key) {
  // A typed key takes precedence, and imk, pan and psn are then ignored, even if they would be
  // refused.
  if (!input.icc_key.empty()) {
    if (input.icc_key.size() != EmvKeyBytes) {
      return Refuse(Cvc3Fault::kIccKeyLength, input.icc_key.size());
    }
    key.assign(input.icc_key);
    return {};
  }
  // Derivation uses option A only. Its EmvProblem is carried in the refusal for DescribeEmvProblem
  // to word.
  MasterKeyDerivation d = DeriveIccMasterKey(input.imk, input.pan, input.psn, MasterKeyOption::kA);
  if (d.problem != EmvProblem::kNone) {
    Cvc3Refusal refusal = Refuse(Cvc3Fault::kMasterKey);
    refusal.problem = d.problem;
    return refusal;
  }
  key.assign(d.master_key.begin(), d.master_key.end());
  return {};
}

}  // namespace

Cvc3Refusal Cvc3TrackTemplate(int track, std::string_view track_data,
                              std::vector<uint8_t>& track_template) {
  // The track number is checked before the data, so track 3 with empty data is refused as kTrack.
  if (track != 1 && track != 2) return Refuse(Cvc3Fault::kTrack, static_cast<size_t>(track));
  if (track_data.empty()) return Refuse(Cvc3Fault::kTrackEmpty);
  return track == 1 ? Track1Template(track_data, track_template)
                    : Track2Template(track_data, track_template);
}

Cvc3Refusal ComputeCvc3(const Cvc3Input& input, Cvc3Result& result) {
  // Checks run in the order ATC, UN, track, then key. r is built locally and moved into result
  // only after all of them pass, so a refusal leaves result as it was.
  if (input.atc.size() != EmvAtcBytes) return Refuse(Cvc3Fault::kAtcLength, input.atc.size());
  if (input.un.size() != EmvUnpredictableNumberBytes) {
    return Refuse(Cvc3Fault::kUnLength, input.un.size());
  }
  Cvc3Result r;
  if (auto refusal = Cvc3TrackTemplate(input.track, input.track_data, r.track_template)) {
    return refusal;
  }
  if (auto refusal = IccKey(input, r.icc_key)) return refusal;

  uint8_t mac[RetailMacBytes];
  RetailMac(r.icc_key.data(), Padding::kIso9797Method2, r.track_template.data(),
            r.track_template.size(), mac);
  // IVCVC3 is the last Cvc3Bytes of the MAC, keyed with the typed or derived ICC key.
  r.ivcvc3.assign(mac + RetailMacBytes - Cvc3Bytes, mac + RetailMacBytes);

  // The block holds IVCVC3 in bytes 0 to 1, the UN in bytes 2 to 5 and the ATC in bytes 6 to 7,
  // filled in that order by the three copies.
  uint8_t block[IvCvc3InputBytes];
  std::copy(r.ivcvc3.begin(), r.ivcvc3.end(), block);
  std::copy(input.un.begin(), input.un.end(), block + Cvc3Bytes);
  std::copy(input.atc.begin(), input.atc.end(), block + Cvc3Bytes + EmvUnpredictableNumberBytes);
  TripleDesSchedule schedule;
  TripleDesPrepareKey(r.icc_key.data(), r.icc_key.size(), schedule);
  TripleDesEncryptBlocks(schedule, block, block, 1);
  // The key schedule is wiped once its single block is enciphered.
  WipeBytes(&schedule, sizeof schedule);
  r.cvc3_binary.assign(block + IvCvc3InputBytes - Cvc3Bytes, block + IvCvc3InputBytes);

  // The two bytes are read big-endian: 01 2C gives 300, padded to "00300". The largest, FF FF, is
  // 65535, five digits, so the pad count never goes below zero.
  const unsigned value = static_cast<unsigned>(r.cvc3_binary[0]) << 8 | r.cvc3_binary[1];
  r.cvc3 = std::to_string(value);
  r.cvc3.insert(0, Cvc3Digits - r.cvc3.size(), '0');
  result = std::move(r);
  return {};
}

std::string DescribeCvc3Refusal(const Cvc3Refusal& r) {
  switch (r.fault) {
    case Cvc3Fault::kNone:
      return {};
    case Cvc3Fault::kIccKeyLength:
      return "The ICC key must be 16 bytes (32 hex digits): a double-length triple-DES key; " +
             CountGiven(r.given) + ".";
    case Cvc3Fault::kMasterKey:
      // The wording comes from the EMV problem the derivation reported, not from this switch.
      return DescribeEmvProblem(r.problem);
    case Cvc3Fault::kTrack:
      return "The track is 1 or 2.";
    case Cvc3Fault::kTrackEmpty:
      return "The track data is empty: type the track as personalised, without sentinels.";
    case Cvc3Fault::kTrack1Character:
      return "Character " + std::to_string(r.position) + " of the track 1 data is " +
             CharacterAsTyped(r.value) + "; track 1 holds printable ASCII characters only.";
    case Cvc3Fault::kTrack2Character:
      // position counts from 1, as RefuseCharacter stored it, and value is shown as the character
      // was typed.
      return "Character " + std::to_string(r.position) + " of the track 2 data is " +
             CharacterAsTyped(r.value) +
             "; track 2 holds digits, one separator D (or =) and a final pad F.";
    case Cvc3Fault::kTrack2Separator:
      return "Track 2 data has one separator D (or =) between the PAN and the expiry date; " +
             std::to_string(r.given) + (r.given == 1 ? " was" : " were") + " found.";
    case Cvc3Fault::kAtcLength:
      return "The ATC must be 2 bytes (4 hex digits); " + CountGiven(r.given) + ".";
    case Cvc3Fault::kUnLength:
      return "The unpredictable number must be 4 bytes (8 hex digits); " + CountGiven(r.given) +
             ".";
  }
  return {};
}

}  // namespace tobri
