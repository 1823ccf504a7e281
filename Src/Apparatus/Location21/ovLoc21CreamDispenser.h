#pragma once
#include <map>
#include <vector>

#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"

namespace Ovenfly {

// The finishing station of restaurant 21: the restaurant 7 dispenser with
// several inputs (the coffee kinds of its "Input" element). A dropped dish's
// first recipe ingredient that is an input becomes the current input, which
// picks the output scene, the pouring effect and, at the end, the dish the
// place turns into.
class CLoc21CreamDispenser : public CLoc7CreamDispenser {
public:
  using CLoc7CreamDispenser::CLoc7CreamDispenser;
  ~CLoc21CreamDispenser() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  // The dish is done: it becomes the output made for the current input.
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int place) override;
  void TakeItem(CItemNode* place) override;

  // The current input's scene of the machine's level shows on place 1 with
  // the pictures of the ingredient; without show every scene hides.
  void ShowInputParts(const CIngredient* ingredient, bool show);
  // The "Active" effect of the ingredient's and the machine's level plays.
  void StartInputEmitter(const CIngredient* ingredient);

  std::map<CIngredient*, std::vector<Ulmara::Layout::IObject*>> m_mInputParts;
  std::vector<CIngredient*> m_lInputIngredients;
  std::vector<Ulmara::Layout::IObject*> m_lHeldResources;
  CIngredient* m_pCurrentInput = nullptr;

private:
  void BindDragPicture(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  void HideDragPictures();
  void InterruptActiveEffects();
};

} // namespace Ovenfly
