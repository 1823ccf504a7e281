#pragma once
#include <vector>

#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// A heap that fills itself: while a finger rests on its machine zone it
// makes one portion of its base ingredient per work duration, up to a tray
// of three; portions that wait past the ingredient's expiration time show a
// warning, fade and are gone. Taking a portion works as on a heap.
class CHeapMachine : public CHeap {
public:
  static constexpr float kPortionFadeTime = 0.3f;

  // One portion on the tray, in the order they were made.
  struct SPortion {
    Ulmara::Layout::IObject* picture = nullptr;
    Ulmara::Layout::IObject* warning = nullptr; // the effect of the same place, if any
    float age = 0.0f;
    float fadeTime = kPortionFadeTime;
    int place = -1;
    bool warned = false;
  };

  CHeapMachine(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void StartWorking(bool playSound) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }
  void UnbindLayout() override;
  void ReturnPortion(const Vector2& from) override;
  void RefreshIngredientParts(bool visible) override;
  void AddPortions(int count) override;
  Ulmara::Layout::IObject* TakePortion() override;
  void OnPortionGone(bool trashed) override;

  void StartProduction();
  void StopProduction();
  void ResetProduction();
  // Forgets the portions whose pictures were taken away.
  void DropTakenPortions();
  bool HitMachineZone(const Vector2& point) const;

  int m_iCapacity = 3;
  int m_iPortionsAtStart = 0;
  bool m_bQuiet = false; // automatic mode: the start sound is not playing
  float m_fWorkTimer = 0.0f;
  std::vector<SPortion> m_lPortionRecords;
  std::vector<Quad> m_lMachineQuads;

protected:
  bool IsCurrentPart(const Ulmara::Layout::IObject* part) const override { return MatchesLevels(part); }

private:
  // The ingredient's expiration time; 0 when its portions never spoil.
  float ExpirationTime() const;
  // The visible portion waiting longest that has not expired; the later
  // one of equal ages.
  SPortion* OldestFreshPortion();
  void Produce(float dt);
  void Spoil(float dt);
  // Production ends; a level reset stops the automatic part's effects at
  // once rather than letting them run out.
  void EndProduction(bool reset);
};

} // namespace Ovenfly
