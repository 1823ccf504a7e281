#pragma once
#include <list>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovOutputItem.h"

namespace Ulmara {
class CSpineAnimation;
}
namespace Ulmara::Layout {
class IObject;
}
namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

class CDish;
class IApparatus;
class ILocationData;
struct SItemObject;

// The movement state of a place's item, which its item node carries out:
// resting, just put down, being worked on, following the pointer, flying
// home, taken by another appliance or a customer, thrown away.
enum EItemNodeState : int {
  ITEM_NODE_IDLE = 0,
  ITEM_NODE_PLACED = 1,
  ITEM_NODE_WORKING = 2,
  ITEM_NODE_DRAGGED = 3,
  ITEM_NODE_RETURNING = 4,
  ITEM_NODE_USED = 5,
  ITEM_NODE_TRASHED = 6,
};
constexpr int kItemNodeStateCount = 7;

// Stops the emitter and drops its particles.
void StopEmitterAtOnce(Ulmara::MagicParticles::CEmitter* emitter);

// A particle effect among an item's pictures, with its deferred start.
struct SItemEffect {
  bool pending = false;
  bool loop = false;
  bool restart = false; // the deferred start rewinds
  float delay = -1.0f;
  float timer = 0.0f;
  Ulmara::Layout::IObject* object = nullptr;            // not owned
  Ulmara::MagicParticles::CEmitter* emitter = nullptr; // owned through its effect file
};

// A Spine object of the place with the place's own animation instance.
struct SItemSpine {
  Ulmara::Layout::IObject* object; // not owned
  Ulmara::CSpineAnimation* animation; // owned
};

struct SStackLevel {
  bool accepted;
  int level;
};

// The item state of one place of a kitchen appliance: the items it holds,
// what it would still accept on the way to one of the appliance's dishes,
// what the held items form, the node state, the cook stage and a progress
// timer; beside them the pictures, Spine objects and particle effects that
// show the place. Appliances drive it; the place's item node owns it.
class CItemData {
public:
  using ObjectList = std::list<SItemObject*>;
  // How the place pictures its item: by its output object, or by the object
  // records, which go along when the item is dragged.
  enum EDisplayMode { DISPLAY_OUTPUT = 0, DISPLAY_OBJECT_LIST = 1 };

  CItemData() = default;
  ~CItemData();
  CItemData(const CItemData&) = delete;
  CItemData& operator=(const CItemData&) = delete;

  void Init(ILocationData* location, IApparatus* apparatus);
  // Effects destroyed, Spine instances freed, lists emptied; the object
  // records stay for ClearObjects.
  void Clear();
  // Back to the base item, raw, with a full timer.
  void Reset();
  void CopyTo(CItemData& target) const;

  // Items.
  void AddItem(const SItemRecord& record);
  void SetOutputItem(COutputItem* item, bool add);
  // Adds the item and narrows the dishes the place can become; true when
  // the held items now form one.
  bool CombineItem(const SItemRecord& record, int place);
  void UpdateAcceptedItems();
  // Every component item (with its condition) of every candidate dish, once
  // each; held items stay acceptable while a candidate still has them.
  void CollectAcceptedComponents();
  bool HasItem(const SItemRecord& record) const;
  // Whether the dragged place's items may be stacked here, and at which
  // stacking level.
  SStackLevel GetStackLevel(const CItemData& dragged) const;

  // Progress timer, dt in seconds.
  void CountUp(float dt);
  void CountDown(float dt);
  // Duration, fraction and time of the source's timer.
  void TakeTimer(const CItemData& source);

  // Pictures.
  void ShowObject(Ulmara::Layout::IObject* object);
  void ShowObjectAt(Ulmara::Layout::IObject* object, float x, float y, float scaleX, float scaleY, float angle,
                    int typeId);
  void ShowIngredientObject(Ulmara::Layout::IObject* object);
  // Every object of the part's scene, at the part's position turned by its
  // angle, with the part's scale and angle.
  void ShowPartScene(Ulmara::Layout::IObject* part);
  void ShowSubstitute(Ulmara::Layout::IObject* object, int number);
  bool IsSubstitute(const SItemObject* record) const;
  // The first effect record of that substitute number is drawn by the
  // place from now on: shown here, hidden in the layout.
  void ShowSubstituteEffect(int number);
  void ShowUpgradeLevel(int level);
  void ClearObjects();
  // The target's records become copies of these, with this display mode.
  void CopyObjectsTo(CItemData& target) const;
  bool IsUpgradeVariantVisible(const SItemObject* record) const;
  // The object pictures the current level of the ingredient its
  // "Ingredient_Loc%02d" names (of the base ingredient when the restaurant
  // has none of that name); an ingredient that is not available shows
  // nothing. With followLooks, one whose looks follow another shows all.
  bool IsOfIngredientLevel(const Ulmara::Layout::IObject* object, bool followLooks) const;
  void SelectItemSprite(const SItemRecord& record, int condition, int typeId);
  void ShowItemSprites(const SItemRecord& record);
  void SetIngredientActivity(bool active, const char* name);
  void SetDelayedActiveAlpha(float fraction);
  void UpdateObjectDelays(float dt);
  void UpdateIngredientPositions();
  void PlaceObjectsAt(const Ulmara::Vector2& origin);
  void RequestVisibleResources();
  void ReleaseVisibleResources();

