#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Apparatus/Location26/ovLoc26Candy.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 26's candy presses (chocolate, gummy bear, lollipop): a place
// takes the press's base mass, then one filling, works, and holds the
// finished candy, which never burns. While a candy waits, the next candy's
// ingredients wait in the place's hidden preorder node and move in once the
// candy is taken. The chocolate press also counts chocolate thrown away.
class CLoc26CandyPress : public CCooker, public CRequestBubble::DishLayoutDelegate, public Ulmara::IEventHandler {
public:
  struct SPressAnimation {
    Ulmara::Layout::IObject* object = nullptr; // the layout's
    bool paused = false;
    int place = -1;
    int level = -1;
  };

  CLoc26CandyPress(const char* name, const char* nameId, int kind, CGameData* gameData,
                   Ulmara::CEventDispatcher* dispatcher);
  ~CLoc26CandyPress() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  // The cooker's reset leaves the places taking nothing; they take their
  // recipes' items again.
  void ResetForLevel() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  // The candy was served or stored: the place is emptied.
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  // A level reset unfreezes every appliance; a candy still never burns.
  bool IsCookingFrozen() const override { return true; }
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int place) override;
  void TakeItem(CItemNode* place) override;
  void LayoutDish(SRequestVisual& visual) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  void OnPlaceEmptied(int place);
  void PlayAddApparatusAnimation(int place);
  void PlayBaseIngredientAnimation(int place);
  void PlayIdleAnimation(int place);
  void PlayWorkingAnimation(int place);
  void PlayLightAnimation(int place, const std::string& format);

  SPressAnimation* FindPressAnimation(int place);
  CItemNode* FindPreorderNode(int place) const;
  // The Output sprite of the place and level that shows the dish; null
  // when none.
  Ulmara::Layout::IObject* FindOutputPicture(int place, const CDish* dish) const;
  // The first dish of the press made of exactly the held items; null when
  // they make none.
  CDish* FindCandy(const CItemData& item) const;

  std::vector<std::unique_ptr<SPressAnimation>> m_vecPressAnimations;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecOutputPictures;
  std::vector<Ulmara::Layout::IObject*> m_vecEffects;
  std::vector<Ulmara::Layout::IObject*> m_vecDragPictures;
  std::map<const COutputItem*, COutputItem*> m_mapDragConversions;
  std::string m_strWorkingAnimation;
  std::string m_strIdleAnimation;
  std::string m_strBaseIngredientAnimation;
  std::string m_strAddApparatusAnimation;
  std::string m_strGreenLightAnimation;
  std::string m_strRedLightAnimation;
  int m_bIngredientLvlForWorkingUsed = 0;
  CPlaceSelectionZones m_selectionZones;
  std::vector<std::unique_ptr<CItemNode>> m_vecPreorderNodes;

private:
  // The animation name of a place: the format filled with the place and
  // level, and for "Working" also with the ingredient's level.
  std::string AnimationName(const std::string& format, int place, bool withIngredient) const;
  int PlaceIngredientLevel(int place) const;
  bool InZone(const Vector2& point, int place) const;
  // Moves the dragged item into the place or its preorder node.
  void TakeIngredients(CItemData& target, const CItemData& dragged);
  // The place holds a full recipe and starts working.
  void StartPlace(CItemNode* place, bool holds);
  void EmptyNode(CItemNode& node);
  void EmptyShownPlaces();
  void ShowPlaceEffects(int place, const char* state, bool visible);
  bool m_bSubscribed = false;
  std::vector<int> m_vecFinishingPlaces; // places whose "Finishing" effect showed
};

} // namespace Ovenfly
