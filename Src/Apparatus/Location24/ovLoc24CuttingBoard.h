#pragma once
#include <array>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"

namespace Ovenfly {

class CGameData;

// The cutting board of restaurant 24: every place chops its own item through
// three stages of taps, with a pool of chop effects at the pointer and
// alternating chop sounds. Restaurant 22's board builds on it.
class CLoc24CuttingBoard : public CLoc19CuttingBoard {
public:
  struct SSelectionZone {
    explicit SSelectionZone(Ulmara::Layout::IObject* zone);
    bool Contains(const Vector2& point) const;
    Vector2 Centre() const;

    Ulmara::Layout::IObject* object; // the layout's
    Quad corners;
  };

  struct SCutSounds {
    // The sound number played: 1 first tap, 4 last chop, else 2 and 3 in
    // turn; the turn is shared by all places.
    int Play(int taps, int stage);

    std::vector<Ulmara::Layout::IObject*> sounds; // by their "PlaceNR"
    int next = 2;
    CGameData* gameData = nullptr;
  };

  // Chop (kind 0) and finish (kind 1) effects per ingredient row; quick
  // chops take the chop effect's copies in turn so they overlap.
  class SCutEffects {
  public:
    static constexpr int kRows = 6;
    static constexpr int kKinds = 2;
    static constexpr int kInstances[kKinds] = {3, 1};

    virtual ~SCutEffects();
    virtual void Init(std::vector<Ulmara::Layout::IObject*> effects, CGameData* gameData);
    virtual void StopAll();
    virtual int GetIngredientIndex(const std::string& ingredient) const;

    void Update(float dt);
    void Play(int row, int kind, const Vector2& position);

    std::array<std::vector<Ulmara::Layout::IObject*>, kRows * kKinds> pools;
    std::array<int, kRows * kKinds> ring{};

  private:
    // The copies belong to the effect's container once inserted.
    std::vector<Ulmara::Layout::IObject*> m_clones;
  };

  using CLoc19CuttingBoard::CLoc19CuttingBoard;
  ~CLoc24CuttingBoard() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void OnItemArrived(int place) override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  // 0: the level's PlaceCount; 1: the taps of all three stages.
  int GetLevelValue(int what, int level) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PickUpItem(CItemNode* place) override;

  virtual std::unique_ptr<SCutEffects> MakeCutEffects() const { return std::make_unique<SCutEffects>(); }
  virtual std::string GetCutIngredientName(CItemNode* place) const;
  virtual void OnCutFinished(int /*place*/) {}

  Ulmara::Layout::IObject* FindStageObject(const std::string& ingredient, int place, int stage);
  // The upgrade record of that level, the last when several have it.
  const SApparatusUpgrade* FindUpgradeRecord(int level) const;
  int PlaceStage(int place) const;

  std::map<std::string, std::vector<Ulmara::Layout::IObject*>> m_mapStageObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecCutEffectObjects;
  std::list<SSelectionZone> m_lstSelectionZones;
  std::unique_ptr<SCutEffects> m_pCutEffects;
  SCutSounds m_cutSounds;
  std::vector<int> m_vecPlaceStage; // by place - 1
  std::vector<int> m_vecPlaceTaps;  // by place - 1

protected:
  // The first zone of the current level holding the point.
  const SSelectionZone* ZoneAt(const Vector2& point) const;
  // The free shown place whose zone of the current level holds the point and
  // that also meets the board's own need, if it has one.
  CItemNode* FreePlaceAt(const Vector2& at, const std::function<bool(CItemNode&)>& alsoNeeds = {});

private:
  void ShowStage(CItemNode* place, int stage, bool visible);
  void Chop(CItemNode* place, const Vector2& point);
};

} // namespace Ovenfly
