#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "Src/Apparatus/Location18/ovLoc18Faders.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The wood-fired oven of restaurant 18: two doors, each serving every second
// place, a firebox fed by the wood pile and a thermometer. Items cook only
// behind a closed door while the oven is hot; the heat level sets how fast,
// and overheating burns everything behind a closed door. The heat model is
// in ovLoc18CookerHeat.cpp.
class CLoc18Cooker : public CCooker {
public:
  using Zone = std::array<Vector2, 4>;
  static constexpr int kDoors = 2;
  static constexpr int kHeatLevels = 4;
  enum EDoorState : int { DOOR_OPEN = 0, DOOR_CLOSED = 1, DOOR_CLOSING = 2 };

  struct SDoor {
    Zone aZones[3] = {}; // by state; a closing door has none
    int eState = DOOR_OPEN;
    bool bInUse = true;
    bool bEnabled = true;
    Ulmara::Layout::IObject* pSpine = nullptr;
    std::vector<Ulmara::Layout::IObject*> lStateEffects;
    std::vector<CLoc18Effect> lIndicators;
    std::vector<Ulmara::Layout::IObject*> lFinishedEffects;
    std::vector<CLoc18Effect> lInputEffects;
    std::vector<Ulmara::Layout::IObject*> lSpines;
    Ulmara::Layout::IObject* pTrigger = nullptr;
    // Ids of the track entries playing the latest opening and closing; the
    // entries themselves go with the next clear. 0: none.
    uint64_t uOpenRun = 0;
    uint64_t uCloseRun = 0;
  };

  CLoc18Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);
  ~CLoc18Cooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  // Its own nodes time the cooking at the oven's heat.
  void CreateItemNodes() override;
  // The oven never breaks down.
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& /*point*/, IItemNode* /*dragged*/) override { return false; }
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  // Every place's effects, and the carried item's, take their emitters.
  void ResetItems() override;
  void InitSounds() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // The carried item shows its own pictures of the place item's stage and
  // remembers where it came from.
  void TakeItem(CItemNode* place) override;

  // "Input" (the firebox), "Door" (of that number), "Thermometer".
  void SetPartPaused(const char* part, int door, bool paused);

  // The heat model.
  void AddWood(float burnRate, float temperatureGain);
  void SetFireboxDoor(int closed);
  void UpdateHeatLevel();
  void FadeFire(int show, int hide, bool hideAll);
  // The temperature of this frame; answers the cooking factor for the places.
  float StepTemperature(float dt);

  // Doors: numbers 1 and 2; place 1, 3, 5 … behind door 1.
  static int DoorOfPlace(int place) { return 1 + (place - 1) % 2; }
  void OpenDoor(int door);
  void CloseDoor(int door);
  void PlayDoorAnimation(int door, const char* animation);
  void RefreshTriggers();
  void RefreshDoorStateEffects();
  void RefreshHeatEffects();
  void StartDoorEffect(int place, const char* state);

  // Sounds of the oven's two tables; nothing for a missing sound.
  void PlayOwnSound(Ulmara::CSoundData* sound, Ulmara::SSoundHandle* handle, bool restart);
  void StopOwnSound(const Ulmara::SSoundHandle& handle);
  // The firebox's loop follows the state of the busy door; false when the
  // other door decided it.
  bool UpdateFireboxSound(int door);

  std::vector<Ulmara::Layout::IObject*> m_lstOutputParts;
  std::vector<Ulmara::Layout::IObject*> m_lstSoundObjects;
  Zone m_aFireboxZones[2] = {}; // open, closed
  Ulmara::Layout::IObject* m_apHeatEmitters[kHeatLevels] = {};
  int m_eFireboxDoor = 1;
  int m_iFireIndex = 0;
  bool m_bWoodArriving = false;
  bool m_bFireboxActive = true;
  Ulmara::Layout::IObject* m_pFireboxSpine = nullptr;
  Ulmara::Layout::IObject* m_pThermometerSpine = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_lstFireboxSpines;
  std::vector<CLoc18Sprite> m_lstFireSprites;
  std::vector<CLoc18Effect> m_lstFireEffects;
  Ulmara::CSoundData* m_apOvenSounds[kApparatusSoundCount] = {};
  Ulmara::SSoundHandle m_aOvenSoundHandles[kApparatusSoundCount] = {};
  SDoor m_aDoors[kDoors];
  float m_afHeatSpeed[kHeatLevels] = {0.0f, 1.0f, 1.25f, 10000.0f};
  float m_fTemperature = 0.0f; // 1.0 is 100 percent
  float m_fBurnRate = 0.0f;
  float m_fOpenHeatLoss = 0.0f;
  float m_fMaxTemperature = 0.0f;
  float m_fShownTemperature = 0.0f;
  int m_iTriggerLevel = 0;
  int m_iHeatLevel = 0;
  bool m_bLevelChanged = true;
  bool m_bThermometerActive = true;
  bool m_bSoundsAcquired = false;
  Ulmara::CSoundData* m_apFireboxSounds[kApparatusSoundCount] = {};
  Ulmara::SSoundHandle m_aFireboxSoundHandles[kApparatusSoundCount] = {};
  float m_afMeterBreaks[kHeatLevels] = {0.0f, 0.33f, 0.66f, 1.0f};
  float m_afMeterPositions[kHeatLevels] = {0.0f, 0.28f, 0.74f, 1.0f};

private:
  // A place's picture: a scene of a level shows its pictures on the place;
  // the first one bound is drawn by the place.
  void BindOutputPart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  SDoor* Door(int door) { return door >= 1 && door <= kDoors ? &m_aDoors[door - 1] : nullptr; }
  // A place of the door holds an item.
  bool DoorBusy(int door) const;
  // "Burning" when a place behind it is burned, "Active" when one holds a
  // raw or cooked item, else null.
  const char* WantedDoorState(int door) const;
  bool IsDoorRunComplete(const SDoor& door) const;
  void OnDoorAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnFireboxAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void ResetThermometer();
  void PlaceMeterNeedle();
  bool InLevel() const;
};

} // namespace Ovenfly
