// PEM blocks (RFC 7468) and DER typed as hex or Base64.
#include "pubkey/pem.h"

#include <cctype>

#include "tools/base64.h"

namespace tobri {

namespace {

// Markers are compared after TrimLine, so leading spaces and tabs, and trailing CR, spaces and
// tabs, around BEGIN and END lines are allowed.
constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

// Accepts space, tab and CR only. An empty line of CRLF text keeps its CR after SplitLines and so
// counts as blank.
bool IsBlank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// The label of a "-----BEGIN LABEL-----" (or END) line; false when the line is not one.
bool LabelOf(std::string_view line, std::string_view lead, std::string& label) {
  // The size test stops the closing dashes from overlapping the lead. "-----BEGIN -----" passes
  // and gives an empty label.
  if (line.substr(0, lead.size()) != lead || line.size() < lead.size() + kDashes.size())
    return false;
  if (line.substr(line.size() - kDashes.size()) != kDashes) return false;
  label = std::string(line.substr(lead.size(), line.size() - lead.size() - kDashes.size()));
  return true;
}

bool IsBase64Char(char c) {
  // '=' is accepted anywhere on a line; whether the joined body is whole Base64 is left to
  // DecodeBase64.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
}

// Gives one more line than the text has newlines. Text ending in '\n' yields a final empty line,
// and empty text yields one empty line; the loop stops once start passes the end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

PemRead ReadPem(std::string_view text, bool any_label) {
  PemRead read;
  std::vector<std::string_view> lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size() && IsBlank(lines[i])) ++i;
  // Text that does not open with a BEGIN line, after any blank lines, is not PEM. If a BEGIN
  // marker appears later, it is refused as surrounding text instead of being read as DER.
  if (i == lines.size() || TrimLine(lines[i]).substr(0, kBegin.size()) != kBegin) {
    // Text before a PEM block.
    if (text.find(kBegin) != std::string_view::npos) {
      read.is_pem = true;
      read.message = "The text outside the PEM block is not read; leave only the block.";
    }
    return read;
  }
  read.is_pem = true;
  // Each pass reads one block, and i ends past that block's END line. Every block, including an EC
  // PARAMETERS block, must begin with a BEGIN line.
  while (i < lines.size()) {
    std::string label;
    if (!LabelOf(TrimLine(lines[i]), kBegin, label)) {
      read.message = "The text outside the PEM block is not read; leave only the block.";
      return read;
    }
    if (label == "ENCRYPTED PRIVATE KEY" && !any_label) {
      read.message = "Encrypted private keys are not read; decrypt it first.";
      return read;
    }
    std::string body;
    bool ended = false;
    for (++i; i < lines.size(); ++i) {
      std::string_view line = TrimLine(lines[i]);
      std::string end_label;
      if (LabelOf(line, kEnd, end_label)) {
        if (end_label != label) {
          read.message = "The PEM block begins with " + label + " and ends with " + end_label +
                         "; the two labels must be the same.";
          return read;
        }
        ended = true;
        // Steps past the END line, so the blank skip and the trailing-text check below start on
        // the next line.
        ++i;
        break;
      }
      // Any colon marks a header line. A header that mentions ENCRYPTED gets the encrypted-key
      // message.
      if (line.find(':') != std::string_view::npos) {
        read.message = line.find("ENCRYPTED") != std::string_view::npos
                           ? "Encrypted private keys are not read; decrypt it first."
                           : "The PEM block has a header line, which is not read; leave only "
                             "the Base64 lines.";
        return read;
      }
      for (char c : line) {
        if (!IsBase64Char(c)) {
          read.message =
              std::string("The PEM body holds the character '") + c + "', which is not Base64.";
          return read;
        }
      }
      // Lines are joined with nothing between them after trimming, so line length does not matter.
      body.append(line);
    }
    if (!ended) {
      read.message = "The PEM block has no -----END " + label + "----- line.";
      return read;
    }
    Base64Decoded decoded = DecodeBase64(body);
    // The Base64 text of a private key is wiped once decoded. The decoded bytes are wiped after
    // being copied into SecretBytes.
    WipeBytes(body.data(), body.size());
    if (decoded.status != Base64Decoded::kOk) {
      read.message = "The PEM body is not whole Base64.";
      return read;
    }
    read.blocks.push_back({label, SecretBytes(decoded.bytes)});
    WipeBytes(decoded.bytes.data(), decoded.bytes.size());
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    // Only `openssl ecparam -genkey`'s EC PARAMETERS block may have a block after it.
    if (i < lines.size() && (label != "EC PARAMETERS" || read.blocks.size() > 1)) {
      read.message = "The text outside the PEM block is not read; leave only the block.";
      return read;
    }
  }
  return read;
}

DerText ReadDerText(std::string_view text, std::string_view what) {
  DerText read;
  // Hex is tried first. Any character other than a hex digit or the separators space, tab, CR, LF,
  // ':', '-' and ',' sends the whole text to Base64 instead. So Base64 made only of digits and the
  // letters a to f, such as "ABCD", is read as hex.
  bool hex = true;
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      digits.push_back(c);
    } else if (!(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '-' ||
                 c == ',')) {
      hex = false;
      break;
    }
  }
  if (hex) {
    // Empty or separator-only text gets this message, and Base64 is not tried.
    if (digits.empty()) {
      read.message = std::string(what) + " is empty.";
    } else if (digits.size() % 2 != 0) {
      read.message = std::string(what) + " has an odd number of hex digits (" +
                     std::to_string(digits.size()) + ").";
    } else {
      // Two digits per byte; for example, "30:0a" gives 0x30 0x0A.
      read.der = SecretBytes(digits.size() / 2);
      for (size_t i = 0; i < read.der.size(); ++i)
        read.der[i] = static_cast<uint8_t>(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
    }
    WipeBytes(digits.data(), digits.size());
    return read;
  }
  // Digits collected before the first non-hex character are wiped too.
  WipeBytes(digits.data(), digits.size());
  Base64Decoded decoded = DecodeBase64(text);
  if (decoded.status == Base64Decoded::kOk) {
    read.der = SecretBytes(decoded.bytes);
  } else if (decoded.status == Base64Decoded::kBadCharacter) {
    read.message = std::string(what) + " is neither hex nor Base64: the character at " +
                   std::to_string(decoded.position + 1) + " is in neither.";
  } else {
    read.message = std::string(what) + " is not whole Base64.";
  }
  WipeBytes(decoded.bytes.data(), decoded.bytes.size());
  return read;
}

