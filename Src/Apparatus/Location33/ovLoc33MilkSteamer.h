#pragma once
#include <memory>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location18/ovLoc18Spawner.h"
#include "Src/Nodes/ovLoc33SteamerNode.h"

namespace Ulmara::Layout {
class CSpineAnimObject;
}

namespace Ovenfly {

// The coffee shop's milk steamer: a jug dropped into a slot fills to half
// by itself; switched on, the steam fills it to full, and the milk is then
// taken with a tap. Milk left steaming over-steams and the spawner's
// overflow runs. A slot under a jug it takes is enlarged by the drop
// highlight.
class CLoc33MilkSteamer : public CLoc18Spawner, public ISteamerPlaces {
public:
  // One slot's zones, jug and steam pictures and the steps of its jug.
  struct SSteamerSlot {
    // Back to an empty slot with the current level's jug at the first
    // frame of "Half".
    void Reset();
    // From the start; a paused jug shows that frame without advancing.
    void PlayJug(const char* name, bool paused);
    void OnJugAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

    Ulmara::Layout::IObject* inputZone = nullptr;
    Ulmara::Layout::IObject* outputZone = nullptr;
    Ulmara::Layout::IObject* switchZone = nullptr;
    Ulmara::Layout::CSpineAnimObject* jug = nullptr;
    Ulmara::Layout::CSpineAnimObject* steam = nullptr;
    std::vector<Ulmara::Layout::CSpineAnimObject*> jugs; // one per level
    CLoc33MilkSteamer* owner = nullptr;
    int place = 0;
    bool jugPresent = false;
    bool halfReached = false;
    bool steaming = false;
    bool full = false;
  };

  using CLoc18Spawner::CLoc18Spawner;
  ~CLoc33MilkSteamer() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void SetEnabled(bool enabled, int place) override { CSpawner::SetEnabled(enabled, place); }
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  void SetWorkDuration(float seconds) override;
  void ResetWorkSpeed() override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // A place's milk is done: no sound of its own.
  void FinishPlace(int place) override;
  void PickUpItem(CItemNode* place) override;
  // The steam switch of a place.
  void OpenTap(int place) override;
  void CloseTap(int place) override;
  virtual void OnMilkFull(int place);
  void PlayOverWorking(int place) override;

  SSteamerSlot* FindSlot(int place) const;

  std::vector<CLoc33SteamerNode*> m_lSteamerNodes; // also in m_lItemNodes, which owns them
  std::vector<Ulmara::Layout::IObject*> m_lSwitchZones;
  std::vector<Ulmara::Layout::CSpineAnimObject*> m_lSteamObjects;
  std::vector<std::unique_ptr<SSteamerSlot>> m_lSlots;
  std::vector<char> m_Highlighted; // by place number - 1

private:
  bool InUse(int place) const;
  bool TakesJug(const SSteamerSlot& slot, const CItemNode& node, const Vector2& point, IItemNode* dragged) const;
  void RestoreJug(SSteamerSlot& slot);
  bool ToggleSteam(SSteamerSlot& slot);
  void TakeMilk(SSteamerSlot& slot, CItemNode* node, IItemNode** dragSlot);
  template <class Visit>
  void ForOwnResources(Visit visit) const;
};

} // namespace Ovenfly
