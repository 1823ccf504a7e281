#pragma once
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Script/Lua/ulLuaRef.h"
#include "Src/Apparatus/ovCooker.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {

// The cutting board of restaurant 19: a dropped ingredient is cut by taps,
// the whole-number part of the cooking time per stage, three stages, each
// with the next picture; then a tap picks the cut item up. Nothing on the
// board cooks or burns by time. The boards of restaurants 22 to 24 build on
// it.
class CLoc19CuttingBoard : public CCooker {
public:
  static constexpr int kCutStages = 3;
  using Quad = std::array<Vector2, 4>;

  using CCooker::CCooker;
  ~CLoc19CuttingBoard() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  // "TapsRequired": a script table with the taps an item takes, as text.
  void GetInfoValue(int* value, const char* info) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  int GetLevelValue(int what, int level) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  virtual bool AcceptsItem(const COutputItem* item) const;
  // Called once a tap has set up the drag node.
  virtual void OnDragStarted() {}
  virtual void PickUpItem(CItemNode* place);

  // A dish counts as its first component.
  COutputItem* FindOutputForInput(const COutputItem* item) const;
  // Empty name: every ingredient's parts hidden.
  void ShowIngredientStage(const std::string& ingredient, int stage);
  void ShowTapEffect(const Vector2& point, int tap);
  void DestroyTapEffects();
  void CreateTapEffects(const std::string& ingredient);
  // Taps per cut stage.
  // At least one: a board needing none could never finish its item. At most
  // what the count of all stages' taps can hold.
  int TapsPerStage() const
  {
    return std::clamp(Zarn::SaturatingCast<int>(GetCookingTime()), 1, std::numeric_limits<int>::max() / 4);
  }
  // The board's item counts as held and is not locked.
  static bool HoldsBoardItem(const CItemNode* place);
  // The taps "TapsRequired" reports.
  virtual int TapsRequired() const { return kCutStages * TapsPerStage(); }

  std::vector<Ulmara::Layout::IObject*> m_lLoadedObjects;
  std::vector<Quad> m_lSelectionQuads;
  std::vector<COutputItem*> m_lInputs; // the restaurant's
  std::vector<Ulmara::Layout::IObject*> m_lBoardUpgradeParts;
  std::map<std::string, std::vector<Ulmara::Layout::IObject*>> m_mIngredientParts;
  std::vector<Ulmara::Layout::IObject*> m_lEffects;
  std::vector<Ulmara::Layout::IObject*> m_lTapSounds;
  std::string m_sIngredient; // empty: none
  int m_iCutStage = 0;
  int m_iTaps = 0;
  Ulmara::Layout::IObject* m_apTapEffects[3] = {}; // owned by their container once inserted

protected:
  const char* IngredientOf(const Ulmara::Layout::IObject* object) const;
  // The name a dropped item gives the board: a dish's first component's.
  static const char* BoardIngredientName(const COutputItem* item);
  // The appliance whose base ingredient has that name plays one of its
  // sounds; nothing without one.
  void PlayIngredientHeapSound(const std::string& ingredient, int sound) const;

  // Events and sounds of an item dropped on a place; the carried item is used.
  void ReportPlaced(const CItemData& item, int number, CItemData& source);
  // The drag node takes the place's item, offset for mouse or touch.
  void StartPickUp(CItemNode* place, const Vector2& point, IItemNode** dragSlot);

private:
  void CountTap(CItemNode* place, const Vector2& point);
  Ulmara::CLuaTable m_infoTable; // the last table GetInfoValue answered
};

} // namespace Ovenfly
