/*
 * Serialises animation track packs and animator entries into byte buffers and saves them to disk.
 * For a pack, the typed Add methods flatten their keys into floats, AddRawTrack appends the
 * encoded track to a shared buffer and counts it, and Build puts the header in front. Animator
 * entries are built from the leaves up: a parent copies its finished children into its body, then
 * MakeAnimatorEntry wraps that body.
 */
#include "Tools/AnimationWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

// The key count is stored as given and not compared with the number of floats, so the caller must
// keep them in agreement.
void TrackPackWriter::AddRawTrack(const std::string& name, uint8_t type, uint32_t keyCount,
                                  const std::vector<float>& keyFloats)
{
  ByteOut track;
  track.String(name);
  track.U8(type);
  track.U32(keyCount);
  for (float f : keyFloats)
    track.F32(f);
  m_tracks.insert(m_tracks.end(), track.Get().begin(), track.Get().end());
  ++m_count;
}

// Two floats per key: keys {0, 1} and {0.5, 2} are stored as 0, 1, 0.5, 2 with a key count of 2.
void TrackPackWriter::AddFloatTrack(const std::string& name, const std::vector<SFloatKey>& keys)
{
  std::vector<float> floats;
  for (const SFloatKey& key : keys)
    floats.insert(floats.end(), {key.time, key.value});
  AddRawTrack(name, 1, static_cast<uint32_t>(keys.size()), floats);
}

void TrackPackWriter::AddVectorTrack(const std::string& name, const std::vector<SVectorKey>& keys)
{
  std::vector<float> floats;
  for (const SVectorKey& key : keys)
    floats.insert(floats.end(), {key.time, key.x, key.y, key.z});
  AddRawTrack(name, 3, static_cast<uint32_t>(keys.size()), floats);
}

// Five floats per key, the time first and w last.
void TrackPackWriter::AddRotationTrack(const std::string& name, const std::vector<SRotationKey>& keys)
{
  std::vector<float> floats;
  for (const SRotationKey& key : keys)
    floats.insert(floats.end(), {key.time, key.x, key.y, key.z, key.w});
  AddRawTrack(name, 20, static_cast<uint32_t>(keys.size()), floats);
}

// Leaves the collected tracks untouched, so more can be added and the pack built again.
std::vector<uint8_t> TrackPackWriter::Build(uint16_t version) const
{
  ByteOut out;
  out.String("ATP");
  out.U16(version);
  out.U16(m_count);
  out.Bytes(m_tracks);
  return std::move(out.Get());
}

bool TrackPackWriter::Write(const std::string& path, std::string& error, uint16_t version) const
{
  return WriteFileBytes(path, Build(version), error);
}

AnimatorEntry MakeAnimatorEntry(const std::string& kind, uint16_t version, const std::vector<uint8_t>& body)
{
  ByteOut out;
  out.String(kind);
  // The size covers the two version bytes and the body, but not the kind name or the size itself.
  // A tracks entry for "Walk" has a body of 5 bytes with its ending zero, so it stores 7.
  out.U32(static_cast<uint32_t>(2 + body.size()));
  out.U16(version);
  out.Bytes(body);
  return std::move(out.Get());
}

AnimatorEntry MakeTracksEntry(const std::string& packName, uint16_t version)
{
  ByteOut body;
  body.String(packName);
  return MakeAnimatorEntry("Tracks", version, body.Get());
}

AnimatorEntry MakeMixByHandEntry(bool synchronized, const std::vector<SMixByHandChild>& children, uint16_t version)
{
  ByteOut body;
  body.U8(synchronized ? 1 : 0);
  body.U32(static_cast<uint32_t>(children.size()));
  for (const SMixByHandChild& c : children) {
    body.F32(c.initialWeight);
    // An empty name is still written, which keeps the field order the same for each child.
    body.String(c.weightParam);
    body.F32(c.timeScale);
    body.Bytes(c.child);
  }
  return MakeAnimatorEntry("MixByHand", version, body.Get());
}

// Here the value and its parameter come before the synchronized flag. Children keep the order
// given; thresholds are not sorted.
AnimatorEntry MakeMixByValueEntry(float defaultValue, const std::string& valueParam, bool synchronized,
                                  const std::vector<SMixByValueChild>& children, uint16_t version)
{
  ByteOut body;
  body.F32(defaultValue);
  body.String(valueParam);
  body.U8(synchronized ? 1 : 0);
  body.U32(static_cast<uint32_t>(children.size()));
  for (const SMixByValueChild& c : children) {
    body.F32(c.threshold);
    body.F32(c.timeScale);
    body.Bytes(c.child);
  }
  return MakeAnimatorEntry("MixByValue", version, body.Get());
}

AnimatorEntry MakeSwitchEntry(bool synchronized, const std::vector<SSwitchChild>& children, uint16_t version)
{
  ByteOut body;
  body.U8(synchronized ? 1 : 0);
  body.U32(static_cast<uint32_t>(children.size()));
  for (const SSwitchChild& c : children) {
    body.String(c.name);
    body.U32(c.value);
    body.F32(c.timeScale);
    body.Bytes(c.child);
  }
  return MakeAnimatorEntry("Switch", version, body.Get());
}

// No header or entry count is written, so an entry's end follows only from its own size field.
bool WriteAnimatorStream(const std::string& path, const std::vector<AnimatorEntry>& entries, std::string& error)
{
  ByteOut bytes;
  for (const AnimatorEntry& entry : entries)
    bytes.Bytes(entry);
  return WriteFileBytes(path, bytes.Get(), error);
}

} // namespace Tools
