#pragma once
#include <array>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

class CIngredient;

// Restaurant 23's flip cooker: an item cooks for half the cooking time, is
// flipped by its place's Spine picture (Raw again), and cooks the second
// half once the flip has played. A cooked item pulses between the
// "ColorEffect" colour and white. Two taps fill it: the first shows the
// input, the second pours it onto a free place.
class CLoc23Cooker : public CCooker {
public:
  static constexpr int kPictures = 3;
  // One swing from the pulse colour to white and back lasts 1.6 s.
  static constexpr float kPulseSpeed = 1.25f;

  CLoc23Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);
  ~CLoc23Cooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void UnbindLayout() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;

  // The place's picture (places 1 to 3); null for other places.
  Ulmara::Layout::IObject* PlacePicture(int place) const;

  CIngredient* m_pInput = nullptr;
  std::array<Ulmara::Layout::IObject*, kPictures> m_aPlaceSpine{}; // the layout's
  std::vector<Ulmara::Layout::IObject*> m_vecInputObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecHeapObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecHeldResources;
  std::vector<Ulmara::Layout::IObject*> m_vecFinishingEffects;
  Ulmara::RGBA m_rgbaPulse{255, 255, 255, 255};
  std::array<bool, kPictures> m_aSecondHalf{};
  std::array<bool, kPictures> m_aFlipPending{};
  std::array<float, kPictures> m_aPulseTimer{};
  bool m_bInputShown = false;

private:
  // The place's flip has played: the second half starts now.
  void OnFlipEnd(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnInputEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  Ulmara::Layout::IObject* FindInputObject(int level) const;
  void ForgetListeners();
};

} // namespace Ovenfly
