#pragma once
#include "Src/Apparatus/ovMultiBlender.h"
#include "Src/Game/ovItemData.h"

namespace Ovenfly {

class CLoc15BlenderNode;

// The mixer of restaurant 15. Every place always holds the base
// ingredient; one more ingredient dropped on a free place starts it, the
// content slowly takes on that ingredient's look, and when the place's time
// has passed it holds the mixed result until it is taken out and used.
// Restaurant 26's blender builds on it.
class CLoc15Blender : public CMultiBlender {
public:
  using CMultiBlender::CMultiBlender;
  ~CLoc15Blender() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishPlace(int place) override;
  void StartPlace(int place) override;
  void ShowPlaceStateParts(int place, const char* state) override;
  virtual void PickUpOutput(CLoc15BlenderNode* place);

  // The dishes the place's held items still allow; a complete one becomes
  // the place's output.
  void UpdatePlaceOutputs(CApparatusNode* place);
  void StartActivePlaceEmitters(int place);

  // The ingredient dropped into each place (index = place - 1); no item
  // until a drop.
  SItemRecord m_aPlaceIngredients[kMaxPlaces];
  Ulmara::CResourceBase* m_pMixShader = nullptr; // the resource manager's

protected:
  // The nodes made: each gets the mix shader, the places of the level are
  // shown and start from the base ingredient's outputs.
  void SetUpBlenderNodes();
  CLoc15BlenderNode* FindBlenderPlace(int place) const;
  // Hands a blending place its result; false when it was not blending.
  bool FinishBlend(int place);
  // The pictures a place shows once blended: the added ingredient's.
  virtual void ShowBlendedPictures(CApparatusNode& place, const SItemRecord& added);
  // The seconds a place mixes: the tutorial's override, else the level's.
  float MixDuration() const;
  // The place object of the base ingredient's level that pictures the
  // ingredient; null when none does.
  const Ulmara::Layout::IObject* IngredientPicture(CApparatusNode* place, const COutputItem* ingredient) const;
  bool PicturesIngredient(const Ulmara::Layout::IObject* object, const COutputItem* ingredient) const;
};

} // namespace Ovenfly
