#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/Animation/ZA_Animator.h"

// Animators that blend child animators: by hand-set weights, by a value
// between thresholds, or by switching.
namespace Zarn::Animation {

class CAnimatorMix : public CAnimator {
public:
  class CPlayer : public CAnimator::CPlayer {
  public:
    // One child player per child, over the same attachments, targets and
    // list; weights start at [1, 0, ...]. The kind's creator calls
    // UpdateDuration once its own set-up is done.
    CPlayer(CAnimatorMix* mix, const SAttachment* attachments, void* const* targets, int count,
            CNamedParamList* params);
    ~CPlayer() override;

    void OnTimeChanged() override;
    void CollectPlayers(std::vector<CAnimator::CPlayer*>& out, const SAnimatorKind* kind) override;
    void Advance(float dt) override;
    virtual void UpdateDuration();

    CAnimatorMix* Mix() const { return static_cast<CAnimatorMix*>(animator); }

    std::vector<CAnimator::CPlayer*> children;
    std::vector<float> weights;
  };

  struct SChild {
    CAnimator* animator; // owned
    float timeScale;
  };

  CAnimatorMix(SAnimatorKind* kind, CNamedParamList* params, bool ownsParams, bool synchronized,
               std::vector<SChild> children);
  ~CAnimatorMix() override;

  // The weighted mix: weights are normalised by their sum (1 when it is
  // below 1e-4), children of no weight are skipped.
  void Apply(CAnimator::CPlayer* player, float weight) override;

  bool synchronized; // children follow the player's normalised time
  std::vector<SChild> children;
};

class CAnimatorMixByHand : public CAnimatorMix {
public:
  class CPlayer : public CAnimatorMix::CPlayer {
  public:
    using CAnimatorMix::CPlayer::CPlayer;
    // Bound weight parameters, per child (null: none).
    std::vector<CNamedParam*> weightParams;
  };

  CAnimatorMixByHand(CNamedParamList* params, bool ownsParams, bool synchronized, std::vector<SChild> children,
                     std::vector<float> initialWeights, std::vector<CNamedParamBase*> weightParams);

  CAnimator::CPlayer* CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                   CNamedParamList* params) override;
  void Apply(CAnimator::CPlayer* player, float weight) override;

  std::vector<float> initialWeights;
  std::vector<CNamedParamBase*> weightParams; // per child, or null
};

class CAnimatorMixByValue : public CAnimatorMix {
public:
  class CPlayer : public CAnimatorMix::CPlayer {
  public:
    using CAnimatorMix::CPlayer::CPlayer;
    // Far from any real value, so the first Apply computes the weights.
    float lastValue = -1000000.0f;
    CNamedParam* valueParam = nullptr;
  };

  CAnimatorMixByValue(CNamedParamList* params, bool ownsParams, bool synchronized, std::vector<SChild> children,
                      std::vector<float> thresholds, float defaultValue, CNamedParamBase* valueParam);

  CAnimator::CPlayer* CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                   CNamedParamList* params) override;
  void Apply(CAnimator::CPlayer* player, float weight) override;

  // Weight 1 on the first child at or below the first threshold, on the last
  // at or above the last; linear between the two thresholds around value.
  static void ComputeWeights(const std::vector<float>& thresholds, float value, std::vector<float>& weights);

  std::vector<float> thresholds; // ascending, per child
  float defaultValue;
  CNamedParamBase* valueParam; // or null
};

class CAnimatorSwitch : public CAnimatorMix {
public:
  class CPlayer : public CAnimatorMix::CPlayer {
  public:
    CPlayer(CAnimatorMix* mix, const SAttachment* attachments, void* const* targets, int count,
            CNamedParamList* params);
    // Weights move by their speeds (per second), kept within 0..1.
    void Advance(float dt) override;
    void SetWeightSpeed(int child, float perSecond) { weightSpeeds.at(child) = perSecond; }

    std::vector<float> weightSpeeds;
  };

  struct SCase {
    uint32_t value;
    std::string name;
  };

  CAnimatorSwitch(CNamedParamList* params, bool ownsParams, bool synchronized, std::vector<SChild> children,
                  std::vector<SCase> cases);

  CAnimator::CPlayer* CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                   CNamedParamList* params) override;

  std::vector<SCase> cases; // per child, kept as read
};

// Loaders of the stream entries "MixByHand", "MixByValue" and "Switch".
CAnimator* LoadMixByHand(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                         CNamedParamList* params, void* user1, void* user2);
CAnimator* LoadMixByValue(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                          CNamedParamList* params, void* user1, void* user2);
CAnimator* LoadSwitch(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                      CNamedParamList* params, void* user1, void* user2);

} // namespace Zarn::Animation
