/*
 * Checks a board on which the player holds a place to salt fries, after which the seasoned dish
 * moves on to a stove. The fixture builds the ingredients, the stove and a log capture; a test
 * then has to call MakeBoard before it touches the board, because the driving helpers use that
 * pointer unchecked. GiveFries fills the plate, OnTap starts the hold and Run advances time. The
 * outcome is read from the row timer, the plates, the sent events, the played sounds and the
 * captured log lines.
 */
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"
#include "Src/Apparatus/Location25/ovLoc25SeasoningBoard.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using Mech = CLoc25ProcessingMech;

constexpr Vector2 kPlace1{0.0f, 0.0f};
constexpr Vector2 kAway{1.5f, 1.5f};

// The sink set in SetUp is a lambda without captures, so the lines it appends to have to be
// static. They outlast a test, which is why SetUp clears them.
std::vector<std::string>& LogLines()
{
  static std::vector<std::string> lines;
  return lines;
}

// Wraps one ingredient rule as Input > Ingredient, the nesting that both the stove and the board
// carry in their extra nodes.
Tools::XmlNode Inputs(const Tools::XmlAttributes& rule)
{
  Tools::XmlNode input{"Input", {}, {}, {}};
  input.children.push_back({"Ingredient", rule, {}, {}});
  return input;
}

