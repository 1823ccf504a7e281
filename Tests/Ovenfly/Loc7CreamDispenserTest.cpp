#include <algorithm>

#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"
#include "Src/Game/ovGameData.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kPlaced = int(EUserEventType::Placed);
constexpr int kCooked = int(EUserEventType::Cooked);

// A cream dispenser of levels 0 to 4 that tops coffee with cream in 2 s.
// Its two places overlap: (0.05, 0) lies in both, (0.25, 0) in place 2
// only. Coffee comes from a machine's node.
class Loc7CreamDispensers : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    cup = LevelledIngredient("Cup", 1, 0);
    beans = LevelledIngredient("CoffeeBeans", 1, 1);
    cream = LevelledIngredient("Cream", 5, 2);
    tea = LevelledIngredient("TeaLeaves", 1, 3);
    coffee = Dish("Coffee", {cup, beans});
    creamCoffee = Dish("CreamCoffee", {cup, beans, cream});
    teaCup = Dish("Tea", {cup, tea});
    Tools::ApparatusXml xml{{{"Name", "CreamDispenser"}, {"BaseIngredient", "Cream"}}, {{"Dish", "CreamCoffee"}}};
    Levels(xml, 5, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    dispenser = Create<CLoc7CreamDispenser>("Loc7CreamDispenser", xml);
    GiveSound(*dispenser, APPARATUS_SOUND_WORKING);
    for (int place = 1; place <= 2; ++place)
      for (int level = 0; level <= 4; ++level)
        dispenser->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}},
                                           {{"PlaceNR", place}, {"ApparatusUpgrade", level}},
                                           {0.1f * float(place - 1), 0.0f}, {0.4f, 0.4f}),
                                    nullptr);
    for (const char* state : {"Active", "Idle"})
      parts[state] = Sprite({{"ApparatusState", state}}, {{"ApparatusUpgrade", 0}});
    for (const auto& [state, part] : parts)
      EXPECT_FALSE(dispenser->BindLayoutObject(part, nullptr));
    dispenser->RefreshVisuals();
    dispenser->ResetAll();
    machine = Add(new CGenericApparatus("CoffeeMaker", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Coffee", machine, true);
    events.sent.clear();
  }
  void TearDown() override
  {
    carried.reset();
    Loc7Kitchen::TearDown();
  }

  // The machine's item of that output, holding extra items besides.
  CItemNode& Carry(COutputItem* item, int extra = 0)
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.m_held.clear();
    data.SetOutputItem(item, true);
    for (int i = 0; i < extra; ++i)
      data.m_held.push_back(data.m_held.front());
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  CItemNode& Place(int number) { return *dispenser->FindPlaceNode(number); }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      dispenser->Update({9.0f, 9.0f}, 0.5f);
  }

  static constexpr Vector2 kBoth{0.05f, 0.0f};
  CIngredient* cup = nullptr;
  CIngredient* beans = nullptr;
  CIngredient* cream = nullptr;
  CIngredient* tea = nullptr;
  CDish* coffee = nullptr;
  CDish* creamCoffee = nullptr;
  CDish* teaCup = nullptr;
  CLoc7CreamDispenser* dispenser = nullptr;
  CGenericApparatus* machine = nullptr;
  std::unique_ptr<CItemNode> carried;
  std::map<std::string, L::IObject*> parts;
  IItemNode* slot = nullptr;
};

