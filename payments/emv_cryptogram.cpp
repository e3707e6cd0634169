// Application cryptograms and ARPCs (EMV Book 2 sections 8.1, 8.2 and Annex A1.2), over the retail
// MAC and triple DES of ciphers/.
#include "payments/emv_cryptogram.h"

#include <algorithm>

#include "ciphers/bytes.h"
#include "ciphers/mac.h"
#include "ciphers/triple_des.h"

namespace tobri {

namespace {

// Copies the data and grows it by PaddingLength to whole EmvBlockBytes blocks, then WritePadding
// fills the added bytes. With 8-byte blocks, 13 bytes under method 2 gain 80 00 00 and become 16.
std::vector<uint8_t> Padded(Padding padding, std::span<const uint8_t> data) {
  std::vector<uint8_t> padded(data.begin(), data.end());
  padded.resize(data.size() + PaddingLength(padding, data.size(), EmvBlockBytes));
  WritePadding(padding, padded.data(), data.size(), EmvBlockBytes);
  return padded;
}

// The padded bytes are what the MAC runs over; RetailMac pads the same way itself.
void RetailMacOf(std::span<const uint8_t> key, Padding padding, std::span<const uint8_t> data,
                 uint8_t mac[RetailMacBytes]) {
  RetailMac(key.data(), padding, data.data(), data.size(), mac);
}

}  // namespace

// Only the first problem found is reported: the key length is checked before the padding.
// padded_data is computed separately, to show the data, while the MAC itself runs over the
// unpadded data.
CryptogramComputation ComputeApplicationCryptogram(std::span<const uint8_t> session_key,
                                                   Padding padding, std::span<const uint8_t> data) {
  CryptogramComputation c;
  if (session_key.size() != EmvKeyBytes) {
    c.problem = EmvProblem::kSessionKeyLength;
  } else if (!IsMacPadding(padding)) {
    c.problem = EmvProblem::kPaddingNotMac;
  } else {
    c.padded_data = Padded(padding, data);
    RetailMacOf(session_key, padding, data, c.cryptogram.data());
  }
  return c;
}

namespace {

// Both ARPC methods share these checks, in this order, so a wrong key length hides a wrong ARQC
// length.
EmvProblem CheckArpcKeyAndArqc(std::span<const uint8_t> key, std::span<const uint8_t> arqc) {
  if (key.size() != EmvKeyBytes) return EmvProblem::kSessionKeyLength;
  if (arqc.size() != EmvBlockBytes) return EmvProblem::kArqcLength;
  return EmvProblem::kNone;
}

}  // namespace

// The ARC length is checked only after the key and ARQC pass. The 8-byte ARQC is copied, and only
// its first EmvArcBytes bytes are xored with the ARC, which gives ARQC XOR (ARC || 00 .. 00). That
// block is enciphered once under the whole key.
ArpcComputation ComputeArpcMethod1(std::span<const uint8_t> key, std::span<const uint8_t> arqc,
                                   std::span<const uint8_t> arc) {
  ArpcComputation a;
  a.problem = CheckArpcKeyAndArqc(key, arqc);
  if (a.problem == EmvProblem::kNone && arc.size() != EmvArcBytes)
    a.problem = EmvProblem::kArcLength;
  if (a.problem != EmvProblem::kNone) return a;
  a.input.assign(arqc.begin(), arqc.end());
  XorBytes(a.input.data(), arc.data(), a.input.data(), EmvArcBytes);
  a.arpc.resize(EmvBlockBytes);
  TripleDesSchedule schedule;
  TripleDesPrepareKey(key.data(), key.size(), schedule);
  TripleDesEncryptBlocks(schedule, a.input.data(), a.arpc.data(), 1);
  return a;
}

// The checks run in order: key, ARQC, CSU, then the length of the proprietary data, which may be
// empty. With no proprietary data, 8 + 4 = 12 bytes pad to 16. With 8 bytes of it, 20 bytes pad to
// 24.
ArpcComputation ComputeArpcMethod2(std::span<const uint8_t> key, std::span<const uint8_t> arqc,
                                   std::span<const uint8_t> csu,
                                   std::span<const uint8_t> proprietary_data) {
  ArpcComputation a;
  a.problem = CheckArpcKeyAndArqc(key, arqc);
  if (a.problem == EmvProblem::kNone && csu.size() != EmvCsuBytes)
    a.problem = EmvProblem::kCsuLength;
  if (a.problem == EmvProblem::kNone && proprietary_data.size() > EmvMaxProprietaryDataBytes)
    a.problem = EmvProblem::kProprietaryDataTooLong;
  if (a.problem != EmvProblem::kNone) return a;
  std::vector<uint8_t> data(arqc.begin(), arqc.end());
  data.insert(data.end(), csu.begin(), csu.end());
  data.insert(data.end(), proprietary_data.begin(), proprietary_data.end());
  a.input = Padded(Padding::kIso9797Method2, data);
  uint8_t mac[RetailMacBytes];
  RetailMacOf(key, Padding::kIso9797Method2, data, mac);
  // Only the leftmost EmvArpcMethod2Bytes of the 8-byte MAC are kept.
  a.arpc.assign(mac, mac + EmvArpcMethod2Bytes);
  return a;
}

}  // namespace tobri
