#pragma once
#include <functional>
#include <string>

namespace Ulmara {
class CEventDispatcher;
}
namespace Ulmara::Layout {
class IObject;
}

// What loading a restaurant uses of parts built elsewhere: the appliance
// factory, and the level files, the assembly from the restaurant layout and
// the interior screen. Each operation does nothing until its part takes its
// place.
namespace Ovenfly {

class CGameData;
class IApparatus;

// One row of the appliance factory: the equipment file's `Type` names it.
struct SApparatusFactoryEntry {
  using Creator = std::function<IApparatus*(const char* name, const char* nameId, int kind, CGameData* game,
                                            Ulmara::CEventDispatcher* dispatcher)>;
  std::string type;
  int kind = 0;
  Creator create;
};

// The row of that exact type name (compared case-sensitively); null when none.
const SApparatusFactoryEntry* FindApparatusFactoryEntry(const char* type);
// Rows looked up before the factory's table; a second row of a type replaces
// the first.
void RegisterApparatusFactoryEntry(SApparatusFactoryEntry entry);
void UnregisterApparatusFactoryEntry(const char* type);

// The level's coin effects over the customer places; does nothing until the
// level screen's coin effects take its place.
class ICoinsEffects {
public:
  virtual ~ICoinsEffects() = default;
  // Restarts the place's coin emitter and shows the coins.
  virtual void ShowCoins(int /*place*/, int /*coins*/) {}
  // Restarts the place's tip emitter and marks the tip.
  virtual void ShowTip(int /*place*/, int /*tip*/) {}
  virtual void AddSelectionZone(int /*place*/, Ulmara::Layout::IObject* /*zone*/) {}
  virtual void SetEffectObject(Ulmara::Layout::IObject* /*object*/) {}
  virtual void Reset() {}
};

class IRestaurantParts {
public:
  virtual ~IRestaurantParts() = default;

  // Level files and level progress.
  virtual void AcquireLevelFile(int /*level*/) {}
  virtual void ReleaseLevelFile() {}
  // Restores the restaurant's level counters from its block.
  virtual void LoadLocation() {}
  virtual void UpdateGeneratingCoins(int /*level*/) {}
  virtual void StartLevel(int /*level*/) {}

  // The restaurant built from its layout.
  virtual void BuildFromLayout() {}
  virtual void RequestResources() {}
  virtual void RebuildLockedTables() {}
  virtual void PrepareCoinEffects() {}
  virtual void StartLayoutObjects() {}
  virtual void FinishCoinEffects() {}
  virtual void RefreshRefillButton() {}
  virtual void CreateCustomers() {}

  // The interior screen.
  virtual void PrepareInteriorScreen() {}
  virtual void RequestInteriorResources() {}
  virtual void RecomputeInteriorBonuses() {}
};

} // namespace Ovenfly
