/*
 * Turns an appliance type name into the kind number and the function that builds it. A fixed table
 * lists the built-in types, and a second, changeable list is searched before it, so a registered
 * row can replace a built-in one without editing the table. Lookup hands out a pointer to a row
 * and builds nothing itself; the caller takes the creator from the row and calls it. Registering
 * and unregistering touch the changeable list alone.
 */
#include "Src/Apparatus/ovApparatusFactory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Src/Apparatus/Location18/ovLoc18Combiner.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/Location18/ovLoc18CuttingBoard.h"
#include "Src/Apparatus/Location18/ovLoc18Spawner.h"
#include "Src/Apparatus/Location18/ovLoc18Wood.h"
#include "Src/Apparatus/Location19/ovLoc19Combiner.h"
#include "Src/Apparatus/Location19/ovLoc19Cooker.h"
#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"
#include "Src/Apparatus/Location19/ovLoc19Heap.h"
#include "Src/Apparatus/Location19/ovLoc19Sink.h"
#include "Src/Apparatus/Location19/ovLoc19Warmer.h"
#include "Src/Apparatus/Location19/ovLoc19Wrapper.h"
#include "Src/Apparatus/Location14/ovLoc14Spawner.h"
#include "Src/Apparatus/Location15/ovLoc15Blender.h"
#include "Src/Apparatus/Location15/ovLoc15Combiner.h"
#include "Src/Apparatus/Location15/ovLoc15CreamMixer.h"
#include "Src/Apparatus/Location15/ovLoc15Cupcakes.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"
#include "Src/Apparatus/Location17/ovLoc17Combiner.h"
#include "Src/Apparatus/Location17/ovLoc17Container.h"
#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"
#include "Src/Apparatus/Location17/ovLoc17Heap.h"
#include "Src/Apparatus/Location20/ovLoc20Boiler.h"
#include "Src/Apparatus/Location20/ovLoc20Combiner.h"
#include "Src/Apparatus/Location20/ovLoc20Grill.h"
#include "Src/Apparatus/Location20/ovLoc20IceShaver.h"
#include "Src/Apparatus/Location20/ovLoc20RiceCooker.h"
#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"
#include "Src/Apparatus/Location7/ovLoc7Cooker.h"
#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"
#include "Src/Apparatus/Location7/ovLoc7Warmer.h"
#include "Src/Apparatus/Location21/ovLoc21AutoCooker.h"
#include "Src/Apparatus/Location21/ovLoc21Combiner.h"
#include "Src/Apparatus/Location21/ovLoc21CreamDispenser.h"
#include "Src/Apparatus/Location21/ovLoc21IcedCoffeeMaker.h"
#include "Src/Apparatus/Location22/ovLoc22AutoCooker.h"
#include "Src/Apparatus/Location22/ovLoc22Cooker.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Apparatus/Location22/ovLoc22Heap.h"
#include "Src/Apparatus/Location22/ovLoc22Spawner.h"
#include "Src/Apparatus/Location22/ovLoc22Warmer.h"
#include "Src/Apparatus/Location22/ovLoc22Wrapper.h"
#include "Src/Apparatus/Location23/ovLoc23AutoCooker.h"
#include "Src/Apparatus/Location23/ovLoc23Boiler.h"
#include "Src/Apparatus/Location23/ovLoc23Cooker.h"
#include "Src/Apparatus/Location23/ovLoc23CuttingBoard.h"
#include "Src/Apparatus/Location23/ovLoc23Spawner.h"
#include "Src/Apparatus/Location24/ovLoc24Combiner.h"
#include "Src/Apparatus/Location24/ovLoc24CuttingBoard.h"
#include "Src/Apparatus/Location24/ovLoc24NoodleCooker.h"
#include "Src/Apparatus/Location24/ovLoc24RiceCooker.h"
#include "Src/Apparatus/Location24/ovLoc24Spawner.h"
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"
#include "Src/Apparatus/Location25/ovLoc25SeasoningBoard.h"
#include "Src/Apparatus/Location25/ovLoc25SodaMachine.h"
#include "Src/Apparatus/Location27/ovLoc27Combiner.h"
#include "Src/Apparatus/Location27/ovLoc27ContactGrill.h"
#include "Src/Apparatus/Location27/ovLoc27Grill.h"
#include "Src/Apparatus/Location27/ovLoc27Heap.h"
#include "Src/Apparatus/Location27/ovLoc27SpawnerCombiner.h"
#include "Src/Apparatus/Location27/ovLoc27TzatzikiMaker.h"
#include "Src/Apparatus/Location27/ovLoc27Wrapper.h"
#include "Src/Apparatus/Location24/ovLoc24Wok.h"
#include "Src/Apparatus/Location26/ovLoc26Blender.h"
#include "Src/Apparatus/Location26/ovLoc26CandyPress.h"
#include "Src/Apparatus/Location26/ovLoc26Freezer.h"
#include "Src/Apparatus/Location26/ovLoc26SyrupHeap.h"
#include "Src/Apparatus/Location26/ovLoc26Tabletop.h"
#include "Src/Apparatus/Location29/ovLoc29Combiner.h"
#include "Src/Apparatus/Location29/ovLoc29FoodWarmer.h"
#include "Src/Apparatus/Location29/ovLoc29Oven.h"
#include "Src/Apparatus/Location29/ovLoc29RollingPin.h"
#include "Src/Apparatus/Location29/ovLoc29TeaPot.h"
#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28Combiner.h"
#include "Src/Apparatus/Location28/ovLoc28Cooker.h"
#include "Src/Apparatus/Location28/ovLoc28Press.h"
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"
#include "Src/Apparatus/Location28/ovLoc28Spawner.h"
#include "Src/Apparatus/Location30/ovLoc30Combiner.h"
#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"
#include "Src/Apparatus/Location30/ovLoc30Grill.h"
#include "Src/Apparatus/Location30/ovLoc30GrillBasket.h"
#include "Src/Apparatus/Location30/ovLoc30Heap.h"
#include "Src/Apparatus/Location30/ovLoc30Smoothie.h"
#include "Src/Apparatus/Location30/ovLoc30SoupMaker.h"
#include "Src/Apparatus/Location32/ovLoc32Combiner.h"
#include "Src/Apparatus/Location32/ovLoc32Cooker.h"
#include "Src/Apparatus/Location32/ovLoc32MultiBlender.h"
#include "Src/Apparatus/Location32/ovLoc32NachoMachine.h"
#include "Src/Apparatus/Location32/ovLoc32Spawner.h"
#include "Src/Apparatus/Location32/ovLoc32TrashBin.h"
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"
#include "Src/Apparatus/Location33/ovLoc33AutoCooker.h"
#include "Src/Apparatus/Location33/ovLoc33CreamDispenser.h"
#include "Src/Apparatus/Location33/ovLoc33EspressoMachine.h"
#include "Src/Apparatus/Location33/ovLoc33Grinder.h"
#include "Src/Apparatus/Location33/ovLoc33Heap.h"
#include "Src/Apparatus/Location33/ovLoc33MilkSteamer.h"
#include "Src/Apparatus/Location33/ovLoc33Scoop.h"
#include "Src/Apparatus/Location33/ovLoc33Tabletop.h"
#include "Src/Apparatus/Location33/ovLoc33TrashBin.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCooker.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCookerCombiner.h"
#include "Src/Apparatus/Location35/ovLoc35Boiler.h"
#include "Src/Apparatus/Location35/ovLoc35Combiner.h"
#include "Src/Apparatus/Location35/ovLoc35CuttingBoard.h"
#include "Src/Apparatus/Location35/ovLoc35Samovar.h"
#include "Src/Apparatus/Location35/ovLoc35Wrapper.h"
#include "Src/Apparatus/Location36/ovLoc36Combiner.h"
#include "Src/Apparatus/Location36/ovLoc36Cooker.h"
#include "Src/Apparatus/Location36/ovLoc36Dispenser.h"
#include "Src/Apparatus/Location36/ovLoc36Fridge.h"
#include "Src/Apparatus/Location36/ovLoc36Grill.h"
#include "Src/Apparatus/Location36/ovLoc36Spawner.h"
#include "Src/Apparatus/Location36/ovLoc36TwoStepsCooker.h"
#include "Src/Apparatus/ovApparatusContainer.h"
#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Apparatus/ovBlower.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovDispenser.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Apparatus/ovHeapMachine.h"
#include "Src/Apparatus/ovMultiBlender.h"
#include "Src/Apparatus/ovMultiCooker.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Apparatus/ovWarmer.h"
#include "Src/Apparatus/ovTrashBin.h"

