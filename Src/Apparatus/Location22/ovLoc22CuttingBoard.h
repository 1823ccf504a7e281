#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Src/Apparatus/Location24/ovLoc24CuttingBoard.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CIngredient;

// Skin "%02dlvl" of the item's upgrade level, when the Spine picture has it.
void ApplyIngredientLevelSkin(Ulmara::Layout::IObject* spine, const COutputItem* item);
// The appliance, its automatic part's node and place `place` (every place
// when 0) take the enabled flag.
void SetApparatusPlacesEnabled(CApparatus& apparatus, const std::vector<CItemNode*>& places, bool enabled, int place);

// Restaurant 22's cutting board: plain ingredients are chopped in up to
// three stages whose taps split the cooking time; a dish holding one of the
// board's dish ingredients (a bread) is cut in one stage into portions that
// are then taken one per tap.
class CLoc22CuttingBoard : public CLoc24CuttingBoard, public CRequestBubble::DishLayoutDelegate {
public:
  static constexpr int kPlaces = 4;

  // Effect rows go to ingredient names in the order they are first asked
  // for; names past the pool's rows get none.
  class SLoc22CutEffects : public SCutEffects {
  public:
    static constexpr int kNoRow = -1;

    ~SLoc22CutEffects() override;
    int GetIngredientIndex(const std::string& ingredient) const override;

    mutable std::map<std::string, int> m_mapRowByName;
    mutable int m_iNextRow = 0;
  };

  using CLoc24CuttingBoard::CLoc24CuttingBoard;
  ~CLoc22CuttingBoard() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  // 0: the level's PlaceCount; 1: its whole cooking seconds.
  int GetLevelValue(int what, int level) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  bool AcceptsItem(const COutputItem* item) const override;
  void PickUpItem(CItemNode* place) override;
  // The whole cooking seconds: restaurant 19 counts three times as many.
  int TapsRequired() const override { return WholeCookingSeconds(); }
  std::unique_ptr<SCutEffects> MakeCutEffects() const override { return std::make_unique<SLoc22CutEffects>(); }
  std::string GetCutIngredientName(CItemNode* place) const override;
  void OnCutFinished(int place) override;
  // Order bubbles draw a cut dish as the board does.
  void LayoutDish(SRequestVisual& visual) override;

  // The dish's first component that is one of the board's dish
  // ingredients; null for an ingredient.
  const CIngredient* FindDishIngredient(const COutputItem* output) const;
  Ulmara::Layout::IObject* FindCutStageObject(const std::string& name, int place, int stage, int ingredientLevel,
                                              int apparatusLevel, int portion);
  Ulmara::Layout::IObject* FindPortionSpine(const std::string& name, int place, int stage, int apparatusLevel,
                                            int portion) const;
  // Each component of the output animates on its own track; for a sandwich
  // the one listed input name among them is passed on too.
  void LayOutDishOnSpine(Ulmara::Layout::IObject* spine, const CIngredient* dishIngredient, const COutputItem* output,
                         bool sandwich) const;
  // Portions a cut dish ingredient gives: at least one.
  int CutPortions(const CIngredient* dishIngredient) const;

  std::vector<const CIngredient*> m_vecDishIngredients;
  std::map<const CIngredient*, std::string> m_mapIngredientNames;
  std::map<const CIngredient*, std::string> m_mapPreparedItemPrefix;
  std::map<const CIngredient*, int> m_mapCutPortions;
  std::map<const Ulmara::Layout::IObject*, Vector2> m_mapSpineOrigins;
  std::vector<Ulmara::Layout::IObject*> m_vecSpineObjects;
  std::map<std::string, std::vector<Ulmara::Layout::IObject*>> m_mapTapSounds;
  std::array<int, kPlaces> m_aRemainingPortions{};
  std::array<COutputItem*, kPlaces> m_aPlaceItem{}; // the restaurant's
  std::array<int, 3> m_aStageTaps{};
  Vector2 m_vCursorAdjust{0.0f, 0.0f};
  std::string m_strSandwichAudioApparatus;

private:
  int WholeCookingSeconds() const;
  void RecomputePlaceOutput(CItemNode* place);
  void SetUpPortionSpine(Ulmara::Layout::IObject* spine, CItemNode* place);
  void RefreshPortionSpines(CItemNode* place);
  void ShowStagePictures(CItemNode* place, int from, int to, int ingredientLevel, int portion);
  void Chop(CItemNode* place, const Vector2& point);
  void TakePortion(CItemNode* place, IItemNode** dragSlot);
  void PlayTapSound(const std::string& ingredient);
  void PlaySandwichSound(int kind, const CIngredient* dishIngredient) const;
  void DropSpineParts();
};

} // namespace Ovenfly
