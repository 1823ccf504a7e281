#pragma once
#include <vector>

#include "Src/Apparatus/Location15/ovLoc15TapZones.h"
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// The cream mixer of restaurant 15: a batch machine tapped on any of several
// separate zones. It will not start while every place of the level is
// occupied, and no place can be emptied while a batch runs.
class CLoc15CreamMixer : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void ShowPlaceOutput(CItemNode* node) override;

  std::vector<TapZone> m_lTapZones;

private:
  Vector2 LargestZoneCenter() const;
};

} // namespace Ovenfly