// Restaurant 25's board salts fries in one stage of 2 s and hands them to
// the stove, whose first stage takes fries. The board has three levels of
// one place, zones of places 1 and 5 (the latter left out), one shaker, and
// seasoning sounds as a test asks.
class Loc25Board : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 25;
    // A fixed seed makes the random sound picks repeat from run to run.
    SeedRandom(25);
    fries = LevelledIngredient("Fries", 1, 0);
    salt = LevelledIngredient("Salt", 2, 1);
    Dish("SaltyFries", {fries, salt});
    Tools::ApparatusXml stoveXml{{{"Name", "Stove"}, {"BaseIngredient", "Fries"}}, {{"Dish", "SaltyFries"}}};
    stoveXml.extra = {Inputs({{"Name", "Fries"}, {"ProcessingStageNr", "0"}, {"CanBeSpoiled", "false"}}),
                      {"ProcessingStages", {{"Count", "1"}}, {}, {}}};
    Levels(stoveXml, 1, {{"PlaceCount", "1"}, {"CookingTime", "4"}});
    stove = Create<CLoc25CookerCombiner>("Loc25CookerCombiner", stoveXml);
    stove->ResetAll();
    LogLines().clear();
    // Installed after the stove is built, so Logged() searches what is logged by the board and the
    // test body, not by the setup above.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    // Taken out before the base fixture is torn down, so that teardown adds nothing to the static
    // lines.
    Platform::System::SetLogSink(nullptr);
    Loc20Kitchen::TearDown();
  }
  // The board, aimed at the stove or at nothing, with that many sounds.
  void MakeBoard(bool aimed, int sounds)
  {
    Tools::ApparatusXml xml{{{"Name", "Board"}, {"BaseIngredient", "Salt"}}, {{"Dish", "SaltyFries"}}};
    if (aimed)
      xml.attributes.push_back({"TargetApparatus", "Stove"});
    xml.extra = {Inputs({{"Name", "Fries"}, {"ProcessingStageNr", "0"}, {"CookingTime", "2"}, {"CanBeSpoiled", "false"}}),
                 {"ProcessingStages", {{"Count", "1"}}, {}, {}}};
    // The tests expect a dish to be done after about 2 s, so the 2 s of the input rule above is
    // the time that counts, not the 7.9 s of the level.
    Levels(xml, 3, {{"PlaceCount", "1"}, {"CookingTime", "7.9"}});
    board = Create<CLoc25SeasoningBoard>("Loc25SeasoningBoard", xml);
    // Each level has one place, so the zone for place 5 has nothing to belong to. The board is
    // expected to log that and leave the zone out.
    for (int place : {1, 5})
      Bind(Object<L::CDummyObject>({}, {{"PlaceNR", place}}, place == 1 ? kPlace1 : Vector2{0.6f, 0.0f}, {0.3f, 0.3f}));
    // Each board its own skeleton: a skeleton loaded again rebuilds its objects.
    Bind(Spine("Shaker" + std::to_string(++boardsMade), {{"animation", 1.0f}}, {}, {{"PlaceNR", 1}}, {"00", "01"}));
    for (int n = 0; n < sounds; ++n)
      Bind(Sound("Shake" + std::to_string(n)));
    board->RegisterSpineEvents();
    board->RefreshVisuals();
    board->ResetAll();
    // Drops what the setup sent, so checks on the last event or on the number of events see the
    // test's own actions.
    events.sent.clear();
  }
  // A sound object over a sound resource of its own.
  L::CSoundObject* Sound(const std::string& base)
  {
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    // The count is still 0 for the first sound of a fixture only, so the loader is added once
    // however many boards a test makes.
    if (soundsMade == 0)
      manager->AddLoader(new Ulmara::CResourceSound::Loader());
    // The running number keeps names apart between boards of one test: a first board with one
    // sound gets Shake0_1, the next one Shake0_2.
    const std::string name = base + "_" + std::to_string(++soundsMade);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before AddResourceList reads it.
    std::ofstream(TestDir() + "/" + name + ".res") << "<R><Sound Name='Sound:" << name << "' FileName='" << name << "'/></R>";
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    auto* sound = Object<L::CSoundObject>({}, {});
    sound->m_pAsset->SetValue(manager->FindResource(("Sound:" + name).c_str()));
    sound->Update();
    return sound;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(board->BindLayoutObject(object, nullptr)); }
  // Steps the board with a pointer position far from both zones, so a hold that goes on depends on
  // the earlier tap and not on this position. The small margin absorbs rounding in the summed
  // steps: Run(1.2f) makes 12 steps, where a sum just short of 1.2 would otherwise add a
  // thirteenth.
  void Run(float seconds, float step = 0.1f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      board->Update({9.0f, 9.0f}, step);
  }
  void GiveFries() { board->ReceiveItem({fries, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0}, nullptr); }
  Mech::SRow& Row() { return *board->GetSeasoning().GetRow(1); }
  CItemData& Plate() { return board->FindPlate(1)->GetItemData(); }
  // The cast is valid only while gameSounds is the fake loader. The list is returned by reference
  // so that a test can clear it.
  std::vector<L::CSoundObject*>& Played() { return static_cast<FakeSoundLoader*>(gameSounds)->played; }
  int Count(EUserEventType id) const
  {
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), int(id)));
  }
  bool Logged(const std::string& text) const
  {
    return std::any_of(LogLines().begin(), LogLines().end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  CLoc25CookerCombiner* stove = nullptr;
  CLoc25SeasoningBoard* board = nullptr;
  CIngredient* fries = nullptr;
  CIngredient* salt = nullptr;
  IItemNode* slot = nullptr;
  int soundsMade = 0;
  int boardsMade = 0;
};

// The refusals come in order: an empty plate, a point outside the zones, and the zone of place 5.
// Fries alone leave the row inactive; it is the tap that starts the hold and sends
// ApparatusTurnedOn.
TEST_F(Loc25Board, OnlyAFilledFirstPlateInsideItsZonesTakesATap)
{
  MakeBoard(true, 1);
  EXPECT_TRUE(Logged("zone of place 5 has no slot"));
  EXPECT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapNotHandled) << "empty";
  GiveFries();
  ASSERT_EQ(Plate().m_held.size(), 1u);
  EXPECT_FALSE(Row().active) << "it waits to be held";
  EXPECT_EQ(board->OnTap(kAway, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(board->OnTap({0.6f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "place 5 has no zone";
  EXPECT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
  // Places count from 1 here, and 0 means that none is being held, as the checks after a release
  // show.
  EXPECT_EQ(board->m_iSeasonedPlace, 1);
  EXPECT_TRUE(board->OnPointerMove(kPlace1, nullptr));
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ApparatusTurnedOn), "Board", "Salt", 1}));
}

// Letting go stops the row timer without clearing it, so 1.2 s from the first hold and 0.9 s from
// the second add up to the 2 s the stage needs.
TEST_F(Loc25Board, ReleasingKeepsTheTimeAndTheNextHoldContinues)
{
  MakeBoard(true, 1);
  GiveFries();
  ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
  Run(1.2f);
  EXPECT_FALSE(board->OnPointerUp(kPlace1, nullptr));
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ApparatusTurnedOff), "Board", "Salt", 1}));
  EXPECT_EQ(board->m_iSeasonedPlace, 0);
  EXPECT_FALSE(board->OnPointerMove(kPlace1, nullptr));
  const float counted = Row().timer;
  EXPECT_NEAR(counted, 1.2f, 1e-3f);
  Run(3.0f);
  EXPECT_FLOAT_EQ(Row().timer, counted) << "no counting while let go";
  const float statistic = game->GetCurrentLocationSave()->levelStatistic;
  ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
  // 1.2 s + 0.7 s = 1.9 s, just short of the 2 s stage; the next 0.2 s passes it.
  Run(0.7f);
  EXPECT_EQ(Row().state, Mech::ROW_PROCESSING);
  Run(0.2f);
  // Done while held: the dish goes over at once and the board starts afresh.
  EXPECT_EQ(stove->GetCooking().GetRow(1)->state, Mech::ROW_PROCESSING);
  ASSERT_EQ(stove->FindPlate(1)->GetItemData().m_held.size(), 2u);
  EXPECT_EQ(stove->FindPlate(1)->GetItemData().m_held[1].item, salt) << "the seasoning went with it";
  EXPECT_TRUE(Plate().m_held.empty());
  EXPECT_EQ(board->m_iSeasonedPlace, 0);
  EXPECT_FLOAT_EQ(game->GetCurrentLocationSave()->levelStatistic - statistic, 1.0f);
  // The hand-over has already cleared the held place, so the late release has nothing to turn off
  // and must send no event.
  const size_t sent = events.sent.size();
  EXPECT_FALSE(board->OnPointerUp(kPlace1, nullptr));
  EXPECT_EQ(events.sent.size(), sent) << "no ApparatusTurnedOff after the hand-over";
}