TEST_F(Loc7CreamDispensers, OnlyADishOnItsWayToTheOutputIsTaken)
{
  struct Case {
    const char* what;
    COutputItem* item;
    int extra;
    bool taken;
  };
  const Case cases[] = {{"coffee", coffee, 0, true},
                        {"its own output", creamCoffee, 0, false},
                        {"as many items as the output", coffee, 1, false},
                        {"another recipe", teaCup, 0, false},
                        {"an ingredient", cream, 0, false}};
  for (const Case& c : cases) {
    dispenser->ResetAll();
    CItemNode& item = Carry(c.item, c.extra);
    EXPECT_EQ(dispenser->OnPointerUp(kBoth, &item), c.taken) << c.what;
    EXPECT_EQ(Place(1).m_bActive, c.taken) << c.what;
    EXPECT_EQ(item.GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.what;
  }
}

TEST_F(Loc7CreamDispensers, TheFirstFreePlaceUnderThePointPoursAndTopsTheDish)
{
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kPlaced, "CreamDispenser", "CreamCoffee", 1}}));
  EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee))) << "place 1 is busy";
  EXPECT_TRUE(Place(2).m_bActive);
  EXPECT_FALSE(dispenser->OnPointerUp(kBoth, &Carry(coffee))) << "no place left";

  Run(2.0f);
  const CItemData& item = Place(1).GetItemData();
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(item.m_pOutputItem, creamCoffee);
  ASSERT_EQ(item.m_held.size(), 3u);
  EXPECT_EQ(item.m_held.back().item, cream);
  EXPECT_TRUE(parts["Idle"]->IsVisible());
  EXPECT_FALSE(parts["Active"]->IsVisible());
  EXPECT_NE(std::find(events.sent.begin(), events.sent.end(), SentEvent{kCooked, "CreamDispenser", "CreamCoffee", 1}),
            events.sent.end());

  ASSERT_EQ(dispenser->OnTap(kBoth, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(dispenser->m_pDragNode->GetItemData().m_pOutputItem, creamCoffee);
  dispenser->OnItemUsed(1);
  EXPECT_FALSE(parts["Idle"]->IsVisible());
  EXPECT_TRUE(parts["Active"]->IsVisible());
}

TEST_F(Loc7CreamDispensers, TheWorkingSoundStopsALittleBeforeTheDishIsDone)
{
  struct Case {
    int level;
    float shortened; // 0: the cooking time
    float timer;
  };
  const Case cases[] = {{0, 0.0f, 1.5f}, {0, 4.0f, 3.7f}, {3, 4.0f, 3.25f}, {4, 4.0f, 3.25f}};
  for (const Case& c : cases) {
    dispenser->SetUpgradeLevel(c.level, true);
    dispenser->ResetAll();
    dispenser->m_bDurationOverride = c.shortened > 0.0f;
    dispenser->m_fDurationOverride = c.shortened;
    ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
    EXPECT_FLOAT_EQ(dispenser->m_fSoundTimer, c.timer) << c.level << " " << c.shortened;
  }
  dispenser->m_bDurationOverride = false;
  dispenser->SetUpgradeLevel(0, true);
  dispenser->ResetAll();
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
  const int stops = gameSounds->stops;
  Run(1.0f);
  EXPECT_EQ(gameSounds->stops, stops);
  Run(0.5f);
  EXPECT_EQ(gameSounds->stops, stops + 1);
}

TEST_F(Loc7CreamDispensers, UpgradingCarriesTheCreamAlongAndReportsTheStepsBought)
{
  dispenser->SetUpgradeLevel(0, true);
  EXPECT_FALSE(cream->m_bAvailable);
  for (int lowest : {1, 2}) {
    SCOPED_TRACE(lowest);
    dispenser->SetUpgradeLevel(1, true);
    SIngredientSave& entry = game->GetCurrentLocationSave()->ingredients[4];
    entry = {};
    entry.saveIndex = 2;
    entry.level = 1;
    entry.baseLevel = lowest;
    log.lines.clear();
    dispenser->SetUpgradeLevel(3, true);
    EXPECT_EQ(cream->GetUpgradeLevel(), 3);
    EXPECT_EQ(entry.level, 3);
    std::vector<std::string> reports;
    for (const std::string& line : log.lines)
      if (line.find("Purchase") != std::string::npos)
        reports.push_back(line);
    if (lowest == 1)
      EXPECT_EQ(reports, (std::vector<std::string>{"Server.Purchase 7 ingredient Cream 1",
                                                   "Server.Purchase 7 ingredient Cream 2"}));
    else
      EXPECT_TRUE(reports.empty());
  }
  EXPECT_EQ(dispenser->GetLevelValue(1, 2), 2);
  EXPECT_EQ(dispenser->GetLevelValue(1, 9), 0);
  EXPECT_EQ(dispenser->GetLevelValue(7, 2), 0);
}

} // namespace

namespace {

TEST_F(Loc7CreamDispensers, AReleaseLetsGoOfExactlyWhatWasRequested)
{
  std::vector<std::unique_ptr<PlainResource>> resources;
  std::vector<L::CSpriteObject*> idle;
  for (int level : {0, 1}) {
    idle.push_back(Sprite({{"ApparatusState", "Idle"}}, {{"ApparatusUpgrade", level}}));
    resources.push_back(std::make_unique<PlainResource>());
    auto* picture = new WhitePicture(nullptr);
    idle.back()->SetImageSource(picture);
    picture->SetAsset(resources.back().get());
    dispenser->BindLayoutObject(idle.back(), nullptr);
  }
  location->m_bBuilt = true;
  dispenser->AcquireResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 1);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0);
  dispenser->m_pcUpgrade = dispenser->FindUpgrade(1); // the level moved on without a swap
  dispenser->ReleaseResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 0);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0) << "never requested, so never released";
  location->m_bBuilt = false;
  objects.clear();
}

} // namespace
