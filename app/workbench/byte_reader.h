// A field's bytes read from its text a piece at a time, so that a text of many megabytes (a file
// piped into the command line) is never held twice. The pieces may break anywhere, inside a
// character, a group or a line break: the bytes and the refusal are those of the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/workbench/byte_text.h"
#include "tools/base64.h"
#include "tools/utf8.h"

namespace tobri {

class ByteReader {
 public:
  // `what` names the field in messages ("Data").
  ByteReader(ByteFormat format, std::string_view what);
  // The bytes read may be a key: what is left of them is wiped.
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // The bytes that the text read so far settles, valid until the next call. After a refusal
  // the rest is read only for what the message needs, and gives no bytes.
  std::span<const uint8_t> Feed(std::string_view piece);
  // The bytes held back for the end of the text; then ok() and error() tell the outcome.
  std::span<const uint8_t> Finish();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void FeedHex(std::string_view piece);
  void AddHexDigit(int value);
  void FeedText(std::string_view piece, bool last);
  void FeedBase64(std::string_view piece);
  void RefuseCharacter(std::string_view piece, size_t pos, const char* kind);
  void TakeCharacterRest(std::string_view piece);

  ByteFormat format_;
  std::string what_;
  std::vector<uint8_t> ready_;
  size_t handed_ = 0;  // bytes of ready_ given out by the last call
  size_t offset_ = 0;  // characters of the text before the current piece

  // Hex: a 0x may open a group, so a 0 at the start of one waits for the next character.
  size_t digits_ = 0;
  int high_ = 0;
  bool group_start_ = true;
  bool pending_zero_ = false;

  // Text: a CR waits to see whether an LF follows; bytes are counted past a refusal, for the
  // message gives the whole length.
  bool pending_cr_ = false;
  size_t text_bytes_ = 0;  // text bytes before ready_
  Utf8Reader utf8_;
  size_t bad_byte_ = 0;
  uint8_t bad_value_ = 0;

  Base64Decoder base64_;

  // A refused character: where it is, what it is (its UTF-8 sequence may go on in the next
  // piece), and what it was not.
  bool refused_ = false;
  bool character_open_ = false;
  size_t position_ = 0;
  std::string character_;
  const char* kind_ = nullptr;
  std::string error_;
};

}  // namespace tobri
