/*
 * Reads a GENERATE AC response for CDA. It decodes the response as BER-TLV, steps inside a lone 77
 * template, and picks out 9F27 and 9F4B. It copies every other object's encoded bytes, in the
 * card's order, into objects_without_sdad. CdaTransactionDataHashInput then appends those bytes
 * after the PDOL and CDOL data.
 */
#include "payments/oda_cda.h"

#include <algorithm>
#include <cctype>

#include "payments/tlv.h"

namespace tobri {

namespace {

bool TagIs(std::span<const uint8_t> tag, std::initializer_list<uint8_t> bytes) {
  return std::equal(tag.begin(), tag.end(), bytes.begin(), bytes.end());
}

CdaResponse Refused(std::string problem) {
  CdaResponse refused;
  refused.problem = std::move(problem);
  return refused;
}

}  // namespace

CdaResponse ParseCdaResponse(std::span<const uint8_t> response) {
  const TlvDecoding decoding = DecodeTlv(response);
  if (decoding.problem != TlvProblem::kNone) {
    std::string reason = decoding.message;
    // The decoder's sentence is lower-cased at its first letter so that it reads as a clause after
    // the colon.
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(reason[0]));
    return Refused("The response is not whole BER-TLV objects: " + reason);
  }
  const TlvList* list = &decoding.objects;
  // The response is read inside 77 only when 77 is the sole top-level object; otherwise the
  // top-level objects are read as they stand.
  if (list->objects.size() == 1 && TagIs(list->objects[0].tag, {0x77}))
    list = &list->objects[0].children;
  CdaResponse parsed;
  bool has_cid = false;
  for (const TlvNode& node : list->objects) {
    if (TagIs(node.tag, {0x9F, 0x4B})) {
      // Only the first 9F4B is kept as the SDAD; any further 9F4B is dropped and does not go into
      // the hash input either.
      if (!parsed.has_sdad) parsed.sdad = node.value;
      parsed.has_sdad = true;
      continue;
    }
    // A second 9F27 is not taken as the CID, but unlike 9F4B its bytes still go into the hash
    // input.
    if (TagIs(node.tag, {0x9F, 0x27}) && !has_cid) {
      parsed.cid = node.value;
      has_cid = true;
    }
    // The node's offsets are taken as positions in the whole response, so this copy takes the
    // object's tag, length and value bytes exactly as the card encoded them.
    const auto first = response.begin() + static_cast<std::ptrdiff_t>(node.offset);
    const auto last =
        response.begin() + static_cast<std::ptrdiff_t>(node.value_offset + node.length);
    parsed.objects_without_sdad.insert(parsed.objects_without_sdad.end(), first, last);
  }
  // The check comes after the loop, so a response holding 9F4B but no 9F27 is still refused.
  if (!has_cid)
    return Refused("The response holds no Cryptogram Information Data (9F27), which CDA checks.");
  return parsed;
}

std::vector<uint8_t> CdaTransactionDataHashInput(std::span<const uint8_t> pdol_data,
                                                 std::span<const uint8_t> cdol_data,
                                                 const CdaResponse& response) {
  // The order PDOL, CDOL, response matters: the CDA signature's transaction data hash is computed
  // over exactly this concatenation.
  std::vector<uint8_t> input(pdol_data.begin(), pdol_data.end());
  input.insert(input.end(), cdol_data.begin(), cdol_data.end());
  input.insert(input.end(), response.objects_without_sdad.begin(),
               response.objects_without_sdad.end());
  return input;
}

}  // namespace tobri