// With no target the finished dish stays on the plate at cook stage 1, and a tap tries the
// hand-over again. That tap reports kTapNotHandled both when the dish is refused and when it goes
// over, so the plates have to be checked, not the return value.
TEST_F(Loc25Board, ABoardWithoutATargetKeepsTheSeasonedDishUntilOneTakesIt)
{
  MakeBoard(false, 1);
  GiveFries();
  ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
  Run(2.1f);
  EXPECT_TRUE(Logged("no cooker combiner takes the seasoned dish"));
  ASSERT_EQ(Plate().m_held.size(), 2u);
  EXPECT_EQ(Plate().m_iCookStage, 1);
  EXPECT_TRUE(board->GetSeasoning().IsFinished(1));
  EXPECT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(Plate().m_held.size(), 2u) << "refused again";
  // Set directly here, where an aimed board gets its target through the TargetApparatus attribute.
  board->m_pcTarget = stove;
  EXPECT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapNotHandled);
  EXPECT_TRUE(Plate().m_held.empty()) << "handed over on the tap";
  EXPECT_EQ(stove->FindPlate(1)->GetItemData().m_held.size(), 2u);
}

// Holding repeats the sound every 0.5 s, starting with the tap itself. A level phase of 1 silences
// it, and a board without sounds plays nothing. The 1 s of holding is half the stage, so no case
// leaves a dish on the stove for the next.
TEST_F(Loc25Board, OneSoundRepeatsAtLeastAnIntervalApartAndNoneWhileTheLevelStateIsSet)
{
  struct Case {
    int sounds;
    int levelPhase;
    size_t played; // after 1.0 s of holding
  };
  for (const Case& c : {Case{1, 0, 3}, Case{1, 1, 0}, Case{0, 0, 0}}) {
    MakeBoard(true, c.sounds);
    game->m_iLevelPhase = c.levelPhase;
    Played().clear();
    GiveFries();
    ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
    Run(0.4f);
    // After 0.4 s only the sound of the tap can have played, so an expected 3 is capped to 1 while
    // an expected 0 stays 0.
    EXPECT_EQ(Played().size(), std::min<size_t>(c.played, 1)) << c.sounds << " " << c.levelPhase;
    Run(0.6f);
    EXPECT_EQ(Played().size(), c.played) << "at 0 s, 0.5 s and 1 s";
    board->OnPointerUp(kPlace1, nullptr);
    game->m_iLevelPhase = 0;
  }
}

TEST_F(Loc25Board, SeveralSoundsArePickedAtRandom)
{
  MakeBoard(true, 3);
  std::set<L::CSoundObject*> heard;
  GiveFries();
  ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
  // Direct calls with no time between them each add a sound, so the interval does not limit them.
  // With even picks among three sounds, 30 calls miss one of them about once in 60,000 seeds.
  for (int n = 0; n < 30; ++n) {
    board->PlaySeasoningSound();
    heard.insert(Played().back());
  }
  EXPECT_EQ(heard.size(), 3u);
}

// The board is raised to level 2, which the salt itself does not have: the salt stays at 0 while
// the saved level becomes 2. The purchase line goes to the fixture's own log record, not to
// LogLines().
TEST_F(Loc25Board, ItsUpgradeReportUsesTheRequestedLevel)
{
  MakeBoard(true, 1);
  SIngredientSave& saved = game->GetCurrentLocationSave()->ingredients[0];
  saved.saveIndex = 1;
  saved.level = 0;
  saved.baseLevel = 0;
  ASSERT_TRUE(board->SetUpgradeLevel(2, true));
  EXPECT_EQ(salt->GetUpgradeLevel(), 0) << "the salt has no level 2";
  EXPECT_EQ(saved.level, 2);
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) { return line.find("Purchase 25 ingredient Salt") != std::string::npos; }),
            2);
}

// The same dish is seasoned in both cases, and the level statistic rises by 1 in restaurant 25 and
// not at all in 24. The restaurant is set before the board is made.
TEST_F(Loc25Board, SeasoningCountsInRestaurantTwentyFiveOnly)
{
  struct Case {
    int restaurant;
    float counted;
  };
  for (const Case& c : {Case{25, 1.0f}, Case{24, 0.0f}}) {
    game->m_iCurrentLocation = c.restaurant;
    MakeBoard(true, 1);
    const float before = game->GetCurrentLocationSave()->levelStatistic;
    GiveFries();
    ASSERT_EQ(board->OnTap(kPlace1, &slot), CApparatus::kTapUsed);
    Run(2.1f);
    EXPECT_FLOAT_EQ(game->GetCurrentLocationSave()->levelStatistic - before, c.counted) << c.restaurant;
    // Clears the dish handed over in this case, so the stove's single place is free for the next
    // one.
    stove->ResetAll();
  }
}

} // namespace
