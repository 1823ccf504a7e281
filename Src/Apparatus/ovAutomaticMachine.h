#pragma once
#include <string>
#include <vector>

#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CApparatus;
class CGameData;
struct SSaveData;

enum class EAutomaticMachineType : int {
  AutomaticAutoCooker = 1,
  AutomaticOuputCooker = 2,
  AutomaticHeapMachine = 3,
};

// Any text but the three names is an output cooker.
EAutomaticMachineType AutomaticMachineTypeFromString(const char* text);

// The machine of a timed special offer: its prices and durations, the offer
// state kept in the save's special-machine slot of its restaurant and type,
// and the appliances whose automatic parts it drives. The restaurant's
// fields the offer list reads (type name, restaurant, type, gem prices,
// experience and appliance names) are those of its base.
struct SAutomaticMachine : public SSpecialOfferMachine {
  SAutomaticMachine(const char* typeName, const char* nameId, int location, int costCoins, int costCoinsSecond,
                    int costGems, int costGemsSecond, int rewardXP, int gameLevel, int durationInHours,
                    float cookingTime, int placeNr, CGameData* gameData, bool hidePlaceCount,
                    bool hidePreparationTime);

  // Drives the listed appliances of the current restaurant and takes the
  // saved automatic mode over to them.
  void AttachToApparatus() override;
  // The offer was bought.
  void Expire() override { Activate(); }
  // The offer starts running now, for the whole duration.
  void Start();
  void Activate();
  void End();
  // Seconds left; ends an expired offer, and restarts one whose end lies
  // further away than the duration (the clock went back).
  int GetRemainingTime();
  int GetGemsPrice() const;
  // The second price applies once every driven appliance reached Level 2.
  void UpdateSecondPriceFlag();
  // The upgrade screen's switch for a bought machine.
  void SwitchAutomaticMode(bool on);
  void AddApparatusName(const char* name) { apparatusNames.emplace_back(name ? name : ""); }

  int endTime = 0; // game seconds; 0 none
  bool offered = false;
  std::string nameId;
  float cookingTime;
  int costCoins;
  int costCoinsSecond;
  int duration; // seconds
  int placeNr;
  EAutomaticMachineType machineType;
  int gameLevel;
  bool hidePlaceCount;
  bool hidePreparationTime;
  int reserved = 0;
  std::vector<CApparatus*> attached; // not owned
  SSaveData* saveData;
  CGameData* gameData;

private:
  void Store(int status);
};

} // namespace Ovenfly
