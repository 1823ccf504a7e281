// The restaurant information and the interior screen's strip built from
// layouts the layout writer writes, over a real heads-up display: the
// statistics bar drawn on a 200 x 100 headless screen (50 pixels a unit),
// the claim button's income states, the kitchen and interior buttons with
// their badges, and the strip's two ways on.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Interior/ovEnvUpgradeDialog.h"
#include "Src/Dialogs/Progress/ovRestaurantInfoDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace ResultScreenTest;
using RI = CRestaurantInfoDialog;

// Builds an object that the dialog recognises by its role: roleProperty names the property and
// role is its value, such as UI_RestInfoScreenPart with Button_Kitchen. The caller's own
// properties come before it.
Tools::SLayoutObject InfoLayoutObject(const char* type, int typeId, const char* name, const char* roleProperty,
                                      const char* role, Props more = {})
{
  more.push_back({roleProperty, "string", role});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// A nested layout's object at that offset.
Tools::SLayoutObject InfoLayoutNested(const char* name, const char* roleProperty, const char* role, const char* asset,
                                      const char* offset, Props more = {})
{
  // The position is an ordinary property, while the layout to nest is named by the asset record
  // set below. Without that record the object would have a role but no content.
  more.push_back({"Offset", "Vector2", offset});
  Tools::SLayoutObject object = InfoLayoutObject("Layout2D", 3, name, roleProperty, role, std::move(more));
  object.record = Tools::AssetRecord(asset);
  return object;
}

// The part's name tells the bar whether the sprite is its Top, Middle or Bottom; the Middle is the
// one that gets cut to the fraction.
Tools::SLayoutObject InfoLayoutBarPart(const char* name, const char* part, const char* size, const char* offset)
{
  return InfoLayoutObject("Sprite2D", 1, name, "UI_StatsBarScreenPart", part,
                          {{"Size", "Vector2", size}, {"Offset", "Vector2", offset}});
}

int InfoLayoutSecondsNow()
{
  STimeValue now;
  return now.SetToGameTime();
}

// Every event with its dialog argument's state and dialog.
struct InfoLayoutSent : Ulmara::IEventHandler {
  // Unlike a dialog argument, an integer argument is not written out, so such an event is recorded
  // by its id alone.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    std::string line = std::to_string(event->id);
    if (event->args && event->args->m_iKind == CDialogArg::kKind) {
      const auto* arg = static_cast<const CDialogArg*>(event->args);
      line += " state " + std::to_string(arg->m_iStateId) + " dialog " + std::to_string(arg->m_iDialogId);
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Restaurant 1's information: bar 1 is a nested layout whose white fill is
// one unit wide at y 0.4 (columns 75 to 125, rows 25 to 35), with the claim,
// kitchen and interior buttons and the two badges; and the interior strip.
class RestaurantInfoLayout : public ResultScreenFixture {
protected:
  // Writes the layouts, starts the screen, whitens the fill and then builds the dialog from the
  // result. A failed assertion in here skips the test body but still runs TearDown, which
  // therefore has to cope with a dialog that was never created.
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Tools::SLayoutFile bar;
    bar.xmlObjects = {InfoLayoutBarPart("Cap", "Top", "0.1;0.1", "-0.7;0"),
                      InfoLayoutBarPart("Track", "Bottom", "1.2;0.3", "0;0"),
                      InfoLayoutBarPart("Fill", "Middle", "1;0.2", "0;0")};
    // The stream is a temporary, so the file is complete and closed by the end of this line,
    // before Prepare registers it as Layout2D:InfoBar.
    std::ofstream(TestDir() + "/InfoBar.2dl") << Tools::MakeLayoutDescriptor(bar);
    const char* info = "UI_RestInfoScreenPart";
    const char* strip = "EnvUpgradeScreenPart";
    const char* button = "Layout2D:HUDButton";
    // Prepares the dialog's own screen and the interior strip's. UI_SetID 1 is what makes the
    // nested bar reachable as GetBar(1), and the kitchen badge is placed left of the interior one,
    // which a later test relies on.
    Prepare({{"Statistics",
              {InfoLayoutNested("Bar1", info, "Statistics_Bar", "Layout2D:InfoBar", "0;0.4", {{"UI_SetID", "int", "1"}}),
               InfoLayoutNested("Claim", info, "Button_TakeMoney", button, "1.4;-0.6"),
               InfoLayoutNested("Kitchen", info, "Button_Kitchen", button, "-1.4;-0.6"),
               InfoLayoutNested("Interior", info, "Button_Interior", button, "-0.9;-0.6"),
               InfoLayoutNested("KitchenBadge", info, "Notification_KitchenUpgrades", "Layout2D:ResultBadge", "-1.3;-0.5"),
               InfoLayoutNested("InteriorBadge", info, "Notification_InteriorUpgrades", "Layout2D:ResultBadge",
                                "-0.8;-0.5")}},
             {"EnvUpgrade",
              {InfoLayoutNested("Kitchen", strip, "Button_FoodUpgrade", button, "-1;-0.8"),
               InfoLayoutNested("Play", strip, "Button_Play", button, "1;-0.8"),
               InfoLayoutObject("Dummy", 0, "Zone", strip, "ScrollZoneSize",
                                {{"Size", "Vector2", "3.5;0.3"}, {"Offset", "Vector2", "0;-0.8"}})}}},
            {{"Layout2D:InfoBar", "<Layout2D Name='Layout2D:InfoBar' FileName='InfoBar'/>"}});
    // At 50 pixels a unit with the origin in the middle of the screen, the bar's offset of 0.4
    // puts its centre 20 rows above row 50, at row 30.
    screen.Start(TestDir(), *Manager(), 200, 100);
    // Only the fill is white: the track and the cap keep no picture.
    auto* holder = dynamic_cast<Ulmara::Layout::CSceneObject*>(ObjectIn("Statistics", "Bar1"));
    ASSERT_NE(holder, nullptr);
    auto* fill = static_cast<Ulmara::Layout::CSpriteObject*>(holder->GetLayout()->FindObject("root/Fill"));
    ASSERT_NE(fill, nullptr);
    // White marks the fill's pixels, so counting white columns measures the visible part of the
    // fill alone.
    fill->SetImageSource(new WhitePicture(screen.sprites.white.get()));
    fill->Update();
    block = game->GetLocationSave(1);
    ASSERT_NE(block, nullptr);
    dispatcher.AddGlobalHandler(&sent);
    dialog = std::make_unique<RI>(game.get());
    // The restaurant is chosen before loading and building, so that the dialog is built for
    // restaurant 1, whose block the tests change.
    dialog->SetLocation(1);
    dialog->Load(1);
    dialog->Load(2);
    ASSERT_TRUE(dialog->BuildFromLayout());
  }
  void TearDown() override
  {
    // The dialog goes before the frame is ended and before the base class takes down the game and
    // the layouts it was built from. The screen is reset last.
    dispatcher.RemoveHandler(&sent);
    dialog.reset();
    screen.EndFrame();
    ResultScreenFixture::TearDown();
    HeadlessGameScreen::Reset();
  }
  // The first white column of the pixel row and how many are white.
  std::pair<int, int> WhiteRun(int row)
  {
    // Clearing first keeps pixels of an earlier drawing out of the count, since the loops below
    // draw repeatedly into the same target.
    Zarn::Render::ClearRenderTarget();
    dialog->Render();
    // An empty row returns -1 and 0; a half-filled bar returns 75 and 25. Only the count is
    // reliable when there are gaps, because white pixels need not be adjacent to be counted.
    int first = -1, white = 0;
    for (int x = 0; x < 200; ++x)
      if ((HeadlessGameScreen::Pixel(x, row) & 0xFFFFFF) == 0xFFFFFF) {
        // The mask in the condition drops the alpha byte, so only the colour has to be white. The
        // first column is kept from the first hit on.
        first = first < 0 ? x : first;
        ++white;
      }
    return {first, white};
  }
  // Presses and releases at the button's centre, so the press goes through the node's own hit test
  // instead of calling Activate. A failed assertion leaves only this helper; the calling test goes
  // on.
  void Tap(CBaseDialogNode& node, CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 at = button->GetCenter();
    ASSERT_TRUE(node.OnPointerDown(at));
    node.OnPointerUp(at);
  }

  HeadlessGameScreen screen;
  std::unique_ptr<RI> dialog;
  SLocationSave* block = nullptr;
  InfoLayoutSent sent;
};

TEST_F(RestaurantInfoLayout, TheBarsMiddlePartFillsFromTheLeftUnderItsScissor)
{
  // The fill is 50 columns wide, so 0.1 shows 5 columns and 0.8 shows 40. Fractions outside 0 to 1
  // are limited when drawn: -0.5 shows nothing and 1.5 no more than the full 50.
  const struct {
    float fraction;
    int columns;
  } cases[] = {{0.0f, 0}, {-0.5f, 0}, {0.1f, 5}, {0.5f, 25}, {0.8f, 40}, {1.0f, 50}, {1.5f, 50}};
  for (const auto& c : cases) {
    dialog->GetBar(1).SetFraction(c.fraction);
    const auto [first, white] = WhiteRun(30);
    // One column of tolerance covers rounding at the cut edge. The left edge gets none, as the
    // fill must not move or shrink from that side.
    EXPECT_NEAR(white, c.columns, 1) << c.fraction;
    if (c.columns > 0) {
      EXPECT_EQ(first, 75) << c.fraction << ": cut on the right only";
    }
  }
}

TEST_F(RestaurantInfoLayout, TheBarAndItsScissorFollowTheDialogsOffset)
{
  dialog->GetBar(1).SetFraction(0.5f);
  // The fill now covers rows 35 to 45, so row 30 is empty and row 40 is its middle. Had the
  // scissor stayed at rows 25 to 35, row 40 would be cut away as well.
  dialog->SetOffset({0.0f, -0.2f}); // ten rows down
  EXPECT_EQ(WhiteRun(30).second, 0);
  const auto [first, white] = WhiteRun(40);
  EXPECT_NEAR(white, 25, 1);
  EXPECT_EQ(first, 75);
}

TEST_F(RestaurantInfoLayout, TheClaimButtonTurnsAvailableOnlyOnceTheIncomeHasFinished)
{
  // With a period of 3600 seconds, a start 60 seconds ago is still running and one 7200 seconds
  // ago is over. The last row shows that time alone isn't enough: with an income of 0 the button
  // stays hidden and no event is sent.
  const struct {
    const char* what;
    int value;      // the income amount
    int startedAgo; // seconds
    int state;
    int button;
    int finishedEvents;
  } cases[] = {
      {"running", 500, 60, RI::Running, Hidden, 0},
      {"finished", 500, 7200, RI::Finished, Available, 1},
      {"finished without income", 0, 7200, RI::NoIncome, Hidden, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    block->idleIncome = 1;
    block->idleIncomeValue = c.value;
    block->idleIncomePeriod = 3600;
    block->idleIncomeStart.seconds = InfoLayoutSecondsNow() - c.startedAgo;
    // Cleared in each round, so the count covers only the events of this one computation.
    events.ids.clear();
    dialog->ComputeStatistics();
    EXPECT_EQ(dialog->GetIncomeState(), c.state);
    EXPECT_EQ(dialog->GetButton(RI::ButtonClaim)->m_state, c.button);
    EXPECT_EQ(dialog->IsClaimable(), c.button == Available);
    EXPECT_EQ(events.Count(int(EUserEventType::IncomeFinished)), c.finishedEvents);
  }
  // A claim starts the next period: the button hides again.
  sent.lines.clear();
  block->idleIncomeValue = 500;
  // The last row left the income at 0, so a finished income of 500 is set up afresh to give the
  // tap something to claim.
  block->idleIncomeStart.seconds = InfoLayoutSecondsNow() - 7200;
  dialog->ComputeStatistics();
  Tap(*dialog, dialog->GetButton(RI::ButtonClaim));
  EXPECT_EQ(dialog->GetIncomeState(), RI::Running);
  EXPECT_EQ(dialog->GetButton(RI::ButtonClaim)->m_state, Hidden);
  // None of the rows above claims anything, so the 500 is credited exactly once, on top of 1000.
  EXPECT_EQ(Balance(), 1500);
}

TEST_F(RestaurantInfoLayout, KitchenAndInteriorOpenOnceALevelIsWonAndOnlyThenShowTheirBadges)
{
  // Three kitchen upgrades shown and not bought (one more is bought), two
  // interior upgrades ready and one still running.
  for (int i = 0; i < 4; ++i)
    block->apparatus[i].shown = 1, block->apparatus[i].bought = i == 3;
  // All three are marked as running; only the end time separates the two that ended ten seconds
  // ago from the one with 1000 seconds to go.
  for (int i = 0; i < 3; ++i) {
    block->envTimers[i].saveIndex = i + 1;
    block->envTimers[i].running = 1;
    block->envTimers[i].end.seconds = InfoLayoutSecondsNow() + (i == 2 ? 1000 : -10);
  }
  // Either condition opens both buttons: another restaurant whose highest level is above 1, or the
  // first level completed. In the first row the upgrades are there all the same, yet the badges
  // have to show 0 because the buttons are disabled.
  const struct {
    const char* what;
    int otherHighest; // restaurant 7's highest level
    int won;
    int state;
    int kitchenBadge, interiorBadge;
  } cases[] = {
      {"nothing won", 1, 0, Disabled, 0, 0},
      {"another restaurant past its first level", 2, 0, Available, 3, 2},
      {"a level won", 0, 1, Available, 3, 2},
  };
  SSaveData* save = game->GetSaveData();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restaurants are stored from index 0, so index 6 is restaurant 7.
    save->locations[6].highestLevel = c.otherHighest;
    save->firstLevelCompleted = uint8_t(c.won);
    // The fixture builds the dialog without opening it, so the test sets the flag itself before
    // OnShow, which refreshes the buttons and badges.
    dialog->m_bOpen = true;
    dialog->OnShow();
    EXPECT_EQ(dialog->GetButton(RI::ButtonKitchen)->m_state, c.state);
    EXPECT_EQ(dialog->GetButton(RI::ButtonInterior)->m_state, c.state);
    EXPECT_EQ(dialog->GetKitchenBadge().GetCount(), c.kitchenBadge);
    EXPECT_EQ(dialog->GetInteriorBadge().GetCount(), c.interiorBadge);
  }
  EXPECT_EQ(save->restaurantInfoFlag, 1);
}

// A cleared dialog lets go of its badges' parts, which belong to the layout
// it releases (the restaurant map frees it when it is built again); opened
// again, the badges stand on the new build's parts alone.
TEST_F(RestaurantInfoLayout, AClearedDialogsBadgesLetGoOfTheirPartsAndAreBuiltAfresh)
{
  block->apparatus[0].shown = 1;
  game->GetSaveData()->firstLevelCompleted = 1;
  dialog->m_bOpen = true;
  dialog->OnShow();
  ASSERT_EQ(dialog->GetKitchenBadge().GetCount(), 1);
  // The centres are copied before the clearing, to be compared with those of the new build.
  const Vector2 kitchen = dialog->GetKitchenBadge().GetBackgroundCenter();
  const Vector2 interior = dialog->GetInteriorBadge().GetBackgroundCenter();
  EXPECT_LT(kitchen.x, interior.x);

  dialog->m_bOpen = false;
  dialog->Clear();
  for (const CBadgeIcon* badge : {&dialog->GetKitchenBadge(), &dialog->GetInteriorBadge()}) {
    // The layout places the badges at about -1.3 and -0.8, well away from 0, so a centre of 0
    // means the badge no longer reads it from a part.
    EXPECT_EQ(badge->GetBackgroundCenter().x, 0.0f);
    EXPECT_EQ(badge->GetBackgroundCenter().y, 0.0f);
  }

  ASSERT_TRUE(dialog->BuildFromLayout());
  dialog->m_bOpen = true;
  dialog->OnShow();
  EXPECT_EQ(dialog->GetKitchenBadge().GetCount(), 1);
  // The same layout is built again, so the badges have to return to the same places; a badge
  // without new parts would still report 0.
  EXPECT_FLOAT_EQ(dialog->GetKitchenBadge().GetBackgroundCenter().x, kitchen.x);
  EXPECT_FLOAT_EQ(dialog->GetKitchenBadge().GetBackgroundCenter().y, kitchen.y);
  EXPECT_FLOAT_EQ(dialog->GetInteriorBadge().GetBackgroundCenter().x, interior.x);
}

TEST_F(RestaurantInfoLayout, TheInteriorStripLeadsToTheKitchenUpgradesAndTheLevelSelection)
{
  CEnvUpgradeDialog strip(game.get());
  // The strip is built only on the interior screen, so the state has to be set before it loads and
  // opens.
  game->m_iCurrentAppStateKind = EnvUpgrades;
  strip.Load();
  strip.Open(0.0f);
  ASSERT_NE(strip.GetFoodUpgradeButton(), nullptr);
  // The reference comes from the layout's ScrollZoneSize dummy, which draws nothing and only
  // supplies a size and a position.
  const IEnvUpgradeDialog::SReference zone = strip.GetReference();
  EXPECT_FLOAT_EQ(zone.width, 3.5f);
  EXPECT_FLOAT_EQ(zone.height, 0.3f);
  EXPECT_NEAR(zone.y, -0.8f, 1e-5f);
  sent.lines.clear();
  Tap(strip, strip.GetFoodUpgradeButton());
  Tap(strip, strip.GetPlayButton());
  // The two buttons differ in the event as well as the target: the kitchen upgrades use event 25
  // and play uses 26, in the order of the taps.
  EXPECT_EQ(sent.lines, (std::vector<std::string>{"25 state 4 dialog 32", "26 state 3 dialog 9"}));
  strip.Close();
  // Closing drops the strip's buttons, so a pointer fetched earlier must not be used after this.
  EXPECT_EQ(strip.GetPlayButton(), nullptr);
}

} // namespace
