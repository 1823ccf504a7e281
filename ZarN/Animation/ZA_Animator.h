#pragma once
#include <cstdint>
#include <vector>

#include "ZarN/NamedParams.h"

namespace Zarn::VirtualFileSystem {
class CFile;
}

// Keyframed animation blended onto values the caller owns. An animator is
// shared, read-only data; a player is one running use of it.
namespace Zarn::Animation {

class CAnimator;

// context is passed through unchanged (for "Tracks": the folder of the track
// packs), as are the two user values.
using AnimatorLoader = CAnimator* (*)(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                                      CNamedParamList* params, void* user1, void* user2);

struct SAnimatorKind {
  const char* name = nullptr;
  AnimatorLoader loader = nullptr;
  SAnimatorKind* next = nullptr;
};

// Fatal when a kind of that name exists (names compare case-sensitively).
void RegisterAnimatorKind(SAnimatorKind* kind, const char* name, AnimatorLoader loader);
SAnimatorKind* FindAnimatorKind(const char* name);
void UnregisterAnimatorKind(SAnimatorKind* kind);

// The built-in kinds, registered before main runs.
extern SAnimatorKind g_KindMixByHand;
extern SAnimatorKind g_KindMixByValue;
extern SAnimatorKind g_KindSwitch;
extern SAnimatorKind g_KindTracks;

// Reads one animator entry. Null at the end of the file and for an entry of
// an unknown kind, which is skipped so that the following entries still load.
CAnimator* LoadAnimator(VirtualFileSystem::CFile* file, const char* context, CNamedParamList* params,
                        void* user1 = nullptr, void* user2 = nullptr);

// What a player binds: targets[i] receives the values of attachment i.
enum EAttachKind : int {
  kAttachFloat = 0,    // SFloatTarget
  kAttachVector = 1,   // SVectorTarget
  kAttachRotation = 2, // SRotationTarget
};

struct SAttachment {
  int kind;
  const char* name;
};

// Targets accumulate weighted contributions; the caller zeroes them before
// each frame's blending and reads the weighted average afterwards.
struct SFloatTarget {
  float weight;
  float value;
};

struct SVectorTarget {
  float weight;
  float x, y, z, w;
};

struct SRotationTarget {
  float weight;
  Qt rotation;
};

enum ELoopMode : int {
  kLoopClamp = 0,
  kLoopRepeat = 1,
  kLoopPingPong = 2,
};

class CAnimator {
public:
  class CPlayer {
  public:
    // Creates and owns a parameter list when none is given.
    CPlayer(CAnimator* animator, const SAttachment* attachments, void* const* targets, int count,
            CNamedParamList* params);
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;
    virtual ~CPlayer();

    virtual void OnTimeChanged() {}
    // Adds this player when its animator is of the kind (or always for null).
    virtual void CollectPlayers(std::vector<CPlayer*>& out, const SAnimatorKind* kind);
    // Moves the time by speed x dt unless paused.
    virtual void Advance(float dt);
    virtual void Pause() { paused = true; }
    virtual void Resume() { paused = false; }
    virtual bool IsPaused() const { return paused; }
    virtual void SetDirection(bool isForward) { forward = isForward; }
    virtual void SetLoopMode(int mode) { loopMode = mode; }

    CAnimator* animator;
    bool paused = false;
    CNamedParamList* params;
    bool ownsParams;
    std::vector<SAttachment> attachments;
    std::vector<void*> targets;
    int attachmentCount;
    bool forward = true;
    int loopMode = kLoopRepeat;
    float duration = 0.0f; // seconds
    float time = 0.0f;
    float speed = 1.0f;

  protected:
    // The time step of Advance, then OnTimeChanged.
    void StepTime(float dt);
  };

  // Creates and owns a parameter list when none is given.
  CAnimator(SAnimatorKind* kind, CNamedParamList* params, bool ownsParams);
  CAnimator(const CAnimator&) = delete;
  CAnimator& operator=(const CAnimator&) = delete;
  virtual ~CAnimator();

  // The player uses the given list, or a list of its own when it is null.
  virtual CPlayer* CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                CNamedParamList* params) = 0;
  virtual void DestroyPlayer(CPlayer* player) { delete player; }
  // Blends the player's current values into its targets with the weight.
  virtual void Apply(CPlayer* player, float weight) = 0;

  SAnimatorKind* kind;
  CNamedParamList* params;
  bool ownsParams;
};

// Reads a count or size field, stored as 32 bits.
uint32_t ReadU32(VirtualFileSystem::CFile* file);

} // namespace Zarn::Animation
