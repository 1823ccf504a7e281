#pragma once
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The combiner of restaurant 17: a plate whose dish was served gets the
// base ingredient again at once. Restaurant 33's tabletop builds on it.
class CLoc17Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;

  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void OnItemUsed(int place) override;
};

} // namespace Ovenfly
