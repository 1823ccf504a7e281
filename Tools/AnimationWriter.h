#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writers for animation track packs ("ATP" files) and animator streams.
namespace Tools {

struct SFloatKey {
  float time, value;
};

struct SVectorKey {
  float time, x, y, z;
};

struct SRotationKey {
  float time, x, y, z, w;
};

class TrackPackWriter {
public:
  void AddFloatTrack(const std::string& name, const std::vector<SFloatKey>& keys);
  void AddVectorTrack(const std::string& name, const std::vector<SVectorKey>& keys);
  void AddRotationTrack(const std::string& name, const std::vector<SRotationKey>& keys);
  // A track as stored: type, key count, then the floats of the keys as given.
  void AddRawTrack(const std::string& name, uint8_t type, uint32_t keyCount, const std::vector<float>& keyFloats);

  // Magic "ATP" and a zero byte, the version, the track count, the tracks.
  std::vector<uint8_t> Build(uint16_t version = 0x0100) const;
  bool Write(const std::string& path, std::string& error, uint16_t version = 0x0100) const;

private:
  std::vector<uint8_t> m_tracks;
  uint16_t m_count = 0;
};

// Animator stream entries: kind name, u32 size of what follows, u16 version,
// the kind's body. Entries nest by passing one as a child of another.
using AnimatorEntry = std::vector<uint8_t>;

AnimatorEntry MakeAnimatorEntry(const std::string& kind, uint16_t version, const std::vector<uint8_t>& body);
AnimatorEntry MakeTracksEntry(const std::string& packName, uint16_t version = 0x0100);

struct SMixByHandChild {
  float initialWeight;
  std::string weightParam; // empty: none
  float timeScale;
  AnimatorEntry child;
};
AnimatorEntry MakeMixByHandEntry(bool synchronized, const std::vector<SMixByHandChild>& children,
                                 uint16_t version = 0x0100);

struct SMixByValueChild {
  float threshold;
  float timeScale;
  AnimatorEntry child;
};
AnimatorEntry MakeMixByValueEntry(float defaultValue, const std::string& valueParam, bool synchronized,
                                  const std::vector<SMixByValueChild>& children, uint16_t version = 0x0100);

struct SSwitchChild {
  std::string name;
  uint32_t value;
  float timeScale;
  AnimatorEntry child;
};
AnimatorEntry MakeSwitchEntry(bool synchronized, const std::vector<SSwitchChild>& children,
                              uint16_t version = 0x0100);

// Writes entries one after the other.
bool WriteAnimatorStream(const std::string& path, const std::vector<AnimatorEntry>& entries, std::string& error);

} // namespace Tools
