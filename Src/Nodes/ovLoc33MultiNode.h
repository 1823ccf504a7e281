#pragma once
#include <map>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ulmara::Layout {
class CDummyObject;
class CEffectObject;
class CSpineAnimObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CIngredient;

// A place of the restaurant 33 espresso machine (or its drag node). The place
// works with a second appliance, the target: delivering the machine's base
// ingredient from it pours a number of portions, then the items put on the
// place pick one ingredient Spine whose animation per recipe key shows the
// drink, and each portion is made into a drink over the cooking time. The
// node files its layout objects by upgrade level and answers the machine's
// hit tests itself.
class CLoc33MultiNode : public CItemNode {
public:
  using Zone = Ulmara::Layout::CDummyObject;
  using Effect = Ulmara::Layout::CEffectObject;
  using Spine = Ulmara::Layout::CSpineAnimObject;
  using Object = Ulmara::Layout::IObject;

  CLoc33MultiNode(const char* name, CApparatus* machine, bool dragNode);

  void Reset() override;
  void Update(const Vector2& pointer, float dt) override;

  // Parts, zones and resources.
  void SetTargetAppliance(CApparatus* target) { m_pTarget = target; }
  // Filed under its "ApparatusUpgrade"; a place ignores objects without one.
  void AddObject(Object* object);
  // Chooses the pictures, Spines and effects again for the current levels
  // of the machine and the target, and empties the place.
  void RefreshParts();
  void AcquireResources();
  void ReleaseResources();
  Zone* FindOutputZone(const Vector2& point, IItemNode** slot) const;
  Zone* FindInputZone(const Vector2& point, IItemNode* dragged) const;
  bool CanReceiveBase(const Vector2& point, IItemNode* dragged) const;
  bool HitsInputZone(const Vector2& point) const;
  bool CanTakeFromZone(const Zone* zone) const;
  void SelectIngredientEffect(const COutputItem* ingredient);
  void SetPortionCount(int count);
  void ShowFinishedParts(bool visible);
  void ShowIndicatorsEmpty() { PoseIndicators("Empty"); }
  void ShowIndicatorsFull() { PoseIndicators("Full"); }
  void ShowIndicators(int count);
  // Every indicator of every level hidden, those of the level up to the
  // target count shown.
  void ShowIndicatorsUpTo();
  Vector2 GetInputPosition() const { return ZoneOffset("Input", true); }
  Vector2 GetOutputPosition() const { return ZoneOffset("Output", true); }
  Vector2 GetPlainOutputPosition() const { return ZoneOffset("Output", false); }
  Spine* GetPourSpine() const { return m_pPourSpine; }
  Spine* GetIngredientSpine() const { return m_pIngredientSpine; }
  bool IsPlayingFor(const COutputItem* ingredient, const Spine* spine) const;

  // The drink cycle.
  void OnBaseDelivered(const COutputItem* ingredient);
  bool PutItem(const SItemRecord& record, CApparatus* source, bool quiet);
  // The recipe the held items make: the output when they make a whole dish,
  // else the dishes they could still become.
  void UpdateOutput();
  void OnArrived();
  void TakeOutput(CLoc33MultiNode* dragNode, const Zone* zone);
  bool TryStartWork();
  void PlayIngredientAnimation(const char* name, bool paused, bool loop, bool toEnd);
  void OnSpineEvent(const Ulmara::CSpineAnimation::SEventFunctionParams&) { TryStartWork(); }
  void OnSpineComplete(const Ulmara::CSpineAnimation::SEventFunctionParams&) { TryStartWork(); }
  // Held items by ingredient name; the machine's recipe keys rely on it.
  void SortHeldItems();
  // The held items' names joined with "_".
  std::string JoinHeldNames() const;

  std::map<int, std::vector<Zone*>> m_zones;
  std::map<int, std::vector<Object*>> m_pictures;
  std::map<int, std::vector<Effect*>> m_effects;
  std::map<int, std::vector<Spine*>> m_indicators;
  Object* m_pTargetPicture = nullptr;
  CApparatus* m_pTarget = nullptr;
  Spine* m_pPourSpine = nullptr;
  Effect* m_pWorkEffect = nullptr;
  Effect* m_pIngredientEffect = nullptr;
  std::vector<Spine*> m_ingredientSpines;
  Spine* m_pIngredientSpine = nullptr;
  int m_iPortions = 0;

private:
  int Level() const;
  int TargetLevel() const;
  int TargetCount() const;
  const char* TargetName() const;
  int Restaurant() const;
  // The restaurant's ingredient that the object's "Ingredient_Loc%02d" names.
  CIngredient* NamedIngredient(const Object* object) const;
  // A Spine of an ingredient at its current upgrade level.
  bool IsCurrentIngredientSpine(const Object* object) const;
  bool IsTargetLike(const Object* object) const;
  bool HasShownTargetLike() const;
  bool CountsForResources(const Object* object) const;
  template <class F>
  void ForResourceObjects(F&& each) const;
  void PoseIndicators(const char* animation);
  Vector2 ZoneOffset(const char* part, bool targetZone) const;
  void ListenForCompletion(Spine* spine);
  // The sound of that kind for the machine and ingredient (null: any).
  void PlayKindSound(int kind, const char* ingredient) const;
  void FinishWork();

  // Defined here: both halves of the node's sources use it.
  template <class T>
  static const std::vector<T*>& Of(const std::map<int, std::vector<T*>>& map, int key)
  {
    static const std::vector<T*> none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
  }
};

} // namespace Ovenfly
