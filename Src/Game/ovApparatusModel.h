#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Src/Game/ovAutomaticPart.h"

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara {
class ISceneNode;
}
namespace Ulmara::Layout {
class CLayout2D;
class IObject;
}

namespace Ovenfly {

// Places one appliance, automatic part or interior item may have: each is
// drawn and saved on its own, and real restaurants have a handful, so a
// count above this is a damaged file, refused before anything is built.
constexpr int kMaxPlaceCount = 64;

class CIngredient;
class CItemData;
class COutputItem;

// What ingredients, places, sounds, the restaurant data, its loader and the
// save tables use of a kitchen appliance; `CApparatus` is the appliance.
class IApparatus {
public:
  enum EKind : int { KIND_HEAP = 1 };
  // Repair states. Armed: the breakdown delay runs; Safe: it cannot break;
  // Repaired: the repairman is done but still on the scene; 4 and 5 are
  // broken, 5 while the coins do not cover the repair.
  enum ERepairState : int {
    REPAIR_ARMED = 0,
    REPAIR_SAFE = 1,
    REPAIR_REPAIRED = 2,
    REPAIR_REPAIRMAN_CALLED = 3,
    REPAIR_BROKEN = 4,
    REPAIR_BROKEN_UNAFFORDABLE = 5
  };

  virtual ~IApparatus() = default;

  virtual const char* GetName() const = 0;
  virtual CIngredient* GetBaseIngredient() const = 0;
  virtual int GetUnlockLevel() const = 0;
  virtual void SetUnlockLevel(int level) = 0;
  // True when the appliance took the level.
  virtual bool SetUpgradeLevel(int level, bool force) = 0;
  // 0 without a current upgrade record.
  virtual int GetUpgradeLevel() const = 0;
  // Level of the first upgrade record and the highest one; 0 without records.
  virtual int GetBaseLevel() const = 0;
  virtual int GetHighestLevel() const = 0;
  // Cooking time of the record of that level; -1 without one.
  virtual float GetCookTime(int level) const = 0;
  // Heaps: whether an upgrade record limits the portions, and how many the
  // cupcake heap holds.
  virtual bool IsCountLimited() const = 0;
  virtual int GetPortionCount() const = 0;
  // Heaps whose cupcakes the player refills.
  virtual bool IsRefillable() const = 0;
  // Both cupcake counters of a heap.
  virtual void SetCupcakeCounts(int count) = 0;
  // Shows the pictures that match the appliance's state and counts.
  virtual void RefreshVisuals() = 0;
  // In equipment order.
  virtual std::vector<COutputItem*> GetOutputs() const = 0;

  // The appliance's own element of the equipment file.
  virtual void ParseEquipmentXML(const tinyxml2::XMLElement* element) = 0;
  // Makes the automatic part a special element describes.
  virtual SAutomaticPart* AttachAutomaticPart(const char* name, const char* nameId);
  virtual void CreateItemNodes() = 0;
  virtual void RegisterSpineEvents() = 0;
  // Repair state 4; posts ApparatusBroke only when asked.
  virtual void Break(bool post) = 0;
  virtual void SetEnabled(bool enabled, int place) = 0;
  // Discounted prices of the upgrade records; level -1 means every level.
  virtual void SetDiscount(int percent, int level) = 0;
  virtual void SetNewPrice(int level, int coins, int gems) = 0;
  // The restaurant layout's objects of the appliance, bound while the
  // restaurant is built; game objects drawn in a layout object's place are
  // attached to the kitchen layout. Answers whether the object was taken.
  virtual bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) = 0;
  virtual void UnbindLayout() = 0;
  virtual void ReleaseResources() = 0;
  virtual void AcquireResources() = 0;
  virtual void ReleaseItemEffects() = 0;
  // Each occupied place arms its effects.
  virtual void ArmItemEffects() = 0;
  virtual void ResetAll() = 0;
  // Sets the unlocked flag; the ingredients it provides become available.
  virtual void Unlock() = 0;
  // Breakdowns: the repairman's layout resources are shared by every
  // appliance; a breakdown needs the repair button, the repairman and the
  // repair text bound.
  virtual void AcquireRepairmanResources() = 0;
  virtual void ReleaseRepairmanResources() = 0;
  virtual bool HasBreakdownParts() const = 0;
  // At the level start: whether it may break in this level.
  virtual void RefreshBreakdownEligibility() = 0;
  // The available flag of the appliance and of each of its parts.
  void SetAvailable(bool available);

  // Refills the place's possible outputs: in output order, up to the first
  // ingredient output, every dish that has more components than the place
  // holds and of which every held item is a component.
  void FillItemOutputs(CItemData& place) const;

  SAutomaticPart* GetAutomaticPart() const { return m_automaticPart.get(); }
  // The automatic part's flag word; 0 without one.
  int GetAutomaticFlags() const { return m_automaticPart ? m_automaticPart->flags : 0; }
  bool IsAutomaticModeOn() const { return (GetAutomaticFlags() & SAutomaticPart::kAutomaticMode) != 0; }
  bool IsRefillableHeap() const { return m_iKind == KIND_HEAP && IsRefillable(); }
  bool IsBroken() const { return m_iRepairState == REPAIR_BROKEN || m_iRepairState == REPAIR_BROKEN_UNAFFORDABLE; }

  int m_iKind = 0;
  std::string m_sAlternativeName; // empty: none
  bool m_bBought = false; // unlocked
  bool m_bShown = false;
  bool m_bHidden = false;
  bool m_bAvailable = false;
  bool m_bSkipSave = false;
  bool m_bShowsChildren = false; // containers
  int m_iRepairState = REPAIR_ARMED;
  bool m_bCanBreak = false;   // the level armed a breakdown
  float m_fBreakDelay = 0.0f; // when it breaks, in seconds of work
  float m_fWorkedTime = 0.0f; // the breakdown timer
  int m_iUpgradeCounter = 0; // upgrade steps bought, 0 to 4
  int m_iStoredLevel = 0;    // the saved upgrade level, applied when the restaurant is built
  int m_iCupcakeUnlockCoins = 0; // refillable heaps
  int m_iCupcakeUnlockGems = 0;
  std::vector<IApparatus*> m_children; // a container's appliances; not owned
  // Objects of its sub-layouts whose resources it requested; not owned.
  std::vector<Ulmara::Layout::IObject*> m_subLayoutObjects;

protected:
  std::unique_ptr<SAutomaticPart> m_automaticPart;
};

} // namespace Ovenfly
