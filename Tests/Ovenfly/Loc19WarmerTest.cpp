/*
 * Checks a warmer that keeps an ingredient served by a heap: the picture its place shows, the heap
 * sounds it triggers and the resources it holds. The fixture creates the heap before the warmer,
 * binds the layout parts by hand and resets the warmer. The tests then change the levels of warmer
 * and rice, drop a reused item through OnPointerUp and read visibility, sound counts or the held
 * list.
 */
#include <algorithm>

#include "Src/Apparatus/Location19/ovLoc19Warmer.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc19Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A warmer of one place that keeps rice, which comes from the "RiceHeap".
// The place has rice parts for ingredient levels 0 and 1 (warmer level 0)
// and one for warmer level 1.
class Loc19Warmers : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    rice = LevelledIngredient("Rice", 2, 0);
    Tools::ApparatusXml heapXml{{{"Name", "RiceHeap"}, {"BaseIngredient", "Rice"}}, {{"Ingredient", "Rice"}}};
    Levels(heapXml, 1, {});
    heap = Create<CHeap>("Heap", heapXml);
    for (int id : {APPARATUS_SOUND_OBJ_DROPED, APPARATUS_SOUND_OBJ_PICKED_UP})
      GiveSound(*heap, id);
    Tools::ApparatusXml xml{{{"Name", "RiceWarmer"}}, {{"Ingredient", "Rice"}}};
    Levels(xml, 2, {{"PlaceCount", "1"}, {"ActivateTime", "1"}});
    warmer = Create<CLoc19Warmer>("Loc19Warmer", xml);
    warmer->Unlock();
    location->RebuildActiveApparatusList();
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.2f, 0.2f}));
    Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}));
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    // This order fixes the digits of Shown and the indices used below: parts[1] is warmer level 0
    // with rice level 1.
    parts = {Part(0, 0), Part(0, 1), Part(1, 0)};
    warmer->RefreshVisuals();
    warmer->ResetAll();
    carried = std::make_unique<CItemNode>("Carried", heap, true);
  }
  void TearDown() override
  {
    // The node was built with a pointer to the heap, so it goes before the base fixture's teardown
    // runs.
    carried.reset();
    Loc19Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_FALSE(warmer->BindLayoutObject(object, nullptr)); }
  L::IObject* Part(int level, int ingredientLevel)
  {
    L::IObject* part = Sprite({{"Ingredient_Loc19", "Rice"}},
                              {{"PlaceNR", 1}, {"ApparatusUpgrade", level}, {"IngredientUpgrade", ingredientLevel}});
    Bind(part);
    return part;
  }
  // Refills the one shared node as cooked rice in mid-drag. Clear comes first so that nothing is
  // left from the previous drop, which lets a test call this repeatedly.
  CItemNode& Carry()
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(rice, true);
    data.m_iCookStage = 2;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  // Gives one digit for each bound part, so "010" means that just the level 0 picture for rice
  // level 1 is visible.
  std::string Shown() const
  {
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }

  CIngredient* rice = nullptr;
  CHeap* heap = nullptr;
  CLoc19Warmer* warmer = nullptr;
  std::vector<L::IObject*> parts;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Warmers, APlaceShowsOnlyThePartsOfTheIngredientsOwnLevel)
{
  struct Case {
    int warmerLevel;
    int riceLevel;
    const char* shown; // level 0 rice 0, level 0 rice 1, level 1 rice 0
  };
  for (const Case c : {Case{0, 0, "100"}, Case{0, 1, "010"}, Case{1, 0, "001"}}) {
    warmer->SetUpgradeLevel(c.warmerLevel, true);
    rice->SetUpgradeLevel(c.riceLevel, true);
    warmer->ResetAll();
    // The place must be empty and show nothing here, so that the digit seen after the drop comes
    // from that drop and not from the previous case.
    ASSERT_EQ(Shown(), "000");
    ASSERT_TRUE(warmer->OnPointerUp({0.0f, 0.0f}, &Carry()));
    EXPECT_EQ(Shown(), c.shown) << "warmer level " << c.warmerLevel << ", rice level " << c.riceLevel;
  }
}

TEST_F(Loc19Warmers, TheHeapOfTheKeptIngredientSoundsWhenItGoesInAndComesOut)
{
  ASSERT_TRUE(warmer->OnPointerUp({0.0f, 0.0f}, &Carry()));
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_DROPED), 1);
  ASSERT_EQ(warmer->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_PICKED_UP), 1);
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_DROPED), 1) << "a take-out is no drop";
  // Place numbers start at 1. The arrival counts as a second drop, taking the count from 1 to 2.
  warmer->OnItemArrived(1);
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_DROPED), 2);
}

TEST_F(Loc19Warmers, ReleasingGivesBackExactlyWhatWasRequested)
{
  rice->SetUpgradeLevel(1, true);
  // Released first so that the list acquired next is built wholly with the rice at level 1.
  warmer->ReleaseResources();
  warmer->AcquireResources();
  const std::vector<L::IObject*> held = warmer->m_lHeldResources;
  EXPECT_EQ(std::count(held.begin(), held.end(), parts[1]), 2) << "as a level part and as the rice's own";
  EXPECT_EQ(std::count(held.begin(), held.end(), parts[0]), 1) << "only as a level part";
  EXPECT_EQ(std::count(held.begin(), held.end(), parts[2]), 0);
  // The level falls back while the resources are held. A release that worked out its list anew
  // from level 0 would miss the second request for parts[1], so the list recorded at acquisition
  // has to be the one given back.
  rice->SetUpgradeLevel(0, true);
  warmer->ReleaseResources();
  EXPECT_TRUE(warmer->m_lHeldResources.empty());
}

} // namespace
