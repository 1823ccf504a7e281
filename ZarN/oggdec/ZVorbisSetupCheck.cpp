/*
 * Walks the Ogg pages from the start of the file to its end, or to the first hit, and gathers each
 * logical stream's packets until the third. That packet is parsed just far enough to step from one
 * codebook to the next and see each dimension. Parsing has to follow the exact bit layout, since
 * codebooks carry no length and one misread field would shift all that follow.
 */
#include "ZarN/oggdec/ZVorbisSetupCheck.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <map>

namespace Zarn {
namespace {

constexpr int kReadChunk = 64 << 10;
constexpr uint32_t kCodebookSync = 0x564342;

// Bits of a packet, least significant first, as Vorbis packs them.
class CBitReader {
public:
  CBitReader(const uint8_t* data, size_t size) : m_data(data), m_bits(uint64_t(size) * 8) {}
  // False once the packet has run out.
  bool Read(int count, uint64_t& value)
  {
    // Comparing with what is left cannot wrap, as the position never passes the end.
    if (uint64_t(count) > m_bits - m_position)
      return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++m_position)
      value |= uint64_t(m_data[m_position / 8] >> (m_position % 8) & 1) << i;
    return true;
  }
  bool Skip(uint64_t count)
  {
    if (count > m_bits - m_position)
      return false;
    m_position += count;
    return true;
  }

private:
  const uint8_t* m_data;
  uint64_t m_bits;
  uint64_t m_position = 0;
};

// The position of the highest set bit counted from one: 0 gives 0, 8 gives 4.
int BitsOf(uint64_t value)
{
  int bits = 0;
  for (; value; value >>= 1)
    ++bits;
  return bits;
}

// The largest r with r to the power dimensions at most entries.
uint64_t LookupValues(uint64_t entries, uint64_t dimensions)
{
  // The floating-point root may land just beside the true one, so the loops below correct it both
  // ways. For 81 entries and 4 dimensions the result is 3, as 4 to the fourth is 256. Dimensions
  // must not be 0, or every base would fit and the second loop would not end.
  uint64_t r = uint64_t(std::floor(std::pow(double(entries), 1.0 / double(dimensions))));
  const auto fits = [&](uint64_t base) {
    double power = 1;
    for (uint64_t i = 0; i < dimensions && power <= double(entries); ++i)
      power *= double(base);
    return power <= double(entries);
  };
  while (r > 0 && !fits(r))
    --r;
  while (fits(r + 1))
    ++r;
  return r;
}

enum class ECodebook { Ok, ZeroDimension, Unreadable };

// Reads one codebook, only as far as needed to find the next.
ECodebook ReadCodebook(CBitReader& bits)
{
  uint64_t sync, dimensions, entries, ordered;
  if (!bits.Read(24, sync) || sync != kCodebookSync || !bits.Read(16, dimensions) || !bits.Read(24, entries) ||
      !bits.Read(1, ordered))
    return ECodebook::Unreadable;
  if (dimensions == 0)
    return ECodebook::ZeroDimension;
  uint64_t value;
  if (!ordered) {
    uint64_t sparse;
    if (!bits.Read(1, sparse))
      return ECodebook::Unreadable;
    for (uint64_t i = 0; i < entries; ++i) {
      uint64_t used = 1;
      // In a sparse book an unused entry is its flag bit alone, with no length after it.
      if ((sparse && !bits.Read(1, used)) || (used && !bits.Read(5, value)))
        return ECodebook::Unreadable;
    }
  } else {
    if (!bits.Read(5, value))
      return ECodebook::Unreadable;
    for (uint64_t current = 0; current < entries;) {
      // Each run's count is as wide as the number of entries left needs: with 10 left, 4 bits are
      // read.
      if (!bits.Read(BitsOf(entries - current), value))
        return ECodebook::Unreadable;
      current += value;
      if (current > entries)
        return ECodebook::Unreadable;
    }
  }
  uint64_t lookup;
  if (!bits.Read(4, lookup) || lookup > 2)
    return ECodebook::Unreadable;
  if (lookup == 0)
    return ECodebook::Ok;
  uint64_t valueBits, sequence;
  if (!bits.Skip(64) || !bits.Read(4, valueBits) || !bits.Read(1, sequence))
    return ECodebook::Unreadable;
  // Type 1 shares one short list among all dimensions, type 2 stores a value per entry and
  // dimension: 3 against 324 for 81 entries of 4 dimensions.
  const uint64_t values = lookup == 1 ? LookupValues(entries, dimensions) : entries * dimensions;
  return bits.Skip(values * (valueBits + 1)) ? ECodebook::Ok : ECodebook::Unreadable;
}

// Codebooks come first in the setup header; a header that cannot be read is
// left to the library to refuse.
bool SetupHasZeroDimension(const ogg_packet& packet)
{
  if (packet.bytes < 7 || packet.packet[0] != 5 || std::memcmp(packet.packet + 1, "vorbis", 6) != 0)
    return false;
  CBitReader bits(packet.packet + 7, size_t(packet.bytes - 7));
  uint64_t count;
  if (!bits.Read(8, count))
    return false;
  // The count is stored less one, so 0 means one codebook.
  for (uint64_t i = 0; i <= count; ++i) {
    const ECodebook book = ReadCodebook(bits);
    // Past an unreadable book the next one cannot be found, so the search stops there.
    if (book != ECodebook::Ok)
      return book == ECodebook::ZeroDimension;
  }
  return false;
}

// One logical stream, followed until its third packet: the setup header.
struct SStream {
  SStream(int serial) { ogg_stream_init(&state, serial); }
  ~SStream() { ogg_stream_clear(&state); }
  SStream(const SStream&) = delete;
  SStream& operator=(const SStream&) = delete;
  ogg_stream_state state;
  int packets = 0;
};

} // namespace

bool HasZeroDimensionCodebook(CAudioFile& file)
{
  file.SeekSet(0);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::map<int, SStream> streams;
  bool found = false;
  for (bool more = true; more && !found;) {
    char* buffer = ogg_sync_buffer(&sync, kReadChunk);
    const int got = buffer ? file.Read(buffer, kReadChunk) : 0;
    more = got > 0;
    ogg_sync_wrote(&sync, more ? got : 0);
    ogg_page page;
    while (!found && ogg_sync_pageout(&sync, &page) == 1) {
      const int serial = ogg_page_serialno(&page);
      // A first page starts its serial number afresh, so a later link that reuses the number has
      // its own headers checked.
      if (ogg_page_bos(&page)) {
        streams.erase(serial);
        streams.try_emplace(serial, serial);
      }
      auto it = streams.find(serial);
      if (it == streams.end())
        continue;
      SStream& stream = it->second;
      ogg_stream_pagein(&stream.state, &page);
      ogg_packet packet;
      while (stream.packets < 3 && ogg_stream_packetout(&stream.state, &packet) == 1)
        if (++stream.packets == 3)
          found = SetupHasZeroDimension(packet);
      // Dropping the stream here lets its audio pages be passed over instead of buffered.
      if (stream.packets == 3)
        streams.erase(it);
    }
  }
  streams.clear();
  ogg_sync_clear(&sync);
  // Open hands the same file to the library next, which reads from the current position.
  file.SeekSet(0);
  return found;
}

} // namespace Zarn
