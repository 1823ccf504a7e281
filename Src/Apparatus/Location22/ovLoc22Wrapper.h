#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/Location19/ovLoc19Wrapper.h"

namespace Ovenfly {

class CIngredient;

// Restaurant 22's sandwich maker: restaurant 19's wrap station whose breads
// are listed in the equipment. The bread on the plate picks the fillings'
// animations, a swipe rolls whatever dish lies there, and a plate of two or
// three items may be taken before it is rolled.
class CLoc22Wrapper : public CLoc19Wrapper {
public:
  static constexpr int kBreadWord = 1344;

  using CLoc19Wrapper::CLoc19Wrapper;

  void RegisterSpineEvents() override;
  void SetEnabled(bool enabled, int place) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  CItemData* FindOutputItem(const char* dish, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PlaceBase(CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  void OnAnimationComplete() override;
  void PlayAddAnimation(const COutputItem* ingredient) override;

  // The item (a dish by its first component) is one of the listed breads.
  bool IsBaseInput(const COutputItem* output) const;
  void ApplyLevelSkin();

  const CIngredient* m_pCurrentBase = nullptr; // the restaurant's
  std::vector<const CIngredient*> m_vecBaseInputs;
  float m_fCursorAdjustX = 0.0f;
  float m_fCursorAdjustY = 0.0f;
  std::string m_strSandwichAudioApparatus;

private:
  // The wrap picture is idle: nothing plays on its first track.
  bool IsWrapIdle() const;
  void PlayBaseSound(int kind) const;
  void TakePlate(CItemNode* plate, const Vector2& point, IItemNode** dragSlot);
};

} // namespace Ovenfly
