// A PEM block (RFC 7468) as the key and certificate fields take it: one block, blank lines
// around it and nothing else; and DER typed as hex or Base64 (told apart by their characters).
#pragma once

#include <string>
#include <string_view>

#include "tools/secret_bytes.h"

namespace tobri {

struct PemBlock {
  std::string label;
  SecretBytes der;  // the decoded body: a private key's DER is a secret
};

struct PemRead {
  bool is_pem = false;           // the text starts (after blank lines) with a -----BEGIN line
  std::vector<PemBlock> blocks;  // in order; only an EC PARAMETERS block may come before another
  std::string message;           // empty when read
  bool ok() const { return message.empty(); }
};

// Reads the PEM text: one block, or an EC PARAMETERS block and one more. An encrypted key and a
// header line are refused; so is any text outside the blocks. With any_label (the ASN.1 page,
// which shows whatever a block holds) an ENCRYPTED PRIVATE KEY block is read like any other.
PemRead ReadPem(std::string_view text, bool any_label = false);

struct DerText {
  SecretBytes der;
  std::string message;  // empty when read
  bool ok() const { return message.empty(); }
};

// A text that is not PEM: hex (digits and the separators blanks, tabs, line breaks, colons,
// dashes and commas alone) or, failing that, Base64 (blanks and line breaks skipped). `what`
// names the field in messages ("The key").
DerText ReadDerText(std::string_view text, std::string_view what);

// Where the one DER element at the start of der ends, from its tag and length: the element must
// fill der exactly. Empty message when it does.
std::string CheckOneDerElement(std::span<const uint8_t> der, std::string_view what);

}  // namespace tobri
