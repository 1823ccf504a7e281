// The slot-file format of CZarnSave: checksum, scramble, header.
#include "ZarN/ZSave.h"

#include <cstring>

namespace {

// Obfuscation only: it keeps casual editors out, it protects nothing.
const uint8_t kSaveKey[11] = {0x5A, 0x3C, 0x91, 0x17, 0xE4, 0x6B, 0x28, 0xD3, 0x4F, 0xA2, 0x7E};

uint32_t ReadU32(const uint8_t* p)
{
  // Each byte is widened first: as a plain int, a top byte of 0x80 or more shifted by 24 would
  // reach the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    p[i] = uint8_t(v >> (8 * i));
}

int64_t ReadI64(const uint8_t* p)
{
  return int64_t(uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32);
}

void WriteI64(uint8_t* p, int64_t v)
{
  WriteU32(p, uint32_t(uint64_t(v)));
  WriteU32(p + 4, uint32_t(uint64_t(v) >> 32));
}

// Checks one layout: size field, outer checksum, then (after unscrambling)
// the inner checksum; both headers end with the outer and inner checksums.
bool CheckLayout(uint8_t* buffer, size_t length, uint32_t headerSize, uint32_t sizeAt)
{
  // The caller guarantees length >= headerSize, or this would wrap. Comparing in 64 bits keeps an
  // overlong file from matching a truncated size.
  const uint64_t n = length - headerSize;
  if (ReadU32(buffer + sizeAt) != n)
    return false;
  uint8_t* innerField = buffer + headerSize - 4;
  // The outer sum covers the inner checksum and the still scrambled payload, so it has to be
  // tested before Scramble changes the buffer in place.
  if (CZarnSave::Checksum(innerField, uint32_t(n + 4)) != ReadU32(buffer + headerSize - 8))
    return false;
  CZarnSave::Scramble(buffer + headerSize, uint32_t(n), innerField);
  return CZarnSave::Checksum(buffer + headerSize, uint32_t(n)) == ReadU32(innerField);
}

} // namespace

uint32_t CZarnSave::Checksum(const uint8_t* data, uint32_t length)
{
  uint32_t h = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // The + 1 makes zero bytes count; the 64-bit product keeps the bits that the next line folds
    // back in.
    const uint64_t t = uint64_t(h) * 32 + data[i] + 1;
    h = uint32_t(t) ^ uint32_t(t >> 32);
  }
  uint32_t x = 0;
  const uint32_t words = length / 4;
  for (uint32_t i = 0; i < words; ++i)
    x ^= ReadU32(data + 4 * i);
  for (uint32_t i = words * 4; i < length; ++i)
    x ^= data[i];
  const uint32_t s = h ^ x ^ length;
  // p is the XOR of the four bytes of s and is mixed into each of them. For the single byte 1, h =
  // 2, x = 1 and length = 1, so s = 2, p = 2 and the result is 0x02020200.
  const uint32_t p = (s ^ (s >> 8) ^ (s >> 16) ^ (s >> 24)) & 0xFF;
  return s ^ (p * 0x01010101u);
}

void CZarnSave::Scramble(uint8_t* payload, uint32_t size, const uint8_t checksumBytes[4])
{
  // XOR is its own inverse, so a second call with the same checksum bytes restores the payload.
  for (uint32_t i = 0; i < size; ++i)
    payload[i] ^= kSaveKey[i % 11] ^ checksumBytes[i % 4];
}

void CZarnSave::SealSlot(uint8_t* buffer, uint32_t size, int64_t time)
{
  uint8_t* payload = buffer + kHeaderSize;
  WriteU32(buffer + 4, size);
  // The order is fixed: sum the plain payload, scramble it with that sum, then sum both together.
  // CheckLayout undoes these steps in reverse.
  WriteU32(buffer + 24, Checksum(payload, size));
  Scramble(payload, size, buffer + 24);
  WriteU32(buffer + 20, Checksum(buffer + 24, size + 4));
  WriteU32(buffer + 0, kMagic);
  WriteU32(buffer + 16, kSecondMagic);
  WriteI64(buffer + 8, time);
}

CZarnSave::SSlotInfo CZarnSave::OpenSlot(uint8_t* buffer, size_t length)
{
  SSlotInfo info;
  // The length test must come first, because the subtraction would wrap on a shorter file. The
  // upper bound keeps n + 4 in CheckLayout within 32 bits.
  if (length < kOldHeaderSize || length - kOldHeaderSize > UINT32_MAX - 4)
    return info;
  // Shorter files cannot hold the newer header, whatever their first bytes.
  const bool newer = length >= kHeaderSize && ReadU32(buffer) == kMagic && ReadU32(buffer + 16) == kSecondMagic;
  const uint32_t headerSize = newer ? kHeaderSize : kOldHeaderSize;
  if (!CheckLayout(buffer, length, headerSize, newer ? 4 : 0))
    return info;
  info.valid = true;
  info.time = newer ? ReadI64(buffer + 8) : 0;
  info.payloadOffset = headerSize;
  info.size = uint32_t(length - headerSize);
  return info;
}
