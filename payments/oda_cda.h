// The GENERATE AC response as combined DDA/AC generation (CDA) reads it, EMV Book 2 section
// 6.6.2: its data objects (with or without the 77 template around them), the Cryptogram
// Information Data (9F27) and the Signed Dynamic Application Data (9F4B) among them, and the
// transaction data hash input: the PDOL data, the CDOL data and every object of the response but
// 9F4B, each as the card encoded it, in the card's order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tobri {

struct CdaResponse {
  std::string problem;            // one sentence when the response cannot be used; empty otherwise
  std::span<const uint8_t> cid;   // 9F27's value, within the caller's response
  std::span<const uint8_t> sdad;  // 9F4B's value; empty when there is none
  bool has_sdad = false;
  // The objects other than 9F4B, each's tag, length and value as they stand, in order.
  std::vector<uint8_t> objects_without_sdad;
};

// Refused ("problem" set, nothing else filled): not whole BER-TLV objects, or no 9F27 among them.
// A response that is one 77 object is read inside it. Where a tag occurs twice the first counts.
CdaResponse ParseCdaResponse(std::span<const uint8_t> response);

// PDOL data || CDOL data || response.objects_without_sdad.
std::vector<uint8_t> CdaTransactionDataHashInput(std::span<const uint8_t> pdol_data,
                                                 std::span<const uint8_t> cdol_data,
                                                 const CdaResponse& response);

}  // namespace tobri
