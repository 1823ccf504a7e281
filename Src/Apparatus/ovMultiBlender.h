#pragma once
#include "Src/Apparatus/ovPlaceApparatus.h"
#include "Src/Nodes/ovMultiBlenderNode.h"

namespace Ovenfly {

// Up to four independent mixing places: a tap on a stocked place starts it,
// it works for the level's time, and a tap on the finished place hands the
// product to the target cooker. An automatic machine runs every place.
class CMultiBlender : public CPlaceApparatus {
public:
  static constexpr int kMaxPlaces = 4;

  // One place's cycle.
  struct SPlaceState {
    bool stocked = false; // its stock picture is there
    int idle = 1;
    float timer = 0.0f;
  };

  CMultiBlender(const char* name, const char* nameId, int kind, CGameData* gameData,
                Ulmara::CEventDispatcher* dispatcher);

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override { CreatePlaceNodes<CMultiBlenderNode>("MultiBlenderNodeDragable", 0); }
  void RefreshVisuals() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override { return CApparatus::HitTest(point); }
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  // In automatic mode the machine's effects of the place.
  void StopActiveEmitters(int place) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }

  // The kind operations.
  virtual void StartDrag(int place);
  virtual void FinishPlace(int place);
  virtual void StartPlace(int place);
  virtual void ShowPlaceStateParts(int place, const char* state);

  void ResetPlaces();

  float m_fEffectLeadTime = 0.0f;
  std::vector<Ulmara::Layout::IObject*> m_lAcquiredTableParts;
  Quad m_aSelectionQuads[kMaxPlaces] = {};
  SPlaceState m_aPlaceStates[kMaxPlaces];

protected:
  // Hands a finished place's product to the target cooker; false (nothing
  // changed) when the target is no cooker or has no free place.
  bool HandToTarget(CApparatusNode* place);

private:
  // The ingredient level that picks the stock pictures.
  int StockLevel() const;
  // A stock picture of the level is there for the place; a machine without
  // any stock pictures needs none.
  bool HasStock(int place) const;
  bool IsPlaceShown(int place) const;
  float WorkDuration() const;
};

} // namespace Ovenfly