// Checks only the outer element's length. The long form, 0x81 to 0x84, takes that many big-endian
// bytes. For example, 30 82 01 22 declares 0x122 = 290 bytes after a 4-byte header, and exactly
// 290 must remain.
std::string CheckOneDerElement(std::span<const uint8_t> der, std::string_view what) {
  std::string name(what);
  if (der.size() < 2) return name + " is too short to be DER.";
  size_t length = der[1];
  size_t header = 2;
  if (length == 0x80) return name + " has an indefinite length, which DER does not allow.";
  if (length > 0x80) {
    size_t count = length & 0x7F;
    // More than four length bytes is refused here as truncated, which keeps the length within 32
    // bits.
    if (count > 4 || der.size() < 2 + count) return name + "'s DER length is truncated.";
    length = 0;
    for (size_t i = 0; i < count; ++i) length = (length << 8) | der[2 + i];
    header += count;
  }
  // This cannot underflow: the checks above ensure der holds at least header bytes.
  size_t remain = der.size() - header;
  if (length > remain)
    return name + " is truncated: its DER says " + std::to_string(length) + " bytes; " +
           std::to_string(remain) + " remain.";
  if (length < remain)
    return name + " has " + std::to_string(remain - length) +
           (remain - length == 1 ? " byte" : " bytes") +
           " after its DER element; only one element is read.";
  return {};
}

}  // namespace tobri
