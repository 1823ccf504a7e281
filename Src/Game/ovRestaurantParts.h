#pragma once
#include <functional>
#include <string>

namespace Ulmara {
struct Vector2;
class CEventDispatcher;
class CResourceBase;
class ISceneNode;
} // namespace Ulmara
namespace Ulmara::Layout {
class IObject;
}

// What loading a restaurant uses of parts built elsewhere: the appliance
// factory, and the level files, the assembly from the restaurant layout and
// the interior screen. Each operation does nothing until its part takes its
// place.
namespace Ovenfly {

class CGameData;
class CRefillCupcakesPanel;
class IApparatus;
struct SCustomerState;
struct SCustomerType;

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
// The dishes the combining appliances registered in the current restaurant's
// dish table while its equipment file is read: the index of the next entry.
extern int g_iDishTableCursor;
// Rows looked up before the factory's table; a second row of a type replaces
// the first.
void RegisterApparatusFactoryEntry(SApparatusFactoryEntry entry);
void UnregisterApparatusFactoryEntry(const char* type);

// The level's coin effects over the customer places; the restaurant data's
// own manager takes its place, tests put fakes in.
class ICoinsEffects {
public:
  virtual ~ICoinsEffects() = default;
  // Restarts the place's coin emitter and shows the coins.
  virtual void ShowCoins(int /*place*/, int /*coins*/) {}
  // Restarts the place's tip emitter and marks the tip.
  virtual void ShowTips(int /*place*/, int /*tip*/) {}
  virtual void SetTableZone(int /*place*/, Ulmara::Layout::IObject* /*zone*/) {}
  // The "CoinsEffect" object of the restaurant layout.
  virtual void SetLayoutRoot(Ulmara::Layout::IObject* /*object*/) {}
  // While the restaurant's resources are requested, and once they are loaded.
  virtual void RequestLayoutResource() {}
  virtual void BindLayout() {}
  virtual void Reset() {}
};

// What the restaurant data asks of a customer place's stand or move node; the
// nodes the build-up makes offer it beside their scene-node part.
class ICustomerNode {
public:
  virtual ~ICustomerNode() = default;
  // Back to an empty place.
  virtual void Reset() {}
  // Laid out again for the current screen.
  virtual void Relayout() {}
  virtual void SetCustomerRecord(SCustomerState* /*record*/) {}
  virtual SCustomerState* GetCustomerRecord() const { return nullptr; }
  virtual void SetCustomerType(SCustomerType* /*type*/) {}
};

// The scene nodes and the panel the restaurant's build-up makes; each makes
// nothing until its class takes its place. The restaurant owns what they make.
class IRestaurantNodes {
public:
  virtual ~IRestaurantNodes() = default;
  // "ApparatusLayout": draws the restaurant layout.
  virtual Ulmara::ISceneNode* CreateApparatusLayoutNode(Ulmara::CResourceBase* /*layout*/) { return nullptr; }
  // A customer place's stand node (kind 0) or move node (kind 1).
  virtual Ulmara::ISceneNode* CreateCustomerNode(const char* /*name*/, int /*kind*/, SCustomerState* /*record*/)
  {
    return nullptr;
  }
  // The cupcake refill panel on the "RefillLayout" object.
  virtual CRefillCupcakesPanel* CreateRefillPanel(CGameData* /*gameData*/, Ulmara::Layout::IObject* /*object*/)
  {
    return nullptr;
  }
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
  virtual void RebuildLockedTables() {}
  virtual void StartLayoutObjects() {}
  virtual void RefreshRefillButton() {}

  // The interior screen.
  virtual void PrepareInteriorScreen() {}
  virtual void RequestInteriorResources() {}
  virtual void RecomputeInteriorBonuses() {}
};

} // namespace Ovenfly
