#include "Tools/AnimationWriter.h"

#include "Tools/ByteOut.h"

#include <cstring>

namespace Tools {

namespace {

void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& out, float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(out, bits);
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
  out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

void TrackPackWriter::AddRawTrack(const std::string& name, uint8_t type, uint32_t keyCount,
                                  const std::vector<float>& keyFloats)
{
  PutString(m_tracks, name);
  PutU8(m_tracks, type);
  PutU32(m_tracks, keyCount);
  for (float f : keyFloats)
    PutF32(m_tracks, f);
  ++m_count;
}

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

void TrackPackWriter::AddRotationTrack(const std::string& name, const std::vector<SRotationKey>& keys)
{
  std::vector<float> floats;
  for (const SRotationKey& key : keys)
    floats.insert(floats.end(), {key.time, key.x, key.y, key.z, key.w});
  AddRawTrack(name, 20, static_cast<uint32_t>(keys.size()), floats);
}

std::vector<uint8_t> TrackPackWriter::Build(uint16_t version) const
{
  std::vector<uint8_t> out = {'A', 'T', 'P', 0};
  PutU16(out, version);
  PutU16(out, m_count);
  PutBytes(out, m_tracks);
  return out;
}

bool TrackPackWriter::Write(const std::string& path, std::string& error, uint16_t version) const
{
  return WriteFileBytes(path, Build(version), error);
}

AnimatorEntry MakeAnimatorEntry(const std::string& kind, uint16_t version, const std::vector<uint8_t>& body)
{
  AnimatorEntry out;
  PutString(out, kind);
  PutU32(out, static_cast<uint32_t>(2 + body.size()));
  PutU16(out, version);
  PutBytes(out, body);
  return out;
}

AnimatorEntry MakeTracksEntry(const std::string& packName, uint16_t version)
{
  std::vector<uint8_t> body;
  PutString(body, packName);
  return MakeAnimatorEntry("Tracks", version, body);
}

AnimatorEntry MakeMixByHandEntry(bool synchronized, const std::vector<SMixByHandChild>& children, uint16_t version)
{
  std::vector<uint8_t> body;
  PutU8(body, synchronized ? 1 : 0);
  PutU32(body, static_cast<uint32_t>(children.size()));
  for (const SMixByHandChild& c : children) {
    PutF32(body, c.initialWeight);
    PutString(body, c.weightParam);
    PutF32(body, c.timeScale);
    PutBytes(body, c.child);
  }
  return MakeAnimatorEntry("MixByHand", version, body);
}

AnimatorEntry MakeMixByValueEntry(float defaultValue, const std::string& valueParam, bool synchronized,
                                  const std::vector<SMixByValueChild>& children, uint16_t version)
{
  std::vector<uint8_t> body;
  PutF32(body, defaultValue);
  PutString(body, valueParam);
  PutU8(body, synchronized ? 1 : 0);
  PutU32(body, static_cast<uint32_t>(children.size()));
  for (const SMixByValueChild& c : children) {
    PutF32(body, c.threshold);
    PutF32(body, c.timeScale);
    PutBytes(body, c.child);
  }
  return MakeAnimatorEntry("MixByValue", version, body);
}

AnimatorEntry MakeSwitchEntry(bool synchronized, const std::vector<SSwitchChild>& children, uint16_t version)
{
  std::vector<uint8_t> body;
  PutU8(body, synchronized ? 1 : 0);
  PutU32(body, static_cast<uint32_t>(children.size()));
  for (const SSwitchChild& c : children) {
    PutString(body, c.name);
    PutU32(body, c.value);
    PutF32(body, c.timeScale);
    PutBytes(body, c.child);
  }
  return MakeAnimatorEntry("Switch", version, body);
}

bool WriteAnimatorStream(const std::string& path, const std::vector<AnimatorEntry>& entries, std::string& error)
{
  std::vector<uint8_t> bytes;
  for (const AnimatorEntry& entry : entries)
    PutBytes(bytes, entry);
  return WriteFileBytes(path, bytes, error);
}

} // namespace Tools