  // Spine animations of the item's pictures.
  void AddSpineObject(Ulmara::Layout::IObject* object);
  void UpdateSpineObjects(float dt);
  bool PlayItemAnimation(const char* action, const COutputItem* item, Ulmara::CSpineAnimation* instance);
  bool StopItemAnimations(const char* action, const COutputItem* item, Ulmara::CSpineAnimation* instance);
  Ulmara::CSpineAnimation* PlayAppearAnimation(const COutputItem* item);
  bool PlayPreDisperseAnimation(const COutputItem* item);
  bool PlayDisperseAnimation(const COutputItem* item, const char* stopFirst, const char* stopSecond);
  bool PlayDiscardAnimation(const COutputItem* item);
  bool IsDiscardAnimationRunning() const;

  // Particle effects.
  void AddEffect(Ulmara::Layout::IObject* object, Ulmara::MagicParticles::CEmitter* emitter);
  void ArmEffects();
  static void StartEffect(SItemEffect& effect, bool loopDefault);
  void StartStateEffect(SItemObject& record);
  void SelectEffectObjects(int condition, int state);
  void UpdateConditionEffects(int stage, bool loopDefault);
  void UpdateEffects(float dt);
  void StopEffectsOf(const Ulmara::Layout::IObject* object);
  void InterruptEffects();
  void StopEffects();
  void CopyEffectsFrom(const CItemData& source);
  void ContinueEffectsFrom(CItemData& target) const;
  // The source's running emitter of that picture plays on here: a fresh
  // emitter of its name, looping, at the same point of its working interval,
  // placed at the anchor.
  void CopyRunningEffect(const CItemData& source, Ulmara::Layout::IObject* object,
                         const Ulmara::Layout::IObject* anchor);
  void DestroyEffects();
  // The alpha of the item's emitters follows a timer that runs up to the
  // fade time while the item rests and down while it is carried.
  void FadeInEffects(float dt);
  void FadeOutEffects(float dt);

  int m_eNodeState = ITEM_NODE_IDLE;
  int m_iCookStage = 0; // 0 raw, 1 combined, 2 cooked, 3 burned
  int m_bSingleObject = 1;
  int m_eCondition = ITEM_CONDITION_NONE;
  COutputItem* m_pOutputItem = nullptr; // not owned
  ILocationData* m_pLocation = nullptr;
  bool m_bWorked = false;
  bool m_bHasDraggablePart = false;
  bool m_bApparatusFlags[3] = {false, false, false};
  // Set once when the pre-expiry pictures of a waiting drink came on, and
  // when a dispenser's item overflowed.
  bool m_bPreExpired = false;
  bool m_bOverflowed = false;
  float m_fDuration = 5.0f;
  float m_fFraction = 1.0f;
  float m_fTimer = 5.0f;
  float m_fIndicatorValue = 1.0f;
  IApparatus* m_pApparatus = nullptr;
  std::vector<SItemRecord> m_accepted;
  std::vector<SItemRecord> m_held; // first: the base item
  std::vector<CDish*> m_possibleOutputs;
  Ulmara::MagicParticles::CEmitter* m_pApparatusEmitter = nullptr;
  Ulmara::Layout::IObject* m_pIndicator = nullptr;
  Ulmara::Layout::IObject* m_pSecondVisual = nullptr;
  Ulmara::Layout::IObject* m_pMainVisual = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_extraObjects;
  std::vector<Ulmara::Layout::IObject*> m_shownIngredientObjects;
  ObjectList m_objects; // owned
  std::vector<ObjectList::iterator> m_substitutes;
  bool m_bOutputSizeFixed = false;
  float m_fOutputWidth = 0.0f;
  float m_fOutputHeight = 0.0f;
  int m_iCurrentIngredientIndex = -1;
  std::vector<SItemEffect> m_effects;
  std::vector<SItemSpine> m_spineObjects;
  float m_fEffectFadeTime = 5.0f;
  float m_fEffectFadeTimer = 5.0f;
  float m_fAlpha = 1.0f;
  // The place's "SelectionZone" and its output picture (a scene or a sprite).
  Ulmara::Layout::IObject* m_pSelectionObject = nullptr;
  Ulmara::Layout::IObject* m_pOutputObject = nullptr;
  bool m_bOutputIsScene = false;
  int m_iDisplayMode = DISPLAY_OUTPUT;
  float m_fCookTime = 0.0f;

  // The private instance of a Spine object, else its own.
  Ulmara::CSpineAnimation* SpineInstance(const Ulmara::Layout::IObject* object) const;
  // The object's instance without animations, back in its setup pose.
  void RestartSpinePose(const Ulmara::Layout::IObject* object) const;

private:
  int CurrentLocation() const;
  void FreeSpineObjects();
};

// The cook stage of an item that is done and not yet burned.
constexpr int kCookedStage = 2;

} // namespace Ovenfly
