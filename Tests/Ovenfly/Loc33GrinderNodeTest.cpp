/*
 * Drives the two places of a grinder by calling the node's own methods and stepping its Update,
 * without going through the appliance's pointer handling. The fixture creates the espresso machine
 * first, since each place takes it as its target, and then attaches zones and pictures to the
 * places by hand. The tests take a place through loading, the grinding animation, the work and the
 * waiting output, and judge it by state, portion count and picture visibility. Both places share
 * one grinder and with it one working sound.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovLoc33GrinderNode.h"
#include "Tests/Ovenfly/Loc21Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Points inside the zones, off their rectangles' diagonals.
const Vector2 kSelection{0.03f, 0.51f};
const Vector2 kInput{0.03f, 0.01f};
const Vector2 kOutput{0.03f, -0.49f};
const Vector2 kGrinderNowhere{0.9f, 0.9f};

// A coffee grinder of two places that holds three portions and grinds one
// in 1 s, after a grinding animation of 0.5 s, for an espresso machine.
class Loc33Grinder : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    Tools::ApparatusXml machine{{{"Name", "Espresso"}}};
    Levels(machine, 3, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
    espresso = Create<CAutoCooker>("Loc33EspressoMachine", machine);
    Tools::ApparatusXml xml{{{"Name", "Grinder"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "1"}, {"OutputCount", "3"}});
    grinder = Create<CAutoCooker>("Loc33Grinder", xml);
    GiveSound(*grinder, APPARATUS_SOUND_WORKING);
    grindingResource = LoadSpineResource(TestDir(), "Grinding", {{"Scoop", 0.5f}});
    workResource = LoadSpineResource(TestDir(), "GrinderWork", {{"Work", 1.0f}, {"Idle", 1.0f}});
    // Places count from 1, and they need both appliances and both Spine resources to exist
    // already.
    first = MakePlace(1);
    second = MakePlace(2);
  }
  void TearDown() override
  {
    objects.clear();
    Loc21Kitchen::TearDown();
  }

  // A place with its own zones, lid, fill and output pictures and Spine
  // pictures; the grinder owns it.
  CLoc33GrinderNode* MakePlace(int place)
  {
    auto* node = new CLoc33GrinderNode("Grinder", grinder, false);
    grinder->m_lItemNodes.push_back(node);
    node->m_iPlace = place;
    node->m_bShown = node->m_bActive = true;
    node->SetTargetAppliance(espresso);
    // The zones stand 0.5 apart with a height of 0.2, so a test point lies in one zone at most.
    const std::pair<const char*, Vector2> zones[] = {
        {"SelectionZone", {0.0f, 0.5f}}, {"Input", {0.0f, 0.0f}}, {"Output", {0.0f, -0.5f}}};
    for (const auto& [part, at] : zones) {
      auto* zone = Object<L::CDummyObject>({{"ApparatusPart", part}}, {{"ApparatusUpgrade", 0}}, at, {0.2f, 0.2f});
      zone->SetSizeRectangle();
      node->AddObject(zone);
    }
    for (const char* part : {"Top", "Bottom"})
      node->AddObject(Sprite({{"IngredientPart", part}}, {{"ApparatusUpgrade", 0}}));
    // One picture per portion count from 1 to 3; an empty hopper has no picture of its own.
    for (int portions = 1; portions <= 3; ++portions)
      node->AddObject(Sprite({}, {{"IngredientTypeID", portions}, {"ApparatusUpgrade", 0}}));
    // The type ID of 0 keeps this picture out of FillShown, which looks for IDs above 0.
    node->AddObject(Sprite({{"ApparatusPart", "Output"}, {"TargetApparatus", "Espresso"}},
                           {{"IngredientTypeID", 0}, {"ApparatusUpgrade", 0}}));
    node->AddObject(Spine(grindingResource, {{"TargetApparatus", "Espresso"}}));
    L::CSpineAnimObject* work = Spine(workResource, {{"ApparatusState", "Active"}});
    work->m_pAnimationName->SetValue("Work");
    node->AddObject(work);
    node->RefreshParts();
    return node;
  }
  L::CSpineAnimObject* Spine(Ulmara::CResourceBase* resource, std::vector<std::pair<const char*, const char*>> texts)
  {
    L::CSpineAnimObject* spine = MakeSpineObject(resource);
    objects.emplace_back(spine);
    for (const auto& [name, value] : texts)
      AddText(*spine, name, value);
    AddInt(*spine, "ApparatusUpgrade", 0);
    return spine;
  }
  L::IObject* Lid(CLoc33GrinderNode& node, const char* part)
  {
    for (L::IObject* lid : node.m_lLidSprites)
      if (std::string(GetPropertyIngredientPart(lid)) == part)
        return lid;
    return nullptr;
  }
  // Reads the count off the pictures rather than from the node, so a test can compare the two. No
  // visible fill picture counts as 0.
  int FillShown(CLoc33GrinderNode& node)
  {
    for (L::IObject* sprite : node.m_lSprites)
      if (sprite->IsVisible() && GetPropertyIngredientTypeID(sprite) > 0)
        return GetPropertyIngredientTypeID(sprite);
    return 0;
  }
  // Moves the nodes on together, one step each in turn. The small margin keeps float rounding from
  // adding a step: 0.5 s makes two updates of 0.25 s and 1.25 s makes five.
  void Run(std::vector<CLoc33GrinderNode*> nodes, float seconds, float step = 0.25f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      for (CLoc33GrinderNode* node : nodes)
        node->Update({0.0f, 0.0f}, step);
  }
  int State(CLoc33GrinderNode* node) { return node->GetItemData().m_eNodeState; }

  CAutoCooker* espresso = nullptr;
  CAutoCooker* grinder = nullptr;
  Ulmara::CResourceBase* grindingResource = nullptr;
  Ulmara::CResourceBase* workResource = nullptr;
  CLoc33GrinderNode* first = nullptr;
  CLoc33GrinderNode* second = nullptr;
};

TEST_F(Loc33Grinder, PortionsLoadUpToTheOutputCountAndFillUpFillsExactlyThat)
{
  ASSERT_NE(first->m_pSelectionZone, nullptr);
  struct Case {
    int loaded;
    Vector2 at;
    bool canLoad;
  };
  // Three portions are the OutputCount, so the hopper is full; the last two cases have room but
  // point outside the selection zone.
  const Case cases[] = {{0, kSelection, true}, {2, kSelection, true}, {3, kSelection, false},
                        {0, kInput, false},    {0, kGrinderNowhere, false}};
  for (const Case& c : cases) {
    first->SetLoadedCount(c.loaded);
    EXPECT_EQ(first->CanLoad(c.at), c.canLoad) << c.loaded << " at " << c.at.x << "," << c.at.y;
    EXPECT_EQ(FillShown(*first), c.loaded) << "the fill picture of that count";
  }
  first->SetLoadedCount(1);
  // Starting from 1 shows that filling sets the count to 3 instead of adding three portions to
  // make 4.
  first->FillUp();
  EXPECT_EQ(first->GetLoadedCount(), 3);
  EXPECT_EQ(FillShown(*first), 3);
  EXPECT_FALSE(first->CanLoad(kSelection));
  EXPECT_EQ(State(first), ITEM_NODE_IDLE) << "no grinding has run yet";
}

TEST_F(Loc33Grinder, WorkWaitsForTheGrindingAnimationThenGrindsOnePortion)
{
  // Two portions, so that one is left after the grind and the refusal at the end is not down to an
  // empty hopper.
  first->SetLoadedCount(2);
  EXPECT_TRUE(first->CanStartGrinding(kInput));
  first->PlayGrinding();
  EXPECT_TRUE(first->m_pGrindingSpine->IsVisible());
  EXPECT_FALSE(first->CanStartGrinding(kInput)) << "already grinding";
  EXPECT_EQ(State(first), ITEM_NODE_IDLE) << "the animation still plays";
  first->StartWork();
  EXPECT_EQ(State(first), ITEM_NODE_IDLE) << "asked again while it plays";
  Run({first}, 0.5f);
  EXPECT_NE(State(first), ITEM_NODE_IDLE) << "the animation ended and the work began";
  EXPECT_TRUE(first->m_pWorkSpine->IsVisible());
  // The work takes 1 s, which is four steps; the fifth is slack.
  Run({first}, 1.25f);
  EXPECT_EQ(State(first), ITEM_NODE_IDLE);
  EXPECT_EQ(first->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(first->GetLoadedCount(), 1);
  EXPECT_FALSE(first->m_pGrindingSpine->IsVisible());
  EXPECT_TRUE(first->HasOutputAt(kOutput));
  EXPECT_FALSE(first->HasOutputAt(kInput));
  EXPECT_FALSE(first->CanStartGrinding(kInput)) << "the output waits";
}

TEST_F(Loc33Grinder, ClosingAClosedLidAnswersFalseUnlessQuiet)
{
  struct Step {
    const char* what;
    bool open;
    bool quiet;
    bool answer;
    bool closed;
  };
  // The steps run in order on one lid, each starting from the state the one before left. The lid
  // is closed at the start.
  const Step steps[] = {{"close a closed lid", false, false, false, true},
                        {"close it quietly", false, true, true, true},
                        {"open it", true, false, true, false},
                        {"open an open lid", true, false, false, false},
                        {"close it", false, false, true, true}};
  for (const Step& s : steps) {
    // With both pictures forced on, a redraw shows itself by hiding one of them; if both stay
    // visible, the call drew nothing.
    Lid(*first, "Top")->SetVisible(true);
    Lid(*first, "Bottom")->SetVisible(true);
    const bool answer = s.open ? first->OpenLid(s.quiet) : first->CloseLid(s.quiet);
    EXPECT_EQ(answer, s.answer) << s.what;
    EXPECT_EQ(first->m_bLidClosed, s.closed) << s.what;
    if (s.answer) {
      EXPECT_EQ(Lid(*first, "Bottom")->IsVisible(), s.closed) << "redrawn: " << s.what;
      EXPECT_EQ(Lid(*first, "Top")->IsVisible(), !s.closed) << "redrawn: " << s.what;
    } else {
      EXPECT_TRUE(Lid(*first, "Top")->IsVisible() && Lid(*first, "Bottom")->IsVisible()) << "untouched: " << s.what;
    }
  }
  EXPECT_TRUE(gameSounds->played.empty()) << "the restaurant has no door sounds";
}

TEST_F(Loc33Grinder, FinishingOneOfTwoWorkingPlacesKeepsTheWorkingSound)
{
  for (CLoc33GrinderNode* node : {first, second}) {
    node->SetLoadedCount(1);
    node->PlayGrinding();
    // Only this node advances, so the first place loses no working time while the second one's
    // animation plays, and both start their 1 s of work level with each other.
    Run({node}, 0.5f);
  }
  ASSERT_EQ(Plays(*grinder, APPARATUS_SOUND_WORKING), 1) << "one working sound for both";
  Run({first, second}, 0.5f);
  ASSERT_EQ(State(first), ITEM_NODE_WORKING);
  ASSERT_EQ(State(second), ITEM_NODE_WORKING);
  Run({first}, 0.5f);
  EXPECT_EQ(State(first), ITEM_NODE_IDLE);
  EXPECT_EQ(gameSounds->stops, 0) << "the second place still works";
  Run({second}, 0.5f);
  EXPECT_EQ(State(second), ITEM_NODE_IDLE);
  EXPECT_EQ(gameSounds->stops, 1);
}

TEST_F(Loc33Grinder, AGrindCountsTwentyPerTargetLevel)
{
  espresso->SetUpgradeLevel(2, true);
  first->RefreshParts();
  SLocationSave* block = game->GetCurrentLocationSave();
  const float before = block->levelStatistic;
  first->FillUp();
  // Showing the picture by hand and calling StartWork skips the wait for the animation. The run of
  // 1.25 s is enough for 1 s of work but not for 0.5 s of animation before it.
  first->m_pGrindingSpine->SetVisible(true);
  first->StartWork();
  Run({first}, 1.25f);
  EXPECT_EQ(State(first), ITEM_NODE_IDLE);
  // One portion ground at target level 2 adds 20 * 2 = 40, even though the hopper was filled with
  // three.
  EXPECT_FLOAT_EQ(block->levelStatistic, before + 40.0f);
}

TEST_F(Loc33Grinder, AStateAboveTrashedIsFatal)
{
  first->GetItemData().m_eNodeState = 7;
  SR_EXPECT_FATAL(first->Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
}

} // namespace
