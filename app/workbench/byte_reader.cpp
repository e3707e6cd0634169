#include "app/workbench/byte_reader.h"

#include "tools/hex.h"
#include "tools/secret_bytes.h"
#include "tools/utf8.h"

namespace tobri {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

ByteReader::ByteReader(ByteFormat format, std::string_view what) : format_(format), what_(what) {}

ByteReader::~ByteReader() {
  WipeBytes(ready_.data(), ready_.capacity());
}

std::span<const uint8_t> ByteReader::Feed(std::string_view piece) {
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(handed_));
  handed_ = 0;
  if (character_open_) TakeCharacterRest(piece);
  switch (format_) {
    case ByteFormat::kHex:
      FeedHex(piece);
      break;
    case ByteFormat::kText:
      FeedText(piece, false);
      break;
    case ByteFormat::kBase64:
      FeedBase64(piece);
      break;
  }
  offset_ += piece.size();
  return {ready_.data(), handed_};
}

std::span<const uint8_t> ByteReader::Finish() {
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(handed_));
  handed_ = 0;
  character_open_ = false;
  switch (format_) {
    case ByteFormat::kHex:
      if (pending_zero_ && !refused_) AddHexDigit(0);
      pending_zero_ = false;
      if (!refused_ && digits_ % 2 != 0)
        error_ = what_ + " has " + std::to_string(digits_) +
                 " hex digits; whole bytes need an even number.";
      break;
    case ByteFormat::kText:
      FeedText({}, true);
      if (refused_)
        error_ = what_ + " is not valid UTF-8 text: byte " + std::to_string(bad_byte_ + 1) +
                 " of " + std::to_string(text_bytes_) + " is " + BytesToHex(&bad_value_, 1) +
                 ". Give bytes like these as hex or Base64.";
      break;
    case ByteFormat::kBase64:
      if (!refused_ && base64_.Finish(ready_) == Base64Decoded::kIncomplete)
        error_ = what_ + ": Base64 comes in groups of 4 characters; the last group has only 1.";
      break;
  }
  if (kind_ != nullptr) error_ = NotAMessageAt(what_, character_, position_, kind_);
  if (!error_.empty()) ready_.clear();
  handed_ = ready_.size();
  return {ready_.data(), handed_};
}

void ByteReader::AddHexDigit(int value) {
  if (digits_++ % 2 == 0)
    high_ = value;
  else
    ready_.push_back(static_cast<uint8_t>(high_ << 4 | value));
}

void ByteReader::FeedHex(std::string_view piece) {
  if (refused_) return;
  ready_.reserve(piece.size() / 2);
  for (size_t pos = 0; pos < piece.size(); ++pos) {
    const char c = piece[pos];
    if (pending_zero_) {
      pending_zero_ = false;
      if ((c | 0x20) == 'x') continue;
      AddHexDigit(0);
    }
    if (IsHexSeparator(c)) {
      group_start_ = true;
      continue;
    }
    if (group_start_ && c == '0') {
      pending_zero_ = true;
      group_start_ = false;
      continue;
    }
    group_start_ = false;
    const int value = HexDigitValue(c);
    if (value < 0) {
      RefuseCharacter(piece, pos, "a hex digit");
      ready_.clear();
      return;
    }
    AddHexDigit(value);
  }
  handed_ = ready_.size();
}

// CR LF reads as LF. The bytes are checked as UTF-8 once their sequences are whole: those of a
// sequence the piece leaves unfinished stay in ready_ (and in the UTF-8 reader) for the next one.
void ByteReader::FeedText(std::string_view piece, bool last) {
  const size_t kept = ready_.size();
  if (pending_cr_ && !piece.empty()) {
    pending_cr_ = false;
    if (piece.front() != '\n') ready_.push_back('\r');
  }
  if (piece.find('\r') == std::string_view::npos) {
    ready_.insert(ready_.end(), piece.begin(), piece.end());
  } else {
    for (const char c : piece) {
      if (pending_cr_) {
        pending_cr_ = false;
        if (c != '\n') ready_.push_back('\r');
      }
      if (c == '\r')
        pending_cr_ = true;
      else
        ready_.push_back(static_cast<uint8_t>(c));
    }
  }
  if (last && pending_cr_) ready_.push_back('\r');
  if (!refused_) {
    auto check = [this](const Utf8Step& step) {
      if (step.kind == Utf8Step::kCharacter || refused_) return;
      refused_ = true;
      bad_byte_ = step.offset;
      bad_value_ = step.first_byte;
    };
    utf8_.Feed(ready_.data() + kept, ready_.size() - kept, check);
    if (last) utf8_.Finish(check);
    if (!refused_) {
      handed_ = ready_.size() - utf8_.kept();
      text_bytes_ += handed_;
      return;
    }
  }
  // Refused: only the length still matters.
  text_bytes_ += ready_.size();
  ready_.clear();
}

void ByteReader::FeedBase64(std::string_view piece) {
  if (refused_) return;
  switch (base64_.Feed(piece, ready_)) {
    case Base64Decoded::kOk:
      handed_ = ready_.size();
      return;
    case Base64Decoded::kBadCharacter:
      RefuseCharacter(piece, base64_.position() - offset_, "a Base64 character");
      break;
    case Base64Decoded::kEarlyPadding:
      refused_ = true;
      // Everything before the padding was Base64 or blanks: one byte, one character.
      error_ = what_ + ": the padding '=' at position " + std::to_string(base64_.position() + 1) +
               " comes before the end of the Base64 text.";
      break;
    case Base64Decoded::kIncomplete:
      break;
  }
  ready_.clear();
}

// Every character before the first refused one is ASCII (hex digits, Base64 and separators), so
// its position in characters is its offset in bytes plus one.
void ByteReader::RefuseCharacter(std::string_view piece, size_t pos, const char* kind) {
  refused_ = true;
  kind_ = kind;
  position_ = offset_ + pos + 1;
  character_.assign(1, piece[pos]);
  character_open_ = true;
  TakeCharacterRest(piece.substr(pos + 1));
}

void ByteReader::TakeCharacterRest(std::string_view piece) {
  size_t end = 0;
  while (end < piece.size() && IsContinuation(piece[end])) ++end;
  character_.append(piece.substr(0, end));
  if (end < piece.size()) character_open_ = false;
}

}  // namespace tobri
