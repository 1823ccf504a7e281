#pragma once
#include <vector>

#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

// What the batch machines share: one timer for the whole machine, the
// state parts shown while idle or cooking, the "DelayedActive" fade and
// the batch's start and end.
class CBatchApparatus : public CApparatus {
public:
  enum ECookState : int { COOK_IDLE = 0, COOK_COOKING = 1 };
  enum EFadePhase : int { FADE_IN = 1, FADE_SHOWN = 2, FADE_OUT = 3 };

  struct SAutoCookerPart {
    float timer = 0.0f;
    int value = 0;
    Ulmara::Layout::IObject* object = nullptr;
  };

  using CApparatus::CApparatus;

  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;

  virtual void FinishCooking(bool playSound);
  virtual void StartCooking(bool playSound);
  virtual void UpdateDelayedActive(float dt);
  void ShowStateParts(int state);

  bool m_bOnCookIgnoreDragingPlace = false;
  bool m_bReverseOutputTake = false;
  float m_fFadeTimer = 0.0f;
  float m_fCookTimer = 0.0f;
  int m_eCookState = COOK_IDLE;
  int m_eFadePhase = FADE_IN;
  Ulmara::Layout::IObject* m_pSelectionZone = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_lDragableParts;
  std::vector<SAutoCookerPart> m_lParts; // filled at the front
  std::vector<SAutoCookerPart> m_lVisibleParts;

protected:
  int IngredientLevel() const;
  // A part of the current appliance and ingredient levels.
  bool MatchesLevels(const Ulmara::Layout::IObject* part) const;
  // The parts of the current levels become the visible ones, shown when
  // they belong to the idle state (none in automatic mode).
  void RefreshVisibleParts();
  // The level's OutputCount, or its PlaceCount when it has none.
  int BatchSize() const;
  // The batch's timer runs; true once it reached the duration.
  bool AdvanceBatchTimer(float dt);
  // Effects of the visible parts advance, or stop.
  void UpdateVisibleEffects(float dt);
  void StopVisibleEffects();
  // The part list and the idle-state rule shared by both binding tables.
  void AddPart(Ulmara::Layout::IObject* object);
  // The machine's part resources of the current levels.
  template <class Visit>
  void ForLevelParts(Visit visit) const
  {
    for (const SAutoCookerPart& part : m_lParts)
      if (MatchesLevels(part.object))
        visit(part.object);
  }
  // A tap on the idle machine starts it, one on the repair button repairs.
  int TapToStart(const Vector2& point);
  // The sound 1 stop at the end of a batch.
  virtual bool ForceWorkingSoundStop() const { return false; }
};

} // namespace Ovenfly
