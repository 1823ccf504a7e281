#pragma once
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Nodes/ovLoc15PlatesNode.h"

namespace Ovenfly {

// The plates of restaurant 15. Waffles are wide and held off-centre, so a
// dragged square or round waffle lands where its picture's pivot is rather
// than where the pointer is; plates play no "Add" animation and hold only
// their ingredients' current pictures.
class CLoc15Combiner : public CCombiner {
public:
  CLoc15Combiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                 Ulmara::CEventDispatcher* dispatcher)
      : CCombiner(name, nameId, kind, gameData, dispatcher)
  {
    m_bPlayAddAnimation = false;
  }

  void CreateItemNodes() override { CreatePlates<CLoc15PlatesNode>("Loc15PlatesNode"); }
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;

protected:
  void RequestPlateResources(CItemNode* plate) override { static_cast<CLoc15PlatesNode*>(plate)->RequestLevelObjects(); }
  void ReleasePlateResources(CItemNode* plate) override { static_cast<CLoc15PlatesNode*>(plate)->ReleaseLevelObjects(); }

private:
  // The pointer moved by a carried waffle's pivot offset.
  static Vector2 WafflePoint(const Vector2& point, IItemNode* dragged);
};

} // namespace Ovenfly
