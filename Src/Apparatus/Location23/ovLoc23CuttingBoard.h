#pragma once
#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"

namespace Ovenfly {

// Restaurant 23's cutting board is restaurant 19's under its own name.
class CLoc23CuttingBoard : public CLoc19CuttingBoard {
public:
  using CLoc19CuttingBoard::CLoc19CuttingBoard;
};

} // namespace Ovenfly
