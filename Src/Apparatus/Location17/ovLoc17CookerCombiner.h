#pragma once
#include "Src/Apparatus/ovAutoCookerCombiner.h"

namespace Ovenfly {

// The cooker-combiner of restaurant 17 takes dishes too, and a dragged item
// lands where its first picture's pivot is rather than at the pointer.
class CLoc17CookerCombiner : public CAutoCookerCombiner {
public:
  CLoc17CookerCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                       Ulmara::CEventDispatcher* dispatcher)
      : CAutoCookerCombiner(name, nameId, kind, gameData, dispatcher)
  {
    m_bAcceptsDishes = true;
  }

protected:
  Vector2 DropPoint(const Vector2& point, CApparatusNode& carried) const override;
};

} // namespace Ovenfly
