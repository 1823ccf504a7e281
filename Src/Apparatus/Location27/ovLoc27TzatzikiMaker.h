#pragma once
#include <map>

#include "Src/Apparatus/Location20/ovLoc20RiceCooker.h"

namespace Ovenfly {

// Restaurant 27's tzatziki maker: restaurant 20's rice cooker whose machine
// stirs a number of cycles per level during a batch ("StiringCycles" of the
// restaurant's equipment file), and whose finished items are lifted by
// their picture for every kind of pointer.
class CLoc27TzatzikiMaker : public CLoc20RiceCooker {
public:
  using CLoc20RiceCooker::CLoc20RiceCooker;
  ~CLoc27TzatzikiMaker() override;

  void RegisterSpineEvents() override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void ResetForLevel() override;
  void OnLidAnimationComplete() override;

  // The stirring cycles of a level; one for a level without a positive
  // count.
  int StirringCycles(int level) const;

  std::map<int, int> m_mapStiringCycles;
};

} // namespace Ovenfly
