#pragma once
#include <map>
#include <vector>

#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"

namespace Ovenfly {

// The hot-coffee machine of restaurant 21. Its places start without cups:
// a tap on the cup heap (a click heap targeting the machine) puts a cup on
// the first free place, which then brews as on the restaurant 7 machine.
// A done cup becomes its first possible dish, pictured by the machine's
// own "Output" parts; a served cup leaves the place empty.
class CLoc21CoffeeMaker : public CLoc7CoffeeMaker {
public:
  static constexpr int kRestaurant = 21;

  using CLoc7CoffeeMaker::CLoc7CoffeeMaker;
  ~CLoc21CoffeeMaker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  // The cup's time ran out: it becomes its first possible dish.
  void UpdatePlace(CItemNode* node, int stage) override;
  bool ReceiveItemNode(CItemNode* node) override;
  void TakeItem(CItemNode* place) override;
  void OnPlaceWorkDone(int place) override;

  // The place's "Finishing" effects hide; with an item those of its level
  // and the machine's show and play (restarted with force).
  void ShowFinishingEffects(int place, bool force, const COutputItem* item);
  // An ingredient shows its own part; a dish those of its recipe.
  void ShowOutputParts(const COutputItem* item, int place);
  // The place's output parts of the ingredient's and the machine's level
  // and of that part name show; the last becomes the item's picture.
  void ShowOutputPart(const CIngredient* ingredient, const char* part, int place);
  void HideOutputParts(int place);
  // The appliance handing out the ingredient of the node's first shown
  // picture plays the sound.
  void PlayProviderSound(CItemNode* node, int sound);
  // Puts the heap's cup on the first usable free place; null when none.
  CItemNode* PlaceCup(CItemNode* from);
  // The produced-coffee statistic of a dish made from an input.
  void CountCoffee(const COutputItem* dish);

  std::vector<CIngredient*> m_lInputIngredients;
  std::vector<Ulmara::Layout::IObject*> m_lFinishingEffects; // also in m_lEffects
  std::map<int, std::vector<Ulmara::Layout::IObject*>> m_mOutputParts; // by place 1 to 4
  std::vector<Ulmara::Layout::IObject*> m_lHeldResources;
};

} // namespace Ovenfly
