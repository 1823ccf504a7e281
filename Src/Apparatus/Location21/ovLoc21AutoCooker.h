#pragma once
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// The self-working cooker of restaurant 21: the generic batch machine with
// its own look. With the automatic machine attached its "ApparatusAutomatic"
// effects run while it works and turn from "Active" to "Finished" when a
// batch is done, and its Spine part wears the skin of the base ingredient's
// level. A finished batch shows on the last OutputCount places.
class CLoc21AutoCooker : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;
  ~CLoc21AutoCooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void Update(const Vector2& pointer, float dt) override;
  void FinishCooking(bool playSound) override;

  // The place's pictures of the current levels (in automatic mode also the
  // automatic ones) show or hide; the last becomes the item's picture.
  void ShowPlaceParts(CItemNode* node, bool show);

  std::vector<Ulmara::Layout::IObject*> m_lAutomaticEffects; // the layout's

private:
  // The automatic effects of that state start and show.
  void StartAutomaticEffects(const char* state);
};

} // namespace Ovenfly
