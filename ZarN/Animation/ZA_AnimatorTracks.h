#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/Animation/ZA_Animator.h"
#include "ZarN/Animation/ZA_Tracks.h"

// The leaves of an animator tree: the tracks of one track pack, bound by name
// to the caller's targets.
namespace Zarn::Animation {

class CAnimatorTracks : public CAnimator {
public:
  class CPlayer : public CAnimator::CPlayer {
  public:
    template <typename T>
    struct SBinding {
      int cursor; // key index of the last look-up
      const CTrack<T>* track;
      void* target;
    };

    CPlayer(CAnimatorTracks* animator, const SAttachment* attachments, void* const* targets, int count,
            CNamedParamList* params);

    std::vector<SBinding<float>> floatBindings;
    std::vector<SBinding<V3X>> vectorBindings;
    std::vector<SBinding<Qt>> rotationBindings;
  };

  struct STrackEntry {
    std::string name;
    CTrackBase* track; // owned
  };

  // Reads the pack: fatal "Failed to open" when the file is missing, "Not an
  // animation track pack file" for a wrong magic, "Unsupported version 0x%X".
  CAnimatorTracks(const char* packPath, CNamedParamList* params);
  ~CAnimatorTracks() override;

  // Fatal "Unknown attach type %d\n" for an attachment kind it cannot bind.
  CAnimator::CPlayer* CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                   CNamedParamList* params) override;
  void Apply(CAnimator::CPlayer* player, float weight) override;

  std::string packPath;
  std::vector<STrackEntry> tracks;
  float duration; // the longest track's key span; 1 without tracks
};

// Loader of the stream entry "Tracks": the pack "<context>/<name>.atp".
CAnimator* LoadTracks(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                      CNamedParamList* params, void* user1, void* user2);

} // namespace Zarn::Animation
