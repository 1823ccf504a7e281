#pragma once

namespace Ovenfly {

// The kind id every appliance stores; 8 and 17 are not used.
enum class EApparatusKind : int {
  Heap = 1,
  Combiner = 2,
  Cooker = 3,
  Trash = 4,
  AutoCooker = 5,
  Warmer = 6,
  Spawner = 7,
  Dispenser = 9,
  ApparatusContainer = 10,
  Blower = 11,
  Blender = 12,
  HeapMachine = 13,
  MultiBlender = 14,
  AutoCookerCombiner = 15,
  MultiCooker = 16,
  CookerCombiner = 18,
  Loc17Container = 19,
  Loc15WaffleCooker = 20,
  Loc18Cooker = 21,
  CoinsCollector = 22,
};

} // namespace Ovenfly
