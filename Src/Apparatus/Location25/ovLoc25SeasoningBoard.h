#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Src/Apparatus/Location25/ovLoc25ProcessingMech.h"
#include "Src/Apparatus/Location25/ovLoc25Zones.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ulmara::Layout {
class CSoundObject;
}

namespace Ovenfly {

// Restaurant 25's seasoning board: a dish placed on it is seasoned while
// the player holds its place; shakers, effects and random seasoning sounds
// run meanwhile and the place's processing row counts. Once the last stage
// is done the board's seasoning joins the dish, which goes to the cooker
// combiner the board targets. Letting go keeps the time counted so far.
class CLoc25SeasoningBoard : public CCombiner {
public:
  static constexpr int kPlaces = 4;
  // A seasoning sound follows the previous one after at least this long.
  static constexpr float kSoundInterval = 0.45f;

  class CSeasoning : public CLoc25ProcessingMech {
  public:
    explicit CSeasoning(CLoc25SeasoningBoard& owner) : CLoc25ProcessingMech(owner), m_board(owner) {}
    void OnStageChanged(int row) override;

  private:
    CLoc25SeasoningBoard& m_board;
  };

  CLoc25SeasoningBoard(const char* name, const char* nameId, int kind, CGameData* gameData,
                       Ulmara::CEventDispatcher* dispatcher);
  ~CLoc25SeasoningBoard() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  int GetLevelValue(int which, int level) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // An ingredient handed over starts the first plate's row, which then
  // waits for the player to hold the place.
  void ReceiveItem(const SItemRecord& record, CApparatus* source) override;

  void FinishSeasoning();
  bool IsPointInPlace(const Vector2& point, int place) const;
  void PlaySeasoningSound();
  void PlayShaker(int place);
  void RestartEffects(int place);
  CSeasoning& GetSeasoning() { return *m_pSeasoning; }
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }

  std::vector<Ulmara::Layout::IObject*> m_vecShakers;                // the layout's
  std::vector<Ulmara::Layout::IObject*> m_vecEffects;                // the layout's
  std::vector<Ulmara::Layout::CSoundObject*> m_vecSeasoningSounds;   // the layout's
  std::array<Loc25Zones, kPlaces> m_avecPlaceZones;
  float m_fSoundTimer = 0.0f;
  int m_iSeasonedPlace = 0;

private:
  // The plate's dish goes to the target cooker combiner; false when it
  // refuses it or the board has none.
  bool HandOver(CItemNode* plate);
  void ShowSeasonedPictures(int row);
  CItemNode* FirstPlate() const { return m_lPlates.empty() ? nullptr : m_lPlates.front(); }
  std::unique_ptr<CSeasoning> m_pSeasoning;
};

} // namespace Ovenfly
