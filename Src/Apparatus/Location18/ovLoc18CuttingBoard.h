#pragma once
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The meat slicer of restaurant 18: a cooked, unsliced piece of the base item
// dropped on a free slicer is sliced over the cooking time without further
// input, then up to two portions lie on free places, to be tapped and
// dragged away. Upgrades add a second slicer ("CuttingBoardCount").
class CLoc18CuttingBoard : public CCooker {
public:
  static constexpr int kSlicers = 2;
  static constexpr int kLevels = 4;
  static constexpr int kPortions = 2;

  struct SSlicer {
    bool bInUse = false; // bought; never false again
    float fTime = 0.0f;  // seconds the running slice has taken
    Ulmara::Layout::IObject* pSpine = nullptr; // the current level's, set by ShowSlicer
  };

  using CCooker::CCooker;
  ~CLoc18CuttingBoard() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& /*point*/, IItemNode* /*dragged*/) override { return false; }
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // Nothing on the board cooks, so its places never report a stage.
  void UpdatePlace(CItemNode* /*node*/, int /*stage*/) override {}
  void ResomeCooker(int /*place*/) override {}

  virtual void PickUpPortion(CItemNode* place);
  virtual void FinishSlice(int slicer);

  // Slicers are numbered 1 and 2.
  void ShowSlicer(int slicer, bool visible, float progress);
  void StartSlice(int slicer);
  void ShowPortionPicture(int place);
  // The slice time: the custom cooking time when set, else the cooking time.
  float SliceDuration() const;

  SSlicer m_aSlicers[kSlicers];
  CLoc20PlaceZones m_slicerZones; // by level and slicer number
  int m_aiSlicerCount[kLevels] = {};
  std::vector<Ulmara::Layout::IObject*> m_lstSlicerSpines;
  std::vector<Ulmara::Layout::IObject*> m_lstLoadedObjects;
  Ulmara::Layout::IObject* m_apSliceSounds[kLevels] = {};
  Ulmara::SSoundHandle m_aSliceSoundHandles[kLevels];

private:
  SSlicer* Slicer(int slicer) { return slicer >= 1 && slicer <= kSlicers ? &m_aSlicers[slicer - 1] : nullptr; }
  // The slicer's Spine object still runs its slice.
  bool IsSlicing(const SSlicer& slicer) const;
  // The dragged item is a cooked, unsliced piece of the base item.
  bool IsSliceable(const CItemData& item) const;
  int BaseItemLevel() const;
};

} // namespace Ovenfly
