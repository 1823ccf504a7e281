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
// the interior screen.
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
  virtual void ShowCoins(int place, int coins) = 0;
  // Restarts the place's tip emitter and marks the tip.
  virtual void ShowTips(int place, int tip) = 0;
  virtual void SetTableZone(int place, Ulmara::Layout::IObject* zone) = 0;
  // The "CoinsEffect" object of the restaurant layout.
  virtual void SetLayoutRoot(Ulmara::Layout::IObject* object) = 0;
  // While the restaurant's resources are requested, and once they are loaded.
  virtual void RequestLayoutResource() = 0;
  virtual void BindLayout() = 0;
  virtual void Reset() = 0;
};

// What the restaurant data asks of a customer place's stand or move node; the
// nodes the build-up makes offer it beside their scene-node part.
class ICustomerNode {
public:
  virtual ~ICustomerNode() = default;
  // Back to an empty place.
  virtual void Reset() = 0;
  // Laid out again for the current screen.
  virtual void Relayout() = 0;
  virtual void SetCustomerRecord(SCustomerState* record) = 0;
  virtual SCustomerState* GetCustomerRecord() const = 0;
  virtual void SetCustomerType(SCustomerType* type) = 0;
};

// The scene nodes and the panel the restaurant's build-up makes. The
// restaurant owns what they make.
class IRestaurantNodes {
public:
  virtual ~IRestaurantNodes() = default;
  // "ApparatusLayout": draws the restaurant layout.
  virtual Ulmara::ISceneNode* CreateApparatusLayoutNode(Ulmara::CResourceBase* layout) = 0;
  // A customer place's stand node (kind 0) or move node (kind 1).
  virtual Ulmara::ISceneNode* CreateCustomerNode(const char* name, int kind, SCustomerState* record) = 0;
  // The cupcake refill panel on the "RefillLayout" object.
  virtual CRefillCupcakesPanel* CreateRefillPanel(CGameData* gameData, Ulmara::Layout::IObject* object) = 0;
};

class IRestaurantParts {
public:
  virtual ~IRestaurantParts() = default;

  // Level files and level progress.
  virtual void AcquireLevelFile(int level) = 0;
  virtual void ReleaseLevelFile() = 0;
  // Restores the restaurant's level counters from its block.
  virtual void LoadLocation() = 0;
  virtual void UpdateGeneratingCoins(int level) = 0;
  virtual void StartLevel(int level) = 0;

  // Once the restaurant is built from its layout.
  virtual void RefreshRefillButton() = 0;

  // The interior screen.
  virtual void PrepareInteriorScreen() = 0;
  virtual void RequestInteriorResources() = 0;
  virtual void RecomputeInteriorBonuses() = 0;
};

} // namespace Ovenfly
