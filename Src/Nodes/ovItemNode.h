#pragma once
#include <functional>

#include "Src/Game/ovApparatusNames.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ulmara {
class CResourceBase;
}

namespace Ovenfly {

class CItemNode;

// What the cooker rule of the item node tells its cooker at each change of
// a place.
class ICookerPlaces {
public:
  // Shows the place's new stage: 0 cooking, 2 cooked, 3 burned.
  virtual void UpdatePlace(CItemNode* node, int stage) = 0;
  virtual void ShowPlaceIndicator(int place) = 0;
  virtual void HidePlaceIndicator(int place) = 0;
  // The item is back on its place and cooks on.
  virtual void ResomeCooker(int place) = 0;

protected:
  ~ICookerPlaces() = default;
};

// What the heap rule of the item node tells the heap whose portion it
// carries.
class IHeapPortions {
public:
  // The heap's table-stock pictures of its idle state.
  virtual void RefreshIngredientParts(bool visible) = 0;
  // A portion came back to the heap from that point.
  virtual void ReturnPortion(const Vector2& from) = 0;
  // A portion was used, or thrown away: a limited heap counts it.
  virtual void OnPortionGone(bool trashed) = 0;

protected:
  ~IHeapPortions() = default;
};

// What the combiner rule of the item node asks of the combiner whose plate
// it draws.
class ICombinerPlates {
public:
  // Recognises the dish the plate's held items form.
  virtual void UpdatePlateDish(CItemNode* plate) = 0;

protected:
  ~ICombinerPlates() = default;
};

// What the spawner rule of the item node tells its spawner at the steps of
// a place's work.
class ISpawnerPlaces {
public:
  virtual void StartPlace(int place) = 0;
  // The work is about to end.
  virtual void PreFinishPlace(int place) = 0;
  virtual void FinishPlace(int place) = 0;

protected:
  ~ISpawnerPlaces() = default;
};

// What the warmer rule of the item node tells its warmer about the warm
// parts of a place.
class IWarmerPlaces {
public:
  virtual void ShowStateParts(int place) = 0;
  virtual void FadeOutStateParts(int place) = 0;

protected:
  ~IWarmerPlaces() = default;
};

// The node of one item place of an appliance (or of its drag node): a
// rotated hit rectangle, a drawing callable the appliance chooses, and one
// update rule per appliance kind that carries out the place's
// EItemNodeState. The node owns its item state.
class CItemNode : public CApparatusNode {
public:
  // The drawing the appliance attaches to the layout in the place's depth.
  class RenderFunction : public Ulmara::Layout::CUserObject::Delegate {
  public:
    void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
    void Render() override { m_callable(); }
    std::function<void()> m_callable = [] {};
  };

  static constexpr float kPulseSpeed = 6.0f;

  CItemNode(const char* name, CApparatus* owner, bool dragNode);
  ~CItemNode() override;

  bool HitTest(const Vector2& point) const override;
  // Also drops the item state back to its base item unless it is retained.
  void Reset() override;
  // The rule of the owner's kind; only while shown, active and enabled.
  void Update(const Vector2& pointer, float dt) override;

  // The node's Spine pictures restart from their setup pose.
  void ResetObjectPoses();
  // The hit rectangle, home and angle from a layout object.
  virtual void SetBounds(const Ulmara::Layout::IObject* object);
  // Inside the item state's selection object or one of its extra ones.
  virtual bool HitTestObjects(const Vector2& point) const;
  // The rules per kind. Those of the combiner, heap, auto-cooker, spawner
  // and warmer come with their kinds; until then they only refuse states
  // the kind never uses.
  virtual void UpdateOnAutoCooker(const Vector2& pointer, float dt);
  virtual void UpdateOnCooker(const Vector2& pointer, float dt);
  virtual void UpdateOnCombiner(const Vector2& pointer, float dt);
  virtual void UpdateOnHeap(const Vector2& pointer, float dt);
  virtual void UpdateOnSpawner(const Vector2& pointer, float dt);
  virtual void UpdateOnWarmer(const Vector2& pointer, float dt);
  // The spawner rule's step while a place works, after its timer moved:
  // the early warning once the time left drops below ActivateTime.
  virtual void BeforeSpawnerWorkEnds(float duration);
  // How long the cooker rule works an item before it is done.
  virtual float WorkDuration() const;
  // The cooker rule's item burns now.
  void BurnOnCooker();

  void SetRenderFunction(std::function<void()> callable) { m_renderFunction.m_callable = std::move(callable); }
  RenderFunction* GetRenderFunction() { return &m_renderFunction; }
  // The drawing variants the appliances bind. RenderItem draws a cooker's
  // sprites through the saturate shader with the node's pulse.
  void RenderItem();
  void RenderItemScaled();
  // Sprites at their records' placement, moved by the drag: for pictures
  // copied from another appliance, whose objects stand in that appliance's
  // layout.
  void RenderPlacedItem();

  float m_fAngle = 0.0f;
  float m_fPulse = 0.0f; // 0 to 2
  float m_fPulsePhase = 0.0f;
  Vector2 m_boundsMax{2.0f, 2.0f};
  Vector2 m_boundsMin{2.0f, 2.0f};
  Ulmara::CResourceBase* m_pSaturateShader = nullptr; // the resource manager's
  bool m_bWarned = false;
  // The automatic part's node keeps its finished item across resets.
  bool m_bRetainItemState = false;
  bool m_bBasePlaced = false;
  bool m_bCombined = false;
  bool m_bReadyToCombine = false;
  // What the cooker rule plays when an item lands home, and whether a used
  // item's effects stop.
  int m_iCookerLandingSound = APPARATUS_SOUND_OBJ_DROPED;
  bool m_bCookerStopsUsedEffects = true;

protected:
  // The cooker rule's done item waits without burning.
  virtual bool BurnCountdownHeld() const;
  // The done item's pulse of the cooker rule, after its burn test.
  virtual void StepPulse(float dt);
  // Stops the program for a state the rule never expects: above 6, and 1 and
  // 2 where the kind's places never work.
  static void CheckState(int state, bool placesWork);
  // The combiner rule after its state check; a cup that keeps its Spine
  // pictures still leaves them out, and a plate may land home silently.
  void RunCombinerRule(const Vector2& pointer, float dt, bool withSpines, bool landingSound = true);
  void ClearPulse() { m_fPulse = m_fPulsePhase = 0.0f; }
  // The cooker rule's landing of an item flown home.
  void CookerArrived();

private:
  // The heap rule's drag object follows the flight or the pointer.
  void MoveDragObject(const Vector2& at);
  // The combiner rule lets spoiled ingredients fade off a plate.
  void ExpireIngredients(float dt);
  void CookerWorking(float dt);
  ICookerPlaces* Cooker() const;
  void DrawItem(bool withSpine);
  void DrawCookerSprite(const SItemObject& record);

  RenderFunction m_renderFunction;
};

inline CItemNode* AsItemNode(IItemNode* node) { return dynamic_cast<CItemNode*>(node); }

} // namespace Ovenfly
