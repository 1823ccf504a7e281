/*
 * Checks a spawner that hands out finished items from two steaming pots. The fixture binds a pot
 * picture and a zone for each place plus one body zone, and only then refreshes visuals, resets
 * and refreshes the presentation. One test follows a level's cooking time into the animation
 * speed; the other follows a tap on the body to a ready place, its hidden pot and the drag event,
 * until the item's arrival shows the pot again.
 */
#include <string>

#include "Src/Apparatus/Location24/ovLoc24Spawner.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 24's rice spawner of two pots in a 1 x 0.4 body; its pots'
// first animation lasts 2 s.
class Loc24Spawners : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 24;
    LevelledIngredient("Dumplings", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Steamer"}, {"BaseIngredient", "Dumplings"}}, {{"Ingredient", "Dumplings"}}};
    Levels(xml, 2, {{"PlaceCount", "2"}, {"CookingTime", "8"}});
    // The third attribute of level 1 is overwritten, which relies on the order in which the
    // level's attributes are listed.
    xml.upgrades[1][2] = {"CookingTime", "0"};
    spawner = Create<CLoc24Spawner>("Loc24Spawner", xml);
    for (int place = 1; place <= 2; ++place) {
      pots[place - 1] = Spine("SteamPot" + std::to_string(place), {{"steam", 2.0f}}, {{"ApparatusState", "Active"}},
                              {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
      Bind(pots[place - 1]);
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
    }
    zone = Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.0f, 0.4f});
    Bind(zone);
    spawner->RefreshVisuals();
    spawner->ResetAll();
    spawner->RefreshPresentation();
  }
  void TearDown() override
  {
    // The tap test ends with touch input in this global, so it is put back for later tests.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  void Bind(L::IObject* object) { spawner->BindLayoutObject(object, nullptr); }
  static Vector2 Spot(int place) { return {place == 1 ? -0.3f : 0.3f, 0.0f}; }
  // Puts a place straight into the finished state, stage 2, without running the 8 s of cooking.
  void MakeReady(int place)
  {
    CItemNode& node = *spawner->FindPlaceNode(place);
    node.m_bShown = node.m_bActive = node.m_bEnabled = true;
    node.m_bTakeable = false;
    node.GetItemData().m_iCookStage = 2;
  }

  CLoc24Spawner* spawner = nullptr;
  L::IObject* pots[2] = {};
  L::IObject* zone = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc24Spawners, PotsAnimateOverTheCookingTimeAndANonPositiveTimeKeepsTheSpeed)
{
  // The 2 s animation stretched over 8 s of cooking runs at 2 / 8 = 0.25.
  EXPECT_FLOAT_EQ(spawner->m_fAnimationSpeed, 0.25f);
  ASSERT_TRUE(spawner->SetUpgradeLevel(1, true));
  spawner->RefreshPresentation();
  EXPECT_FLOAT_EQ(spawner->m_fAnimationSpeed, 0.25f) << "a cooking time of 0 divides nothing";
}

TEST_F(Loc24Spawners, ATapOnTheBodyTakesTheFirstReadyItemAndHidesItsPot)
{
  struct Case {
    const char* what;
    bool mouse;
    float lift;
  };
  for (const Case& c : {Case{"mouse", true, 0.0f}, Case{"touch", false, 0.125f}}) {
    spawner->ResetForLevel();
    spawner->m_pDragNode->Reset();
    for (L::IObject* pot : pots)
      pot->SetVisible(true);
    // Place 1 stays unready, so the tap has to pass over it.
    MakeReady(2);
    g_bMousePointer = c.mouse;
    events.sent.clear();
    // The point is inside the body, which reaches 0.2 up, but above both pot zones, which end at
    // 0.1.
    ASSERT_EQ(spawner->OnTap({0.0f, 0.15f}, &slot), CApparatus::kTapDragStarted) << c.what;
    EXPECT_EQ(slot, spawner->m_pDragNode);
    EXPECT_EQ(spawner->m_pDragNode->m_iPlace, 2) << c.what;
    EXPECT_NEAR(spawner->m_pDragNode->m_grabOffset.y, c.lift, 1e-5f) << c.what;
    EXPECT_FALSE(pots[1]->IsVisible()) << c.what;
    EXPECT_TRUE(pots[0]->IsVisible()) << c.what;
    ASSERT_FALSE(events.sent.empty());
    EXPECT_EQ(events.sent.back().id, kDragStarted);
    spawner->OnItemArrived(2);
    EXPECT_TRUE(pots[1]->IsVisible()) << c.what;
  }
  EXPECT_EQ(spawner->OnTap({0.9f, 0.9f}, &slot), CApparatus::kTapNotHandled) << "off the body";
}

} // namespace
