/*
 * Computes a message digest of the data memo with the algorithm and input format chosen on the
 * page, and writes it to the digest memo as hex. The memo's text is read in pieces that pass
 * through a ByteReader, and each decoded piece goes straight into a DigestStream, so the decoded
 * data is never held whole. HashPageDescription ties the same controls to command-line options and
 * choices, and kHashPage bundles that description with the page builder and the form.
 */
#include "app/workbench/hash_page.h"

#include "app/workbench/byte_reader.h"
#include "app/workbench/byte_text.h"
#include "app/workbench/hash_page.form.h"
#include "hash/digest.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kAlgorithm[] = "hashalgorithm", kFormat[] = "hashformat", kData[] = "hashdata",
               kDigest[] = "hashresult", kHash[] = "ButtonHash";

// The algorithm list's items, in its order, with the command line's names.
struct AlgorithmItem {
  const char* item;
  const char* value;
  DigestAlgorithm algorithm;
};

// clang-format off
constexpr AlgorithmItem kAlgorithmTable[] = {
    {"MD5",         "md5",        DigestAlgorithm::kMd5},
    {"SHA-1",       "sha1",       DigestAlgorithm::kSha1},
    {"SHA-224",     "sha224",     DigestAlgorithm::kSha224},
    {"SHA-256",     "sha256",     DigestAlgorithm::kSha256},
    {"SHA-384",     "sha384",     DigestAlgorithm::kSha384},
    {"SHA-512",     "sha512",     DigestAlgorithm::kSha512},
    {"SHA-512/224", "sha512-224", DigestAlgorithm::kSha512_224},
    {"SHA-512/256", "sha512-256", DigestAlgorithm::kSha512_256},
    {"SHA3-224",    "sha3-224",   DigestAlgorithm::kSha3_224},
    {"SHA3-256",    "sha3-256",   DigestAlgorithm::kSha3_256},
    {"SHA3-384",    "sha3-384",   DigestAlgorithm::kSha3_384},
    {"SHA3-512",    "sha3-512",   DigestAlgorithm::kSha3_512},
};
// clang-format on
constexpr ChoiceRows<AlgorithmItem> kAlgorithms{kAlgorithmTable, 3};  // SHA-256 at first

}  // namespace

// Each reference is bound to its control by the layout name above.
HashPage::HashPage(const vcl::ControlSet& controls)
    : algorithm_(controls.Get<vcl::TComboBox>(kAlgorithm)),
      format_(controls.Get<vcl::TComboBox>(kFormat)),
      data_(controls.Get<vcl::TMemo>(kData)),
      digest_(controls.Get<vcl::TMemo>(kDigest)) {}

void HashPage::Register(HandlerTable& handlers) {
  // The press writes one control, the digest memo, which is the only one listed.
  handlers.Add(kHash, {{kDigest}}, [this] { return Hash(); });
}

PageDescription HashPageDescription() {
  PageDescription page = {
      "hash",
      "Message digest (MD5, SHA-1, SHA-2, SHA-3) of up to 64 MiB",
      "TabHash",
      {{"", {kHash}, kDigest}},
      {{"data", kData, "the message, in the format --data-format names"}},
      {kAlgorithms.Choice("algorithm", "the digest (the window's initial choice: sha256)",
                          kAlgorithm),
       kByteFormats.Choice("data-format",
                           "how the data is written: hex (the default), text (UTF-8, line "
                           "breaks as LF) or base64",
                           kFormat)},
      {kData, {kDigest, "digest"}}};
  return page;
}

PressOutcome HashPage::Hash() {
  // Read and hashed a piece at a time: the data may be a file of 64 MiB, given as text.
  const DigestAlgorithm algorithm = kAlgorithms.Selected(algorithm_).algorithm;
  ByteReader reader(kByteFormats.Selected(format_).format, "Data");
  DigestStream stream(algorithm);
  // count keeps growing past the limit so that the refusal can state the data's full size, while
  // the stream stops taking bytes once the total passes kMaxHashedBytes.
  size_t count = 0;
  auto hash = [&](std::span<const uint8_t> bytes) {
    count += bytes.size();
    if (count <= kMaxHashedBytes) stream.Update(bytes.data(), bytes.size());
  };
  data_.ReadText([&](std::string_view piece) { hash(reader.Feed(piece)); });
  // Finish hands back the bytes the reader still held after the last piece; without this call they
  // would never reach the stream.
  hash(reader.Finish());
  // A refused press leaves no digest of an earlier one.
  if (!reader.ok()) return Refuse(reader.error());
  if (count > kMaxHashedBytes)
    return Refuse("Data has " + CountBytes(count) +
                  "; the page hashes at most 64 MiB (67108864 bytes).");
  uint8_t digest[MaxDigestBytes];
  // A false return from the stream is reported as the algorithm being unavailable from the crypto
  // library, so no digest is written.
  if (!stream.Finish(digest))
    return Refuse(std::string(DescribeDigest(algorithm).name) +
                  " is not available from the crypto library on this system.");
  // The buffer is sized for the largest digest, and only this algorithm's digest_bytes of it are
  // written out.
  const size_t length = DescribeDigest(algorithm).digest_bytes;
  digest_.SetText(WriteBytesAs(ByteFormat::kHex, {digest, digest + length}).text);
  return Done();
}

// Bundles the page's description, builder and form so the page can be listed with the others.
const PageEntry kHashPage = {HashPageDescription, BuildPage<HashPage>, [] { return kPageForm; }};

}  // namespace tobri