namespace Ovenfly {
namespace {

using K = EApparatusKind;

// One instantiation per appliance class gives each row a plain function with the same signature. T
// has to derive from IApparatus and offer a constructor with these five parameters, as
// CApparatusContainer does; a class that does not fit fails to compile at its row in the table.
template <class T>
IApparatus* Make(const char* name, const char* nameId, int kind, CGameData* game, Ulmara::CEventDispatcher* dispatcher)
{
  // The caller receives a raw pointer and with it the duty to delete the object. The kind is
  // passed straight on and not looked up, so the caller has to hand over the kind of the same row;
  // another number would build the right class with the wrong kind.
  return new T(name, nameId, kind, game, dispatcher);
}

// Keeps the table rows short and typed: a row takes an EApparatusKind, so a bare number in its
// place does not compile, while the entry itself stores an int. That is the form in which
// CApparatusContainer copies it into m_eChildKind.
SApparatusFactoryEntry ApparatusFactoryRow(const char* type, K kind, SApparatusFactoryEntry::Creator create)
{
  return {type, int(kind), std::move(create)};
}

// Rows put in front of the table; tests build their own appliances this way.
std::vector<SApparatusFactoryEntry>& ExtraRows()
{
  // Being local to the function, the list is constructed on the first call. A registration made
  // while other files' static objects are still being constructed therefore finds a working list,
  // which a namespace-level vector would not promise. The list is returned by reference, so
  // lookup, registration and removal all work on the same rows for as long as the program runs.
  static std::vector<SApparatusFactoryEntry> rows;
  return rows;
}

} // namespace

// The type is the name used in the equipment data, and it need not match the class:
// "Loc30SmoothieMachine" builds CLoc30Smoothie and "Loc32Trash" builds CLoc32TrashBin. Many types
// share a kind, and the kind cannot be told from the name: Loc17CookerCombiner has the kind
// CookerCombiner, but Loc25CookerCombiner has Combiner, and Loc35AutoCooker has
// AutoCookerCombiner. CoinsCollector has a kind but no creator, so finding a row does not yet mean
// an object can be built from it. The array size is a named constant, so adding a row means
// raising kApparatusFactoryRowCount too; surplus rows do not compile.
const SApparatusFactoryEntry g_ApparatusFactory[kApparatusFactoryRowCount] = {
    ApparatusFactoryRow("Heap", K::Heap, Make<CHeap>),
    ApparatusFactoryRow("Combiner", K::Combiner, Make<CCombiner>),
    ApparatusFactoryRow("Cooker", K::Cooker, Make<CCooker>),
    ApparatusFactoryRow("Trash", K::Trash, Make<CTrashBin>),
    ApparatusFactoryRow("AutoCooker", K::AutoCooker, Make<CAutoCooker>),
    ApparatusFactoryRow("Warmer", K::Warmer, Make<CWarmer>),
    ApparatusFactoryRow("Spawner", K::Spawner, Make<CSpawner>),
    ApparatusFactoryRow("CoinsCollector", K::CoinsCollector, nullptr),
    ApparatusFactoryRow("Dispenser", K::Dispenser, Make<CDispenser>),
    ApparatusFactoryRow("ApparatusContainer", K::ApparatusContainer, Make<CApparatusContainer>),
    ApparatusFactoryRow("Blower", K::Blower, Make<CBlower>),
    ApparatusFactoryRow("Blender", K::Blender, Make<CBlender>),
    ApparatusFactoryRow("HeapMachine", K::HeapMachine, Make<CHeapMachine>),
    ApparatusFactoryRow("MultiBlender", K::MultiBlender, Make<CMultiBlender>),
    ApparatusFactoryRow("AutoCookerCombiner", K::AutoCookerCombiner, Make<CAutoCookerCombiner>),
    ApparatusFactoryRow("MultiCooker", K::MultiCooker, Make<CMultiCooker>),
    ApparatusFactoryRow("Loc7Cooker", K::Cooker, Make<CLoc7Cooker>),
    ApparatusFactoryRow("Loc7CoffeeMaker", K::Cooker, Make<CLoc7CoffeeMaker>),
    ApparatusFactoryRow("Loc7CreamDispenser", K::Cooker, Make<CLoc7CreamDispenser>),
    ApparatusFactoryRow("Loc7Warmer", K::Warmer, Make<CLoc7Warmer>),
    ApparatusFactoryRow("Loc14Spawner", K::Spawner, Make<CLoc14Spawner>),
    ApparatusFactoryRow("Loc15Blender", K::MultiBlender, Make<CLoc15Blender>),
    ApparatusFactoryRow("Loc15Heap", K::Heap, Make<CLoc15Heap>),
    ApparatusFactoryRow("Loc15WaffleCooker", K::Loc15WaffleCooker, Make<CLoc15WaffleCooker>),
    ApparatusFactoryRow("Loc15CreamMixer", K::AutoCooker, Make<CLoc15CreamMixer>),
    ApparatusFactoryRow("Loc15Combiner", K::Combiner, Make<CLoc15Combiner>),
    ApparatusFactoryRow("Loc15Cupcakes", K::Heap, Make<CLoc15Cupcakes>),
    ApparatusFactoryRow("Loc17Combiner", K::Combiner, Make<CLoc17Combiner>),
    ApparatusFactoryRow("Loc17CookerCombiner", K::CookerCombiner, Make<CLoc17CookerCombiner>),
    ApparatusFactoryRow("Loc17Container", K::Loc17Container, Make<CLoc17Container>),
    ApparatusFactoryRow("Loc17Heap", K::Heap, Make<CLoc17Heap>),
    ApparatusFactoryRow("Loc18Cooker", K::Loc18Cooker, Make<CLoc18Cooker>),
    ApparatusFactoryRow("Loc18Combiner", K::Combiner, Make<CLoc18Combiner>),
    ApparatusFactoryRow("Loc18CuttingBoard", K::Cooker, Make<CLoc18CuttingBoard>),
    ApparatusFactoryRow("Loc18Spawner", K::Spawner, Make<CLoc18Spawner>),
    ApparatusFactoryRow("Loc18Wood", K::Heap, Make<CLoc18Wood>),
    ApparatusFactoryRow("Loc19Cooker", K::Cooker, Make<CLoc19Cooker>),
    ApparatusFactoryRow("Loc19Combiner", K::Combiner, Make<CLoc19Combiner>),
    ApparatusFactoryRow("Loc19CuttingBoard", K::Cooker, Make<CLoc19CuttingBoard>),
    ApparatusFactoryRow("Loc19Heap", K::Heap, Make<CLoc19Heap>),
    ApparatusFactoryRow("Loc19Sink", K::Cooker, Make<CLoc19Sink>),
    ApparatusFactoryRow("Loc19Warmer", K::Warmer, Make<CLoc19Warmer>),
    ApparatusFactoryRow("Loc19Wrapper", K::Combiner, Make<CLoc19Wrapper>),
    ApparatusFactoryRow("Loc20Boiler", K::Cooker, Make<CLoc20Boiler>),
    ApparatusFactoryRow("Loc20Combiner", K::Combiner, Make<CLoc20Combiner>),
    ApparatusFactoryRow("Loc20Grill", K::Cooker, Make<CLoc20Grill>),
    ApparatusFactoryRow("Loc20IceShaver", K::Combiner, Make<CLoc20IceShaver>),
    ApparatusFactoryRow("Loc20RiceCooker", K::Cooker, Make<CLoc20RiceCooker>),
    ApparatusFactoryRow("Loc20Wrapper", K::Combiner, Make<CLoc20Wrapper>),
    ApparatusFactoryRow("Loc21AutoCooker", K::AutoCooker, Make<CLoc21AutoCooker>),
    ApparatusFactoryRow("Loc21CoffeeMaker", K::Cooker, Make<CLoc21CoffeeMaker>),
    ApparatusFactoryRow("Loc21Combiner", K::Combiner, Make<CLoc21Combiner>),
    ApparatusFactoryRow("Loc21CreamDispenser", K::Cooker, Make<CLoc21CreamDispenser>),
    ApparatusFactoryRow("Loc21IcedCoffeeMaker", K::Cooker, Make<CLoc21IcedCoffeeMaker>),
    ApparatusFactoryRow("Loc23AutoCooker", K::AutoCooker, Make<CLoc23AutoCooker>),
    ApparatusFactoryRow("Loc22AutoCooker", K::AutoCooker, Make<CLoc22AutoCooker>),
    ApparatusFactoryRow("Loc22CuttingBoard", K::Cooker, Make<CLoc22CuttingBoard>),
    ApparatusFactoryRow("Loc22Cooker", K::Cooker, Make<CLoc22Cooker>),
    ApparatusFactoryRow("Loc22Heap", K::Heap, Make<CLoc22Heap>),
    ApparatusFactoryRow("Loc22Spawner", K::Spawner, Make<CLoc22Spawner>),
    ApparatusFactoryRow("Loc22Warmer", K::Warmer, Make<CLoc22Warmer>),
    ApparatusFactoryRow("Loc22Wrapper", K::Combiner, Make<CLoc22Wrapper>),
    ApparatusFactoryRow("Loc23Boiler", K::Cooker, Make<CLoc23Boiler>),
    ApparatusFactoryRow("Loc23Cooker", K::Cooker, Make<CLoc23Cooker>),
    ApparatusFactoryRow("Loc23CuttingBoard", K::Cooker, Make<CLoc23CuttingBoard>),
    ApparatusFactoryRow("Loc23Spawner", K::Spawner, Make<CLoc23Spawner>),
    ApparatusFactoryRow("Loc24Combiner", K::Combiner, Make<CLoc24Combiner>),
    ApparatusFactoryRow("Loc24CuttingBoard", K::Cooker, Make<CLoc24CuttingBoard>),
    ApparatusFactoryRow("Loc24NoodleCooker", K::Cooker, Make<CLoc24NoodleCooker>),
    ApparatusFactoryRow("Loc24RiceCooker", K::Cooker, Make<CLoc24RiceCooker>),
    ApparatusFactoryRow("Loc24Spawner", K::Spawner, Make<CLoc24Spawner>),
    ApparatusFactoryRow("Loc24Wok", K::Cooker, Make<CLoc24Wok>),
    ApparatusFactoryRow("Loc25CookerCombiner", K::Combiner, Make<CLoc25CookerCombiner>),
    ApparatusFactoryRow("Loc25SeasoningBoard", K::Combiner, Make<CLoc25SeasoningBoard>),
    ApparatusFactoryRow("Loc25SodaMachine", K::Cooker, Make<CLoc25SodaMachine>),
    ApparatusFactoryRow("Loc26Blender", K::MultiBlender, Make<CLoc26Blender>),
    ApparatusFactoryRow("Loc26CandyPress", K::Cooker, Make<CLoc26CandyPress>),
    ApparatusFactoryRow("Loc26Freezer", K::Warmer, Make<CLoc26Freezer>),
    ApparatusFactoryRow("Loc26SyrupHeap", K::Heap, Make<CLoc26SyrupHeap>),
    ApparatusFactoryRow("Loc26Tabletop", K::Combiner, Make<CLoc26Tabletop>),
    ApparatusFactoryRow("Loc27Combiner", K::Combiner, Make<CLoc27Combiner>),
    ApparatusFactoryRow("Loc27ContactGrill", K::Cooker, Make<CLoc27ContactGrill>),
    ApparatusFactoryRow("Loc27Grill", K::Cooker, Make<CLoc27Grill>),
    ApparatusFactoryRow("Loc27Heap", K::Heap, Make<CLoc27Heap>),
    ApparatusFactoryRow("Loc27SpawnerCombiner", K::CookerCombiner, Make<CLoc27SpawnerCombiner>),
    ApparatusFactoryRow("Loc27TzatzikiMaker", K::Cooker, Make<CLoc27TzatzikiMaker>),
    ApparatusFactoryRow("Loc27Wrapper", K::Combiner, Make<CLoc27Wrapper>),
    ApparatusFactoryRow("Loc28Press", K::AutoCooker, Make<CLoc28Press>),
    ApparatusFactoryRow("Loc28Activator", K::AutoCooker, Make<CLoc28Activator>),
    ApparatusFactoryRow("Loc28Spawner", K::Spawner, Make<CLoc28Spawner>),
    ApparatusFactoryRow("Loc28SoupMaker", K::AutoCooker, Make<CLoc28SoupMaker>),
    ApparatusFactoryRow("Loc28Cooker", K::Cooker, Make<CLoc28Cooker>),
    ApparatusFactoryRow("Loc28Combiner", K::Combiner, Make<CLoc28Combiner>),
    ApparatusFactoryRow("Loc29RollingPin", K::AutoCooker, Make<CLoc29RollingPin>),
    ApparatusFactoryRow("Loc29Combiner", K::Combiner, Make<CLoc29Combiner>),
    ApparatusFactoryRow("Loc29Oven", K::Cooker, Make<CLoc29Oven>),
    ApparatusFactoryRow("Loc29FoodWarmer", K::Warmer, Make<CLoc29FoodWarmer>),
    ApparatusFactoryRow("Loc29TeaPot", K::AutoCooker, Make<CLoc29TeaPot>),
    ApparatusFactoryRow("Loc30Grill", K::Cooker, Make<CLoc30Grill>),
    ApparatusFactoryRow("Loc30GrillBasket", K::Combiner, Make<CLoc30GrillBasket>),
    ApparatusFactoryRow("Loc30SoupMaker", K::AutoCooker, Make<CLoc30SoupMaker>),
    ApparatusFactoryRow("Loc30Combiner", K::Combiner, Make<CLoc30Combiner>),
    ApparatusFactoryRow("Loc30FoodWarmer", K::Warmer, Make<CLoc30FoodWarmer>),
    ApparatusFactoryRow("Loc30SmoothieMachine", K::Cooker, Make<CLoc30Smoothie>),
    ApparatusFactoryRow("Loc30Heap", K::Heap, Make<CLoc30Heap>),
    ApparatusFactoryRow("Loc32MultiBlender", K::MultiBlender, Make<CLoc32MultiBlender>),
    ApparatusFactoryRow("Loc32Spawner", K::Spawner, Make<CLoc32Spawner>),
    ApparatusFactoryRow("Loc32TwoStepsCooker", K::Cooker, Make<CLoc32TwoStepsCooker>),
    ApparatusFactoryRow("Loc32Trash", K::Trash, Make<CLoc32TrashBin>),
    ApparatusFactoryRow("Loc32Combiner", K::Combiner, Make<CLoc32Combiner>),
    ApparatusFactoryRow("Loc32Cooker", K::Cooker, Make<CLoc32Cooker>),
    ApparatusFactoryRow("Loc32NachoMachine", K::AutoCooker, Make<ovLoc32NachoMachine>),
    ApparatusFactoryRow("Loc33AutoCooker", K::AutoCooker, Make<CLoc33AutoCooker>),
    ApparatusFactoryRow("Loc33Grinder", K::AutoCooker, Make<CLoc33Grinder>),
    ApparatusFactoryRow("Loc33EspressoMachine", K::AutoCooker, Make<CLoc33EspressoMachine>),
    ApparatusFactoryRow("Loc33MilkSteamer", K::Spawner, Make<CLoc33MilkSteamer>),
    ApparatusFactoryRow("Loc33Trash", K::Trash, Make<CLoc33TrashBin>),
    ApparatusFactoryRow("Loc33CreamDispenser", K::Dispenser, Make<CLoc33CreamDispenser>),
    ApparatusFactoryRow("Loc33Tabletop", K::Combiner, Make<CLoc33Tabletop>),
    ApparatusFactoryRow("Loc33Heap", K::Heap, Make<CLoc33Heap>),
    ApparatusFactoryRow("Loc33Scoop", K::AutoCooker, Make<CLoc33Scoop>),
    ApparatusFactoryRow("Loc35AutoCooker", K::AutoCookerCombiner, Make<CLoc35AutoCooker>),
    ApparatusFactoryRow("Loc35AutoCookerCombiner", K::AutoCookerCombiner, Make<CLoc35AutoCookerCombiner>),
    ApparatusFactoryRow("Loc35Wrapper", K::Combiner, Make<CLoc35Wrapper>),
    ApparatusFactoryRow("Loc35CuttingBoard", K::Cooker, Make<CLoc35CuttingBoard>),
    ApparatusFactoryRow("Loc35Combiner", K::Combiner, Make<CLoc35Combiner>),
    ApparatusFactoryRow("Loc35Samovar", K::AutoCooker, Make<CLoc35Samovar>),
    ApparatusFactoryRow("Loc35Boiler", K::Cooker, Make<CLoc35Boiler>),
    ApparatusFactoryRow("Loc36TwoStepsCooker", K::Cooker, Make<CLoc36TwoStepsCooker>),
    ApparatusFactoryRow("Loc36Cooker", K::Cooker, Make<CLoc36Cooker>),
    ApparatusFactoryRow("Loc36Combiner", K::Combiner, Make<CLoc36Combiner>),
    ApparatusFactoryRow("Loc36Dispenser", K::Dispenser, Make<CLoc36Dispenser>),
    ApparatusFactoryRow("Loc36Fridge", K::Combiner, Make<CLoc36Fridge>),
    ApparatusFactoryRow("Loc36Spawner", K::Spawner, Make<CLoc36Spawner>),
    ApparatusFactoryRow("Loc36Grill", K::Cooker, Make<CLoc36Grill>),
};

// Finds the row for a type by an exact, case-sensitive comparison, so "heap" does not find "Heap".
// A pointer into the fixed table stays good for the whole run. One to a registered row does not:
// the next registration or removal may move or erase the rows, so use the result at once and look
// it up again later instead of storing it.
const SApparatusFactoryEntry* FindApparatusFactoryEntry(const char* type)
{
  // A missing XML attribute arrives here as null, for example from ParseEquipmentXML, and
  // comparing a string with a null pointer is undefined. It is answered like an unknown type.
  if (!type)
    return nullptr;
  // Registered rows come first, so one named "Cooker" hides the built-in Cooker for as long as it
  // is registered.
  for (const SApparatusFactoryEntry& row : ExtraRows())
    if (row.type == type)
      return &row;
  // The scan stops at the first match, so the order of the table matters just if a type is
  // repeated; the later row would then never be found.
  for (const SApparatusFactoryEntry& row : g_ApparatusFactory)
    if (row.type == type)
      return &row;
  // An unknown type is an ordinary result that callers have to test for; ParseEquipmentXML logs it
  // and goes on.
  return nullptr;
}

// Adds a row or replaces the registered one of the same type. The entry is taken by value, so a
// caller may even pass a row it got from a lookup: the copy stays intact while the original is
// erased below.
void RegisterApparatusFactoryEntry(SApparatusFactoryEntry entry)
{
  // Removing first keeps at most one registered row per type. Registering "Heap" twice leaves just
  // the second row, and a single unregister then brings the built-in Heap back. It also has to
  // come before the push, since afterwards it would erase the new row, and the move would have
  // emptied the name it reads.
  UnregisterApparatusFactoryEntry(entry.type.c_str());
  ExtraRows().push_back(std::move(entry));
}

// Removes the registered row of this type; a type that was not registered changes nothing, and
// built-in rows cannot be removed. The text must not belong to a registered row itself, because
// erasing shifts the rows while the name is still being compared. RegisterApparatusFactoryEntry
// keeps to this by passing the name of its own copy.
void UnregisterApparatusFactoryEntry(const char* type)
{
  // The null test sits in the condition, so a null type matches no row and the list stays as it
  // is.
  std::erase_if(ExtraRows(), [type](const SApparatusFactoryEntry& row) { return type && row.type == type; });
}

} // namespace Ovenfly
