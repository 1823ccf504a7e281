#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 29's tea pot: it brews by itself, and in the last second of a
// brew a stream sweeps over the cups while the tea fades into the empty
// ones. A tap on the pot takes the highest full cup.
class CLoc29TeaPot : public CAutoCooker {
public:
  static constexpr int kCups = 3;

  // The stream's path of one upgrade level.
  struct SFinishingTrack {
    Ulmara::Layout::IObject* trackObject = nullptr; // the layout's
    Vector2 effectStart{0.0f, 0.0f};
    Vector2 spriteStart{0.0f, 0.0f};
    int level = 0;
  };

  CLoc29TeaPot(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);

  void CreateItemNodes() override;
  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;
  // The pictures of the cups are chosen by use and refresh, not by level.
  void ShowPlaceOutput(CItemNode* /*node*/) override {}
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  bool IsCupFilled(int place) const;

  std::vector<SFinishingTrack> m_lFinishingTracks; // levels 0 to the highest
  float m_fFinishingDuration = 1.0f;
  bool m_bFinishing = false;
  float m_fStreamSpeed = 0.0f;
  std::array<bool, kCups> m_abCupFilled{};

private:
  SFinishingTrack* FindTrack(int level);
  int PlaceCount() const;
  // The place's pictures of the base ingredient's level: the "Output" ones
  // (the tea) or the others (the cup).
  template <class Visit>
  void ForPictures(CItemNode* place, bool output, Visit visit) const;
  // Places 1 to 3 within the level's PlaceCount, with empty cups only when
  // asked.
  template <class Visit>
  void ForCups(bool emptyOnly, Visit visit) const;
  void ShowCup(CItemNode* place);
  void StartFinishing();
  void EndFinishing();
  void MoveStream(float dt);
  // The "Finishing" sprite and effect parts of the current level back at
  // their start.
  void RewindStream();
  CItemNode* FindFilledCup(const Vector2& point) const;
};

} // namespace Ovenfly
