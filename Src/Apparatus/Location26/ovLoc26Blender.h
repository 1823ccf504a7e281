#pragma once
#include "Src/Apparatus/Location15/ovLoc15Blender.h"

namespace Ovenfly {

// Restaurant 26's blender: every place blends the base ingredient by
// itself, starting at once and again as soon as its drink is served. It
// keeps restaurant 15's mixing, and spreads nested "Output" layouts onto its
// places.
class CLoc26Blender : public CLoc15Blender {
public:
  using CLoc15Blender::CLoc15Blender;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  // The drink was served: the place refills and blends again.
  void OnItemUsed(int place) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishPlace(int place) override;
  void StartPlace(int place) override;

protected:
  void ShowBlendedPictures(CApparatusNode& place, const SItemRecord& added) override;

private:
  // A picture of the place's blended ingredient at its level and the
  // blender's, in that condition ("Raw" 0, "Cooked" 2).
  bool IsBasePicture(const SItemObject& picture, int place, int condition) const;
  void ShowBasePictures(CApparatusNode& place, int condition) const;
};

} // namespace Ovenfly
