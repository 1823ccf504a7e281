#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Ulmara::Layout {
class CEffectObject;
class CSpineAnimObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// Plays decoration animations with random pauses between runs. Members of
// one named group take turns, so that they never all move at once.
class CLoopDelayer {
public:
  // One thing that runs once and then waits; times in seconds.
  class IAsset {
  public:
    virtual ~IAsset() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;

    float minDelay = 0.0f;
    float maxDelay = 0.0f;
    float currentDelay = 0.0f;
    float duration = 0.0f;
  };

  // A Spine object's "animation", looping on its track while it runs; the
  // duration is that of what track 0 plays when the member is made.
  class SAnimation : public IAsset {
  public:
    SAnimation(Ulmara::Layout::CSpineAnimObject* object, float minDelay, float maxDelay);
    void Start() override;
    void Stop() override;

    std::string animation = "animation";
    Ulmara::Layout::CSpineAnimObject* object; // not owned
    int track = 0;
  };

  // An effect object's emitter.
  class SEffect : public IAsset {
  public:
    SEffect(Ulmara::Layout::CEffectObject* object, float minDelay, float maxDelay);
    void Start() override;
    void Stop() override;

    Ulmara::Layout::CEffectObject* object; // not owned
  };

  struct SGroup {
    // Runs the current member, or waits its delay and starts the next one.
    void Update(float dt);

    std::vector<std::unique_ptr<IAsset>> members;
    std::string name;
    float elapsed = 0.0f;
    int current = 0;
    bool waiting = false;
  };

  void AddSpineAnimation(Ulmara::Layout::CSpineAnimObject* object, const char* group, float minDelay,
                         float maxDelay);
  // Takes the asset. Joining an existing group (exact name) stops it at
  // once; a null name always makes a new group.
  void AddAsset(const char* group, IAsset* asset);
  void Clear() { m_groups.clear(); }

  // In creation order.
  const std::vector<std::unique_ptr<SGroup>>& GetGroups() const { return m_groups; }

private:
  std::vector<std::unique_ptr<SGroup>> m_groups;
};

} // namespace Ovenfly
