// Decoding a 300-byte ISO 8583 message as one request would: the built-in layout made, the message
// read field by field (DE 55 through the TLV reader) and the decoded text written with masking.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "iso8583/iso8583_message.h"

namespace tobri {
namespace {

constexpr size_t kMessageBytes = 300;

// An authorisation request under 87ascii-binary: PAN, amounts, dates, track 2, terminal and
// merchant, ICC data, with field 48 filling the message to kMessageBytes.
std::vector<uint8_t> AuthorisationRequest(const Iso8583Spec& spec) {
  std::vector<Iso8583FieldValue> fields = {
      {2, "4761739001010119"},
      {3, "000000"},
      {4, "2500"},
      {7, "1217163000"},
      {11, "123456"},
      {12, "163000"},
      {13, "1217"},
      {14, "2512"},
      {22, "051"},
      {25, "00"},
      {35, "4761739001010119=25122011143804400000"},
      {37, "123456789012"},
      {41, "TERM0001"},
      {42, "MERCHANT0000001"},
      {43, "A SHOP ON A STREET          SOMEWHERE US"},
      {49, "978"},
      {55,
       "9F2608C8D7A3E1F2B4C5D69F2701809F360200415A0847617390010101195F3401019F02060000000025009F1A0"
       "208405F2A020978"},
  };
  const size_t without =
      EncodeIso8583(spec, "0100", "", fields, Iso8583LengthHeader::kNone, true).message.size();
  fields.push_back({48, std::string(kMessageBytes - without - 3, 'X')});
  return EncodeIso8583(spec, "0100", "", fields, Iso8583LengthHeader::kNone, true).message;
}

void BM_Iso8583Decode(benchmark::State& state) {
  const std::vector<uint8_t> message =
      AuthorisationRequest(BuiltinIso8583Spec(Iso8583BuiltinSpec::k87AsciiBinary));
  if (message.size() != kMessageBytes) {
    state.SkipWithError("the message is not 300 bytes");
    return;
  }
  for (auto _ : state) {
    const Iso8583Spec spec = BuiltinIso8583Spec(Iso8583BuiltinSpec::k87AsciiBinary);
    const Iso8583Decoding decoding = DecodeIso8583(spec, message, Iso8583LengthHeader::kNone, true);
    benchmark::DoNotOptimize(decoding.decoded.data());
  }
}
BENCHMARK(BM_Iso8583Decode)->Name("Iso8583Decode300/tobri");

void BM_Iso8583DecodeOnly(benchmark::State& state) {
  const Iso8583Spec spec = BuiltinIso8583Spec(Iso8583BuiltinSpec::k87AsciiBinary);
  const std::vector<uint8_t> message = AuthorisationRequest(spec);
  for (auto _ : state) {
    const Iso8583Decoding decoding = DecodeIso8583(spec, message, Iso8583LengthHeader::kNone, true);
    benchmark::DoNotOptimize(decoding.decoded.data());
  }
}
BENCHMARK(BM_Iso8583DecodeOnly)->Name("Iso8583DecodeOnly300/tobri");

void BM_Iso8583Spec(benchmark::State& state) {
  for (auto _ : state) {
    const Iso8583Spec spec = BuiltinIso8583Spec(Iso8583BuiltinSpec::k87AsciiBinary);
    benchmark::DoNotOptimize(&spec);
  }
}
BENCHMARK(BM_Iso8583Spec)->Name("Iso8583Spec/tobri");

}  // namespace
}  // namespace tobri
