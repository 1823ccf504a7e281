#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Src/Apparatus/Location25/ovLoc25Zones.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// Restaurant 25's soda machine. How it fills drinks depends on its level,
// each way a behaviour of its own: one filling animation at levels 0 and 1,
// bottles on a conveyor at level 2, and a filling base with a back track at
// level 3. Every animation is a Spine object of the layout, stretched so
// that one filling takes the cooking time; the drink at position 1 is the
// one the player takes.
class CLoc25SodaMachine : public CCooker {
public:
  static constexpr int kLevels = 4;
  static constexpr int kPositions = 4;
  using SpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;

  // What changes with the level. The machine owns it and deletes it when the
  // level changes.
  class ApparatusDelegate {
  public:
    virtual ~ApparatusDelegate() = default;
    virtual void OnTaken() = 0;
    virtual void Setup() = 0;
    virtual void OnReturned() = 0;
    virtual void OnUsed() = 0;
  };
  class DefaultApparatusImpl;
  class Lvl2ApparatusImpl;
  class Lvl3ApparatusImpl;

  struct SSpineEntry {
    bool running = false;
    Ulmara::Layout::IObject* object = nullptr; // the layout's
  };

  CLoc25SodaMachine(const char* name, const char* nameId, int kind, CGameData* gameData,
                    Ulmara::CEventDispatcher* dispatcher);
  ~CLoc25SodaMachine() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;

  // The Spine objects of that "ApparatusPart" and "PlaceNR" (-1 for the
  // single parts).
  void RegisterSpineListener(const char* part, int kind, const char* event,
                             const Ulmara::CSpineAnimation::Listener& callback);
  Ulmara::Layout::IObject* FindSpine(const char* part, int place) const;
  void StopSpine(const char* part, int place);
  void PlaySpine(const char* part, const char* animation, int place, bool loop);
  void PoseSpine(const char* part, const char* animation, int place, float progress, bool running);
  void ShowStateParts(const char* state, bool visible);
  // Takes off every listener the behaviour registered.
  void ClearSpineListeners();
  // One production takes the cooking time; a time of 0 or less keeps the
  // speed as it was.
  void StretchToCookingTime(float duration);
  // Part of the restaurant's statistics: one more filling done.
  void CountFilling();
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
  ApparatusDelegate* GetBehaviour() const { return m_pBehaviour.get(); }

  bool m_bEventsEnabled = true;
  std::vector<SSpineEntry> m_vecSpines;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  float m_fAnimationSpeed = 1.0f;
  std::array<Loc25Zones, kLevels> m_aZones;
  std::vector<Ulmara::Layout::IObject*> m_vecBottlePlaces; // the layout's
  std::array<bool, kPositions> m_abBottleReady{};

private:
  template <class Visit>
  void ForSpines(const char* part, int place, Visit visit);
  const Loc25Zones* CurrentZones() const;
  std::unique_ptr<ApparatusDelegate> m_pBehaviour;
};

} // namespace Ovenfly
