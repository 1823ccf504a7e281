/*
 * Takes appliances through a breakdown: armed at a level start, broken while working, repaired for
 * coins and safe again. SetUp builds a game on saved records and binds a repairman, a button, a
 * text and three effects to a grill, since an appliance lacking one of the first three is not
 * armed. Tests choose play count, delay and balance, start a level with StartLevel, advance the
 * appliance with Run and repair it through ClickRepair. Outcomes are read from the repair state
 * and from the save, events, emitters and logged purchases that have to agree with it.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovRepairman.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;

// A grill of restaurant 4 at level 3 of the save, cooking 5 s and 9 s while
// broken, repaired in 1 s for 40 coins. Its kitchen layout has the
// repairman's scene (he walks in from 2.5 units left of it) and the repair
// button's (a face of 0.4); its repair text and its
// breakdown effects are made in memory.
class Breakdowns : public RestaurantTest {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    parts.achievements = [this](CGameData&) -> IAchievementManager* {
      return achievements = new NotingAchievements(log, "Achievements");
    };
    return parts;
  }
  void SetUp() override
  {
    Zarn::g_Device.backBufferWidth = 1600;
    Zarn::g_Device.backBufferHeight = 800;
    RestaurantTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("breakdowns"));
    records->Bind(*game);
    game->Init();
    dispatcher.AddGlobalHandler(&events);
    // PlayCount writes to the entry of this level, so the level number is set before it.
    location->m_iLevelNr = 3;
    PlayCount(1);
    Coins(100);
    CApparatus::s_bRepairmanResourcesHeld = false;

    SpineResource("Worker", {{"Walk_Right"}, {"Turn_Left", 0.5f}, {"Repair"}, {"Done_Left", 0.5f}, {"Walk_Left"}});
    Layout("RepairmanParts", {Object("SpineAnim", 9, "Body", {}, Tools::SpineAnimRecord("SpineAnim:Worker", "", ""))});
    Layout("RepairFace", {Object("Sprite2D", 1, "Face", {{"Size", "Vector2", "0.4;0.4"}, {"UI_SetID", "int", "0"}})});
    kitchen = Layout("Kitchen", {Scene("Repairman", "RepairmanParts",
                                       {{"Offset", "Vector2", "0.7;-0.5"}, {"LocationPart", "string", "Repairman"}}),
                                 Scene("Button", "RepairFace",
                                       {{"Offset", "Vector2", "-0.5;0.5"}, {"ApparatusPart", "string", "RepairButton"}})});
    spark = OvenflyTest::LoadSpark(TestDir());
    // A failed assertion ends only SetUp and skips the test body; TearDown still runs, which is
    // why it checks kitchen and game before using them.
    ASSERT_TRUE(spark);

    grill = Make("Grill");
    BindAll(*grill);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    // The appliances' substitutes in the kitchen layout point at them.
    if (L::CLayout2D* layout = kitchen ? kitchen->GetLayout() : nullptr)
      for (L::IObject* child : layout->GetRoot()->GetChildren())
        if (auto* user = dynamic_cast<L::CUserObject*>(child))
          user->m_pDelegate = nullptr;
    // The effects were given a plain pointer to the spark resource, so they are destroyed before
    // it.
    texts.clear();
    effects.clear();
    spark.reset();
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    RestaurantTest::TearDown();
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
    // A static member keeps its value from test to test, so it is cleared here as well as in
    // SetUp.
    CApparatus::s_bRepairmanResourcesHeld = false;
  }

  // An appliance of the restaurant, at its first level, with the given
  // repair cost ("" for none).
  template <class Kind = CGenericApparatus>
  Kind* Make(const char* name, const char* repairCost = "40")
  {
    Tools::ApparatusXml xml{{{"Name", name}}};
    Tools::XmlAttributes level{{"Level", "0"}, {"CookingTime", "5"}, {"BrokenTime", "9"}, {"RepairTime", "1"}};
    // An empty string leaves the attribute out altogether, which is not the same input as a cost
    // of 0.
    if (*repairCost)
      level.push_back({"RepairCostCoins", repairCost});
    xml.upgrades.push_back(level);
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(Tools::WriteEquipmentXml({Tools::MakeApparatusNode(xml)}).c_str()), tinyxml2::XML_SUCCESS);
    auto* apparatus = new Kind(name, "", 3, game.get(), game->GetDispatcher());
    apparatus->ParseEquipmentXML(document.RootElement()->FirstChildElement("Apparatus"));
    // The index is the list's size before the append, so swapping this line with AddApparatus
    // would make it one too high. SavedBroken uses the index to find the appliance in the save.
    location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
    location->AddApparatus(apparatus);
    apparatus->m_bBought = true;
    apparatus->SetUpgradeLevel(0, true);
    return apparatus;
  }
  // The kitchen's repairman and button, a repair text and one effect of each
  // breakdown state, as asked.
  void BindAll(CApparatus& apparatus, bool repairman = true, bool button = true, bool text = true)
  {
    L::CLayout2D* layout = kitchen->GetLayout();
    if (repairman) {
      EXPECT_TRUE(apparatus.BindLayoutObject(layout->FindObject("root/Repairman"), layout));
    }
    if (button) {
      EXPECT_TRUE(apparatus.BindLayoutObject(layout->FindObject("root/Button"), layout));
    }
    if (text) {
      // Held by unique_ptr so that the object stays where it is when the vector grows; the
      // appliance is given its raw address.
      texts.push_back(std::make_unique<L::CTextObject>(nullptr));
      AddText(*texts.back(), "ApparatusPart", "RepairText");
      EXPECT_TRUE(apparatus.BindLayoutObject(texts.back().get(), nullptr));
    }
    for (const char* state : {"Broken", "GetsBroken", "GetsFixed"}) {
      effects.push_back(std::make_unique<L::CEffectObject>(nullptr));
      L::CEffectObject* effect = effects.back().get();
      AddText(*effect, "ApparatusState", state);
      effect->m_pEmitterName->SetValue("Spark");
      effect->m_pAsset->SetValue(spark.get());
      effect->Update();
      effect->SetVisible(false);
      EXPECT_TRUE(apparatus.BindLayoutObject(effect, nullptr));
    }
  }
  // Arms the appliance as a level's "Break" does, then the level reset and
  // the level start.
  void StartLevel(CApparatus& apparatus, float delay)
  {
    // A delay of 0 lets an armed appliance break in its first working frame. Automatic mode is not
    // looked at here.
    apparatus.m_fBreakDelay = delay;
    apparatus.m_bCanBreak = apparatus.HasBreakdownParts();
    apparatus.ResetAll();
    apparatus.RefreshBreakdownEligibility();
  }
  void Run(CApparatus& apparatus, float seconds, float dt = 0.5f)
  {
    // Stops 1 ms short so that rounding can't add a frame: 3 seconds at the default step make six
    // updates.
    for (float t = 0.0f; t < seconds - 0.001f; t += dt)
      apparatus.Update({0.0f, 0.0f}, dt);
  }
  // Level numbers start at 1 and the array at 0, so level 3 uses entry 2.
  void PlayCount(int count) { game->GetCurrentLocationSave()->playCount[location->m_iLevelNr - 1] = count; }
  void Coins(unsigned coins) { game->GetSaveView()->Coins() = coins; }
  unsigned Coins() const { return game->GetSaveView()->Coins(); }
  int State(const char* name) const
  {
    // The first match wins. The grill's effects are bound in SetUp before any others, so its state
    // is returned even when a second appliance has been bound. -1 means that no effect carries the
    // name.
    for (const auto& effect : effects)
      if (std::string(effect->GetStringPropertyValue("ApparatusState")) == name)
        return effect->GetEmitter()->m_iState;
    return -1;
  }
  bool SavedBroken(const char* name)
  {
    const int index = location->GetApparatusIndex(name);
    for (const SApparatusSave& entry : game->GetCurrentLocationSave()->apparatus)
      if (entry.saveIndex == index)
        return entry.broken;
    return false;
  }
  // Presses and releases the repair button.
  bool ClickRepair(CApparatus& apparatus)
  {
    // Press and release share one point, the button's centre. The result is that of the release;
    // whether the press was taken is not reported.
    const Vector2 at = apparatus.m_pcRepairButton->GetCenter();
    apparatus.PressRepairButton(at);
    return apparatus.OnPointerUp(at, nullptr);
  }
  int Purchases() const
  {
    return int(std::count_if(log.lines.begin(), log.lines.end(),
                             [](const std::string& line) { return line.find("Server.Purchase 4 repair") == 0; }));
  }

  std::unique_ptr<SavedRecords> records;
  Ulmara::CResourceLayout2D* kitchen = nullptr;
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  std::vector<std::unique_ptr<L::CTextObject>> texts;
  std::vector<std::unique_ptr<L::CEffectObject>> effects;
  NotingAchievements* achievements = nullptr;
  ApparatusEvents events;
  CGenericApparatus* grill = nullptr;
};

// The delay is 2 seconds and the grill idles for 3, so it is overdue without breaking. Clearing
// m_bIdle by hand makes it count as working, and the next single frame must break it.
TEST_F(Breakdowns, TheDelayRunsFromTheResetWhileIdleAndStrikesInTheFirstWorkingFrame)
{
  StartLevel(*grill, 2.0f);
  ASSERT_EQ(grill->m_iRepairState, IApparatus::REPAIR_ARMED);
  ASSERT_TRUE(grill->m_bMayBreakThisLevel);
  Run(*grill, 3.0f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_ARMED) << "idle: no breakdown";
  EXPECT_FLOAT_EQ(grill->m_fWorkedTime, 3.0f) << "the delay ran all the same";
  grill->m_bIdle = 0;
  Run(*grill, 0.5f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_BROKEN);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::ApparatusBroke), "Grill", "NoOutput", -1}}));
  EXPECT_TRUE(SavedBroken("Grill"));
  EXPECT_EQ(State("Broken"), MP::kPlaying);
  EXPECT_EQ(State("GetsBroken"), MP::kPlaying);
  EXPECT_EQ(State("GetsFixed"), MP::kStopped);
  EXPECT_TRUE(texts.back()->IsVisible());
  EXPECT_EQ(grill->m_pcRepairButton->m_state, Available);
  EXPECT_FALSE(grill->m_bMayBreakThisLevel) << "one breakdown per level";
}

TEST_F(Breakdowns, OnlyOneBreakdownPerLevelAndNoneInTheNextLevelAfterSurvivingOne)
{
  // Eligible level without a breakdown (it stayed idle): the next eligible
  // level clears the flag instead of setting it again.
  StartLevel(*grill, 1.0f);
  Run(*grill, 2.0f);
  PlayCount(5);
  StartLevel(*grill, 1.0f);
  EXPECT_FALSE(grill->m_bMayBreakThisLevel);
  grill->m_bIdle = 0;
  Run(*grill, 2.0f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_ARMED);

  struct Case {
    int playCount;
    bool mayBreak;
  };
  // The flag carries over from row to row, so the order matters. The count of 5 above was refused
  // because it came straight after a level that had set the flag; 10 and 1 are accepted here
  // because the row before each, 3 and 4, left it clear.
  for (const Case& c : {Case{2, false}, Case{3, false}, Case{10, true}, Case{4, false}, Case{1, true}}) {
    PlayCount(c.playCount);
    StartLevel(*grill, 1.0f);
    EXPECT_EQ(grill->m_bMayBreakThisLevel, c.mayBreak) << c.playCount;
  }

  // A repaired appliance does not break again in the same level.
  grill->m_bIdle = 0;
  Run(*grill, 1.0f);
  ASSERT_EQ(grill->m_iRepairState, IApparatus::REPAIR_BROKEN);
  ASSERT_TRUE(ClickRepair(*grill));
  // Six seconds are enough for the walk in and the 1 second of repair.
  Run(*grill, 6.0f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_SAFE);
  grill->m_bIdle = 0;
  // Five working seconds against a delay of 1, so a second breakdown would have had time to
  // strike.
  Run(*grill, 5.0f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_SAFE);
}

TEST_F(Breakdowns, AnApplianceMissingABreakdownPartOrInAutomaticModeIsNeverArmed)
{
  struct Case {
    bool repairman, button, text;
  };
  // Each row leaves out exactly one part, so any single gap must be enough to keep the appliance
  // safe.
  const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  int n = 0;
  for (const Case& c : cases) {
    CGenericApparatus* oven = Make(("Oven" + std::to_string(n++)).c_str());
    BindAll(*oven, c.repairman, c.button, c.text);
    EXPECT_FALSE(oven->HasBreakdownParts()) << n;
    // With no delay, an appliance that was armed by mistake would break in the first working frame
    // below.
    StartLevel(*oven, 0.0f);
    EXPECT_EQ(oven->m_iRepairState, IApparatus::REPAIR_SAFE) << n;
    oven->m_bIdle = 0;
    Run(*oven, 1.0f);
    EXPECT_EQ(oven->m_iRepairState, IApparatus::REPAIR_SAFE) << n;
  }
  EXPECT_TRUE(grill->HasBreakdownParts());

  // In automatic mode the level's arming leaves it safe, and it works on
  // the machine's time.
  grill->AttachAutomaticPart("AutoGrill", "");
  SAutomaticMachine machine("AutomaticOuputCooker", "", 4, 0, 0, 0, 0, 0, 0, 1, 3.0f, 1, game.get(), false, false);
  machine.apparatusNames = {"Grill"};
  machine.AttachToApparatus();
  grill->SetAutomaticMode(true);
  // StartLevel checks only the parts, so the arming is written out here with automatic mode as a
  // further condition.
  grill->m_bCanBreak = !grill->IsAutomaticModeOn() && grill->HasBreakdownParts();
  grill->ResetAll();
  grill->RefreshBreakdownEligibility();
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_SAFE);
  EXPECT_FLOAT_EQ(grill->GetCookingTime(), 3.0f);
}

// Broken, called, repaired and safe are passed in this order. The cost and the saved breakdown are
// settled at the call, but the cooking time stays at 9 seconds until the repairman walks out, and
// only then falls back to 5.
TEST_F(Breakdowns, TheRepairFollowsTheRepairmanAndClearsTheSavedBreakdown)
{
  StartLevel(*grill, 0.0f);
  grill->m_bIdle = 0;
  Run(*grill, 0.5f);
  ASSERT_EQ(grill->m_iRepairState, IApparatus::REPAIR_BROKEN);
  ASSERT_TRUE(SavedBroken("Grill"));
  EXPECT_FLOAT_EQ(grill->GetCookingTime(), 9.0f) << "broken";
  events.sent.clear();
  game->ClearSaveDirty();

  EXPECT_TRUE(ClickRepair(*grill));
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_REPAIRMAN_CALLED);
  EXPECT_EQ(Coins(), 60u);
  EXPECT_TRUE(game->IsSaveDirty()) << "the spent coins are saved";
  EXPECT_EQ(Purchases(), 1);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::CallRepairman), "Grill", "NoOutput", -1}}));
  EXPECT_EQ(std::count(achievements->events.begin(), achievements->events.end(), 7), 1);
  EXPECT_FALSE(SavedBroken("Grill"));
  EXPECT_EQ(grill->m_pcRepairButton->m_state, Hidden);
  EXPECT_FALSE(texts.back()->IsVisible());
  EXPECT_FLOAT_EQ(grill->GetCookingTime(), 9.0f) << "under repair";

  CRepairman& man = *grill->m_pcRepairman;
  EXPECT_EQ(man.m_iState, CRepairman::WALKING_IN);
  EXPECT_FLOAT_EQ(man.m_fRepairTime, 1.0f);
  // Shared by both loops and never reset, so they end at a running count of about 100 and 200 even
  // if the repairman never changes state.
  int frames = 0;
  while (man.m_iState == CRepairman::WALKING_IN && frames++ < 100)
    grill->Update({0.0f, 0.0f}, 0.1f);
  // An extra update gives the appliance a frame to follow the state its repairman has just
  // reached.
  grill->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_REPAIRED);
  EXPECT_FLOAT_EQ(grill->GetCookingTime(), 9.0f) << "the repairman is still at work";
  EXPECT_EQ(State("GetsFixed"), MP::kStopped);
  while (man.m_iState != CRepairman::WALKING_OUT && frames++ < 200)
    grill->Update({0.0f, 0.0f}, 0.1f);
  grill->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_SAFE);
  EXPECT_EQ(State("GetsFixed"), MP::kPlaying);
  EXPECT_EQ(State("Broken"), MP::kStopping);
  EXPECT_FLOAT_EQ(grill->GetCookingTime(), 5.0f);
}

// The cost is 40, so the rows sit on the limit, one below and one above. Going back up to 41 also
// shows that an unaffordable repair becomes available again.
TEST_F(Breakdowns, TheButtonAndTextFollowTheBalanceAndOnlyAPaidRepairIsReported)
{
  StartLevel(*grill, 0.0f);
  grill->m_bIdle = 0;
  Run(*grill, 0.5f);
  struct Case {
    unsigned coins;
    int state;
    EButtonState look;
    uint8_t green;
  };
  const Case cases[] = {{40, IApparatus::REPAIR_BROKEN, Available, 255},
                        {39, IApparatus::REPAIR_BROKEN_UNAFFORDABLE, Disabled, 0},
                        {41, IApparatus::REPAIR_BROKEN, Available, 255}};
  for (const Case& c : cases) {
    Coins(c.coins);
    grill->RefreshRepairButton();
    EXPECT_EQ(grill->m_iRepairState, c.state) << c.coins;
    EXPECT_EQ(grill->m_pcRepairButton->m_state, c.look) << c.coins;
    EXPECT_EQ(texts.back()->GetColor().g, c.green) << c.coins;
  }

  // Unaffordable: the click is taken, nothing is charged or reported.
  Coins(39);
  grill->RefreshRepairButton();
  // The refresh has just disabled the button. Making it available again lets the click reach the
  // repair itself, which must refuse because of the balance.
  grill->m_pcRepairButton->SetState(Available);
  EXPECT_TRUE(ClickRepair(*grill));
  EXPECT_EQ(grill->m_iRepairState, IApparatus::REPAIR_BROKEN_UNAFFORDABLE);
  EXPECT_EQ(Coins(), 39u);
  EXPECT_EQ(Purchases(), 0);

  // Disabled appliance: likewise.
  Coins(40);
  grill->RefreshRepairButton();
  // With 40 coins the repair is affordable, so what refuses it now is the enabled flag.
  // StartRepair is also called directly, to test its own check apart from the button's.
  grill->m_bEnabled = false;
  EXPECT_FALSE(grill->PressRepairButton(grill->m_pcRepairButton->GetCenter()))
      << "a disabled appliance's button takes no press";
  EXPECT_FALSE(grill->StartRepair());
  EXPECT_EQ(Purchases(), 0);
  grill->m_bEnabled = true;
  EXPECT_TRUE(ClickRepair(*grill));
  EXPECT_EQ(Coins(), 0u);
  EXPECT_EQ(Purchases(), 1);
  EXPECT_FALSE(grill->StartRepair()) << "already called";
}

TEST_F(Breakdowns, ABrokenCookerTakesThePressAndTheClickOfItsRepairButton)
{
  CCooker* oven = Make<CCooker>("Oven");
  oven->CreateItemNodes();
  BindAll(*oven);
  // Breaks the oven directly, without a level start, delay or working time.
  oven->Break(false);
  const Vector2 at = oven->m_pcRepairButton->GetCenter();
  IItemNode* dragSlot = nullptr;
  // The cooker's ordinary tap route has to pass the press on to the button, which the other tests
  // reach through PressRepairButton.
  EXPECT_EQ(oven->OnTap(at, &dragSlot), CApparatus::kTapUsed);
  EXPECT_EQ(oven->m_pcRepairButton->m_state, Pressed);
  EXPECT_TRUE(oven->OnPointerUp(at, nullptr));
  EXPECT_EQ(oven->m_iRepairState, IApparatus::REPAIR_REPAIRMAN_CALLED);
  EXPECT_EQ(Coins(), 60u);
}

TEST_F(Breakdowns, ALevelWithoutRepairCostRepairsForNothing)
{
  CGenericApparatus* oven = Make("Oven", "");
  BindAll(*oven);
  EXPECT_EQ(oven->GetRepairCost(), 0);
  Coins(0);
  // With no coins and a cost of 0 the balance is still enough, so the state is the affordable one.
  oven->Break(false);
  EXPECT_EQ(oven->m_iRepairState, IApparatus::REPAIR_BROKEN);
  EXPECT_TRUE(oven->StartRepair());
  EXPECT_EQ(Coins(), 0u);
}

TEST_F(Breakdowns, TheRepairmansResourcesAreHeldOnceForAllAppliances)
{
  CGenericApparatus* oven = Make("Oven");
  BindAll(*oven);
  const auto requests = [this] {
    return static_cast<L::CAssetObject*>(kitchen->GetLayout()->FindObject("root/Repairman"))
        ->m_pAsset->GetValue()
        ->m_iRequestCount;
  };
  // Measured rather than assumed, since the asset may already have requests on it; only the
  // difference counts.
  const int before = requests();
  // The static flag is shared by both appliances, so two acquires add one request. After both
  // releases the count is back at its start; what the first release does by itself is not checked.
  grill->AcquireRepairmanResources();
  oven->AcquireRepairmanResources();
  EXPECT_EQ(requests(), before + 1);
  EXPECT_TRUE(CApparatus::s_bRepairmanResourcesHeld);
  oven->ReleaseRepairmanResources();
  grill->ReleaseRepairmanResources();
  EXPECT_EQ(requests(), before);
  EXPECT_FALSE(CApparatus::s_bRepairmanResourcesHeld);
}

} // namespace
