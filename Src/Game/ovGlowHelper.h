#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/ulFunction.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Makes layout objects glow: their colour swings between their own colour and
// their "GlowColor", one sweep lasting "GlowIntensity" seconds, or changes
// once when "ChangeColorOnce" is set. Named fade groups change a set of
// objects once together and tell their owner when all are done.
class CGlowHelper {
public:
  using Callback = Ulmara::FunctionBase<void>;

  struct SGlowItem {
    explicit SGlowItem(Ulmara::Layout::IObject* object);
    // Advances the sweep and colours the object.
    void Step(float dt);
    // Inactive at the start of a sweep, the object back in its own colour.
    void Stop();

    Ulmara::Layout::IObject* object; // not owned
    Ulmara::RGBA ownColor;
    Ulmara::RGBA glowColor;
    float period; // seconds of one sweep
    float timer = 0.0f;
    bool reverse = true; // sweeping from the own colour to the glow colour
    bool once;
    bool active = false;
  };

  struct SFadeGroup {
    explicit SFadeGroup(const char* groupName) : name(groupName) {}
    // Steps the active items; in completion mode 1 the group ends when none
    // is active any more and then calls its callback.
    void Update(float dt);
    // Every item and the group stopped.
    void Reset();
    // Keeps its own copy.
    void SetCallback(const Callback& function) { callback.reset(function.Clone()); }
    SGlowItem* Find(const Ulmara::Layout::IObject* object);

    std::vector<std::unique_ptr<SGlowItem>> items;
    std::string name;
    int completionMode = 1;
    std::unique_ptr<Callback> callback;
    bool active = false;
  };

  void AddGlow(Ulmara::Layout::IObject* object);
  // AddGlow, the object first given the colour and sweep it lacks.
  void AddGlowOr(Ulmara::Layout::IObject* object, const Ulmara::Vector4& color, float intensity);
  // The object must have been added.
  void StartGlow(Ulmara::Layout::IObject* object);
  void StopGlow(Ulmara::Layout::IObject* object);
  void ResetAll();
  void Update(float dt);
  void Clear();

  // The helper owns the group from then on.
  SFadeGroup* AddFadeGroup(std::unique_ptr<SFadeGroup> group);
  // The first group of exactly that name, or null.
  SFadeGroup* FindFadeGroup(const char* name);
  // The group must exist.
  void AddToFadeGroup(Ulmara::Layout::IObject* object, const char* groupName);
  void StartFadeGroup(const char* groupName);
  // Gives the object the glow properties it lacks (its own colour, the
  // intensity, once) and puts it in the group "FadeGroup".
  void AddDefaultGlow(Ulmara::Layout::IObject* object, float intensity);
  // The object (null is skipped) joins the group, fading once from its colour
  // now to that colour at the alpha (0..255) over one second; a "GlowColor"
  // of its own is kept.
  void AddFade(Ulmara::Layout::IObject* object, const char* groupName, float alpha);

  size_t GetItemCount() const { return m_items.size(); }

private:
  SGlowItem& Get(const Ulmara::Layout::IObject* object, const char* operation);
  SFadeGroup& GetFadeGroup(const char* name, const char* operation);

  std::vector<std::unique_ptr<SGlowItem>> m_items;
  std::vector<std::unique_ptr<SFadeGroup>> m_fadeGroups;
};

} // namespace Ovenfly
