#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Src/Apparatus/Location25/ovLoc25ProcessingMech.h"
#include "Src/Apparatus/Location25/ovLoc25Zones.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// Restaurant 25's stove: each plate runs a row of processing stages; a
// tap on the stove puts the base ingredient on the first plate that takes
// it, a done plate pulses in red until it is taken, and a seasoning board
// hands its seasoned dishes over to start their next stage here.
class CLoc25CookerCombiner : public CCombiner {
public:
  static constexpr int kPlaces = 4;
  // One pulse swing lasts 1.6 s.
  static constexpr float kPulseSpeed = 1.25f;

  class CCooking : public CLoc25ProcessingMech {
  public:
    explicit CCooking(CLoc25CookerCombiner& owner) : CLoc25ProcessingMech(owner), m_combiner(owner) {}
    void OnStageChanged(int row) override;

  private:
    CLoc25CookerCombiner& m_combiner;
  };

  CLoc25CookerCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                       Ulmara::CEventDispatcher* dispatcher);
  ~CLoc25CookerCombiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override {}
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool HitTest(const Vector2& point) const override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // Places an item handed over, or the base ingredient a tap serves.
  void ReceiveItem(const SItemRecord& record, CApparatus* source) override;
  void PickUpItem(CItemNode* plate) override;

  // The appliances handing out the plate's ingredients.
  void PlayProviderSounds(CItemNode* plate, int sound, bool restart);
  void StopProviderSounds(CItemNode* plate);
  void UpdateStageEffects(CItemNode* node, bool start, bool stop);
  // A seasoned dish from another plate starts the next stage of the first
  // plate that takes it; false when none does.
  bool AcceptSeasoned(const std::vector<SItemRecord>& held);
  CCooking& GetCooking() { return *m_pCooking; }
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }

  Loc25Zones m_vecZones;
  std::array<float, kPlaces> m_afPulseTime{};
  std::array<Ulmara::Layout::IObject*, kPlaces> m_apTintObjects{}; // the layout's
  Ulmara::RGBA m_abTintColor{240, 20, 40, 255};

private:
  friend class CCooking;
  // The plate's pictures of its stage, after the row moved on.
  void ShowStage(int row);
  std::unique_ptr<CCooking> m_pCooking;
  std::vector<Ulmara::Layout::IObject*> m_vecLevelObjects; // the layout's
};

} // namespace Ovenfly
