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

template <class T>
IApparatus* Make(const char* name, const char* nameId, int kind, CGameData* game, Ulmara::CEventDispatcher* dispatcher)
{
  return new T(name, nameId, kind, game, dispatcher);
}

SApparatusFactoryEntry Row(const char* type, K kind, SApparatusFactoryEntry::Creator create)
{
  return {type, int(kind), std::move(create)};
}

// Rows put in front of the table; tests build their own appliances this way.
std::vector<SApparatusFactoryEntry>& ExtraRows()
{
  static std::vector<SApparatusFactoryEntry> rows;
  return rows;
}

} // namespace

const SApparatusFactoryEntry g_ApparatusFactory[kApparatusFactoryRowCount] = {
    Row("Heap", K::Heap, Make<CHeap>),
    Row("Combiner", K::Combiner, Make<CCombiner>),
    Row("Cooker", K::Cooker, Make<CCooker>),
    Row("Trash", K::Trash, Make<CTrashBin>),
    Row("AutoCooker", K::AutoCooker, Make<CAutoCooker>),
    Row("Warmer", K::Warmer, Make<CWarmer>),
    Row("Spawner", K::Spawner, Make<CSpawner>),
    Row("CoinsCollector", K::CoinsCollector, nullptr),
    Row("Dispenser", K::Dispenser, Make<CDispenser>),
    Row("ApparatusContainer", K::ApparatusContainer, Make<CApparatusContainer>),
    Row("Blower", K::Blower, Make<CBlower>),
    Row("Blender", K::Blender, Make<CBlender>),
    Row("HeapMachine", K::HeapMachine, Make<CHeapMachine>),
    Row("MultiBlender", K::MultiBlender, Make<CMultiBlender>),
    Row("AutoCookerCombiner", K::AutoCookerCombiner, Make<CAutoCookerCombiner>),
    Row("MultiCooker", K::MultiCooker, Make<CMultiCooker>),
    Row("Loc7Cooker", K::Cooker, Make<CLoc7Cooker>),
    Row("Loc7CoffeeMaker", K::Cooker, Make<CLoc7CoffeeMaker>),
    Row("Loc7CreamDispenser", K::Cooker, Make<CLoc7CreamDispenser>),
    Row("Loc7Warmer", K::Warmer, Make<CLoc7Warmer>),
    Row("Loc14Spawner", K::Spawner, Make<CLoc14Spawner>),
    Row("Loc15Blender", K::MultiBlender, Make<CLoc15Blender>),
    Row("Loc15Heap", K::Heap, Make<CLoc15Heap>),
    Row("Loc15WaffleCooker", K::Loc15WaffleCooker, Make<CLoc15WaffleCooker>),
    Row("Loc15CreamMixer", K::AutoCooker, Make<CLoc15CreamMixer>),
    Row("Loc15Combiner", K::Combiner, Make<CLoc15Combiner>),
    Row("Loc15Cupcakes", K::Heap, Make<CLoc15Cupcakes>),
    Row("Loc17Combiner", K::Combiner, Make<CLoc17Combiner>),
    Row("Loc17CookerCombiner", K::CookerCombiner, Make<CLoc17CookerCombiner>),
    Row("Loc17Container", K::Loc17Container, Make<CLoc17Container>),
    Row("Loc17Heap", K::Heap, Make<CLoc17Heap>),
    Row("Loc18Cooker", K::Loc18Cooker, Make<CLoc18Cooker>),
    Row("Loc18Combiner", K::Combiner, Make<CLoc18Combiner>),
    Row("Loc18CuttingBoard", K::Cooker, Make<CLoc18CuttingBoard>),
    Row("Loc18Spawner", K::Spawner, Make<CLoc18Spawner>),
    Row("Loc18Wood", K::Heap, Make<CLoc18Wood>),
    Row("Loc19Cooker", K::Cooker, Make<CLoc19Cooker>),
    Row("Loc19Combiner", K::Combiner, Make<CLoc19Combiner>),
    Row("Loc19CuttingBoard", K::Cooker, Make<CLoc19CuttingBoard>),
    Row("Loc19Heap", K::Heap, Make<CLoc19Heap>),
    Row("Loc19Sink", K::Cooker, Make<CLoc19Sink>),
    Row("Loc19Warmer", K::Warmer, Make<CLoc19Warmer>),
    Row("Loc19Wrapper", K::Combiner, Make<CLoc19Wrapper>),
    Row("Loc20Boiler", K::Cooker, Make<CLoc20Boiler>),
    Row("Loc20Combiner", K::Combiner, Make<CLoc20Combiner>),
    Row("Loc20Grill", K::Cooker, Make<CLoc20Grill>),
    Row("Loc20IceShaver", K::Combiner, Make<CLoc20IceShaver>),
    Row("Loc20RiceCooker", K::Cooker, Make<CLoc20RiceCooker>),
    Row("Loc20Wrapper", K::Combiner, Make<CLoc20Wrapper>),
    Row("Loc21AutoCooker", K::AutoCooker, Make<CLoc21AutoCooker>),
    Row("Loc21CoffeeMaker", K::Cooker, Make<CLoc21CoffeeMaker>),
    Row("Loc21Combiner", K::Combiner, Make<CLoc21Combiner>),
    Row("Loc21CreamDispenser", K::Cooker, Make<CLoc21CreamDispenser>),
    Row("Loc21IcedCoffeeMaker", K::Cooker, Make<CLoc21IcedCoffeeMaker>),
    Row("Loc23AutoCooker", K::AutoCooker, Make<CLoc23AutoCooker>),
    Row("Loc22AutoCooker", K::AutoCooker, Make<CLoc22AutoCooker>),
    Row("Loc22CuttingBoard", K::Cooker, Make<CLoc22CuttingBoard>),
    Row("Loc22Cooker", K::Cooker, Make<CLoc22Cooker>),
    Row("Loc22Heap", K::Heap, Make<CLoc22Heap>),
    Row("Loc22Spawner", K::Spawner, Make<CLoc22Spawner>),
    Row("Loc22Warmer", K::Warmer, Make<CLoc22Warmer>),
    Row("Loc22Wrapper", K::Combiner, Make<CLoc22Wrapper>),
    Row("Loc23Boiler", K::Cooker, Make<CLoc23Boiler>),
    Row("Loc23Cooker", K::Cooker, Make<CLoc23Cooker>),
    Row("Loc23CuttingBoard", K::Cooker, Make<CLoc23CuttingBoard>),
    Row("Loc23Spawner", K::Spawner, Make<CLoc23Spawner>),
    Row("Loc24Combiner", K::Combiner, Make<CLoc24Combiner>),
    Row("Loc24CuttingBoard", K::Cooker, Make<CLoc24CuttingBoard>),
    Row("Loc24NoodleCooker", K::Cooker, Make<CLoc24NoodleCooker>),
    Row("Loc24RiceCooker", K::Cooker, Make<CLoc24RiceCooker>),
    Row("Loc24Spawner", K::Spawner, Make<CLoc24Spawner>),
    Row("Loc24Wok", K::Cooker, Make<CLoc24Wok>),
    Row("Loc25CookerCombiner", K::Combiner, Make<CLoc25CookerCombiner>),
    Row("Loc25SeasoningBoard", K::Combiner, Make<CLoc25SeasoningBoard>),
    Row("Loc25SodaMachine", K::Cooker, Make<CLoc25SodaMachine>),
    Row("Loc26Blender", K::MultiBlender, Make<CLoc26Blender>),
    Row("Loc26CandyPress", K::Cooker, Make<CLoc26CandyPress>),
    Row("Loc26Freezer", K::Warmer, Make<CLoc26Freezer>),
    Row("Loc26SyrupHeap", K::Heap, Make<CLoc26SyrupHeap>),
    Row("Loc26Tabletop", K::Combiner, Make<CLoc26Tabletop>),
    Row("Loc27Combiner", K::Combiner, Make<CLoc27Combiner>),
    Row("Loc27ContactGrill", K::Cooker, Make<CLoc27ContactGrill>),
    Row("Loc27Grill", K::Cooker, Make<CLoc27Grill>),
    Row("Loc27Heap", K::Heap, Make<CLoc27Heap>),
    Row("Loc27SpawnerCombiner", K::CookerCombiner, Make<CLoc27SpawnerCombiner>),
    Row("Loc27TzatzikiMaker", K::Cooker, Make<CLoc27TzatzikiMaker>),
    Row("Loc27Wrapper", K::Combiner, Make<CLoc27Wrapper>),
    Row("Loc28Press", K::AutoCooker, Make<CLoc28Press>),
    Row("Loc28Activator", K::AutoCooker, Make<CLoc28Activator>),
    Row("Loc28Spawner", K::Spawner, Make<CLoc28Spawner>),
    Row("Loc28SoupMaker", K::AutoCooker, Make<CLoc28SoupMaker>),
    Row("Loc28Cooker", K::Cooker, Make<CLoc28Cooker>),
    Row("Loc28Combiner", K::Combiner, Make<CLoc28Combiner>),
    Row("Loc29RollingPin", K::AutoCooker, Make<CLoc29RollingPin>),
    Row("Loc29Combiner", K::Combiner, Make<CLoc29Combiner>),
    Row("Loc29Oven", K::Cooker, Make<CLoc29Oven>),
    Row("Loc29FoodWarmer", K::Warmer, Make<CLoc29FoodWarmer>),
    Row("Loc29TeaPot", K::AutoCooker, Make<CLoc29TeaPot>),
    Row("Loc30Grill", K::Cooker, Make<CLoc30Grill>),
    Row("Loc30GrillBasket", K::Combiner, Make<CLoc30GrillBasket>),
    Row("Loc30SoupMaker", K::AutoCooker, Make<CLoc30SoupMaker>),
    Row("Loc30Combiner", K::Combiner, Make<CLoc30Combiner>),
    Row("Loc30FoodWarmer", K::Warmer, Make<CLoc30FoodWarmer>),
    Row("Loc30SmoothieMachine", K::Cooker, Make<CLoc30Smoothie>),
    Row("Loc30Heap", K::Heap, Make<CLoc30Heap>),
    Row("Loc32MultiBlender", K::MultiBlender, Make<CLoc32MultiBlender>),
    Row("Loc32Spawner", K::Spawner, Make<CLoc32Spawner>),
    Row("Loc32TwoStepsCooker", K::Cooker, Make<CLoc32TwoStepsCooker>),
    Row("Loc32Trash", K::Trash, Make<CLoc32TrashBin>),
    Row("Loc32Combiner", K::Combiner, Make<CLoc32Combiner>),
    Row("Loc32Cooker", K::Cooker, Make<CLoc32Cooker>),
    Row("Loc32NachoMachine", K::AutoCooker, Make<ovLoc32NachoMachine>),
    Row("Loc33AutoCooker", K::AutoCooker, Make<CLoc33AutoCooker>),
    Row("Loc33Grinder", K::AutoCooker, Make<CLoc33Grinder>),
    Row("Loc33EspressoMachine", K::AutoCooker, Make<CLoc33EspressoMachine>),
    Row("Loc33MilkSteamer", K::Spawner, Make<CLoc33MilkSteamer>),
    Row("Loc33Trash", K::Trash, Make<CLoc33TrashBin>),
    Row("Loc33CreamDispenser", K::Dispenser, Make<CLoc33CreamDispenser>),
    Row("Loc33Tabletop", K::Combiner, Make<CLoc33Tabletop>),
    Row("Loc33Heap", K::Heap, Make<CLoc33Heap>),
    Row("Loc33Scoop", K::AutoCooker, Make<CLoc33Scoop>),
    Row("Loc35AutoCooker", K::AutoCookerCombiner, Make<CLoc35AutoCooker>),
    Row("Loc35AutoCookerCombiner", K::AutoCookerCombiner, Make<CLoc35AutoCookerCombiner>),
    Row("Loc35Wrapper", K::Combiner, Make<CLoc35Wrapper>),
    Row("Loc35CuttingBoard", K::Cooker, Make<CLoc35CuttingBoard>),
    Row("Loc35Combiner", K::Combiner, Make<CLoc35Combiner>),
    Row("Loc35Samovar", K::AutoCooker, Make<CLoc35Samovar>),
    Row("Loc35Boiler", K::Cooker, Make<CLoc35Boiler>),
    Row("Loc36TwoStepsCooker", K::Cooker, Make<CLoc36TwoStepsCooker>),
    Row("Loc36Cooker", K::Cooker, Make<CLoc36Cooker>),
    Row("Loc36Combiner", K::Combiner, Make<CLoc36Combiner>),
    Row("Loc36Dispenser", K::Dispenser, Make<CLoc36Dispenser>),
    Row("Loc36Fridge", K::Combiner, Make<CLoc36Fridge>),
    Row("Loc36Spawner", K::Spawner, Make<CLoc36Spawner>),
    Row("Loc36Grill", K::Cooker, Make<CLoc36Grill>),
};

const SApparatusFactoryEntry* FindApparatusFactoryEntry(const char* type)
{
  if (!type)
    return nullptr;
  for (const SApparatusFactoryEntry& row : ExtraRows())
    if (row.type == type)
      return &row;
  for (const SApparatusFactoryEntry& row : g_ApparatusFactory)
    if (row.type == type)
      return &row;
  return nullptr;
}

void RegisterApparatusFactoryEntry(SApparatusFactoryEntry entry)
{
  UnregisterApparatusFactoryEntry(entry.type.c_str());
  ExtraRows().push_back(std::move(entry));
}

void UnregisterApparatusFactoryEntry(const char* type)
{
  std::erase_if(ExtraRows(), [type](const SApparatusFactoryEntry& row) { return type && row.type == type; });
}

} // namespace Ovenfly
