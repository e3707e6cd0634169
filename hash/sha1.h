// SHA-1 message digest, FIPS 180-4 (Secure Hash Standard), sections 5 and 6.1.
// A message is hashed in pieces through a caller-owned context (start, update, finish), or whole
// in one call that does the same.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tobri {

inline constexpr int Sha1DigestBytes = 20;
inline constexpr int Sha1BlockBytes = 64;

// The hash of a message given so far: the hash value H after every full block, the bytes of the
// block not yet full, and the number of bytes given (the padding ends with it, in bits). Plain
// data: it may live on the stack or in any caller-owned storage, and be copied to hash two
// messages with a common start.
struct Sha1Context {
  uint32_t h[5];
  uint8_t pending[Sha1BlockBytes];  // the first length % 64 bytes are the block not yet full
  uint64_t length;                  // in bytes
};

// Sets context to the hash of the empty message.
void Sha1Start(Sha1Context& context);

// Appends data[0..length) to the message. data may be null when length is 0. Messages of 2^61
// bytes or more (2^64 bits, the most the padding can count) are beyond this engine.
void Sha1Update(Sha1Context& context, const uint8_t* data, size_t length);

// Writes the 20-byte digest of the message given since Sha1Start: H0 to H4 in order, each word
// most significant byte first. The context is spent: start it again to hash another message.
void Sha1Finish(Sha1Context& context, uint8_t digest[Sha1DigestBytes]);

// The digest of message[0..length) in one call: start, one update, finish. message may be null
// when length is 0.
void Sha1Digest(const uint8_t* message, uint32_t length, uint8_t digest[Sha1DigestBytes]);

}  // namespace tobri
