/*
 * Washes lettuce in a three-place sink, by hand first and then with an automatic machine whose
 * Spine animations fill numbered plates. By hand, a tap on the sink fills the places, cooking time
 * washes them and a tap in the take zone drags a portion away. Automatic adds the animation and
 * the machine on top of SetUp and restarts the level; from then on the animation's put-down event
 * fills a plate and its end moves on to the next. Run advances either mode in fixed steps. The
 * last test counts requests for a picture's texture over several level starts.
 */
#include <algorithm>
#include <memory>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Src/Apparatus/Location19/ovLoc19Sink.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc19Support.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A sink of three places washing lettuce in 1 s (it would burn 1 s later
// on a cooker). Taps wash at the origin; washed portions are taken at the
// take zone to the right. The automatic machine fills plates in 2 s with
// the one-second animations "Lettuce_1" to "Lettuce_3", which put the
// salad down halfway.
class Loc19Sinks : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    LevelledIngredient("Lettuce", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Sink"}, {"BaseIngredient", "Lettuce"}}, {{"Ingredient", "Lettuce"}}};
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "1"}, {"BurnTime", "1"}, {"ActivateTime", "1"}});
    sink = Create<CLoc19Sink>("Loc19Sink", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {0.6f, 0.6f}));
    // The take zone is marked by a boolean property, the washing zone by its ApparatusPart text.
    // They span x 0.65 to 0.95 and -0.3 to 0.3, so no tap hits both.
    L::IObject* take = Sprite({}, {}, kTake, {0.3f, 0.3f});
    AddBool(*take, "SelectionZone", true);
    Bind(take);
    for (const char* state : {"Active", "Idle"})
      Bind(Sprite({{"ApparatusState", state}}, {{"ApparatusUpgrade", 0}, {"PlaceNR", 1}}));
    // These pictures carry the ApparatusAutomatic mark and stand for the machine's plates. Raw is
    // bound before cooked, so "10" reads as unwashed and "01" as washed.
    for (int plate = 1; plate <= 3; ++plate)
      for (const char* condition : {"Raw", "Cooked"}) {
        L::IObject* part = Sprite({{"IngredientCondition", condition}}, {{"PlaceNR", plate}});
        AddBool(*part, "ApparatusAutomatic", true);
        plateParts[plate].push_back(part);
        Bind(part);
      }
    sink->RefreshVisuals();
    StartLevel();
  }
  void TearDown() override
  {
    // The machine was attached to the sink and given the game, so it goes before the base fixture
    // takes those down.
    machine.reset();
    Loc19Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_FALSE(sink->BindLayoutObject(object, nullptr)); }
  // Events are cleared last, so a test sees only what it causes itself.
  void StartLevel()
  {
    sink->ResetAll();
    sink->RefreshBreakdownEligibility();
    events.sent.clear();
  }
  // The order matters: the machine needs its apparatus names before AttachToApparatus, which takes
  // no argument, and the level starts again only once automatic mode is on, which sets off the
  // fill of plate 1.
  void Automatic()
  {
    auto* spine = MakeSpineObject(LoadSpineResource(TestDir(), "SinkFill",
                                                    {{"Lettuce_1", 1.0f, {{0.5f, "Salad_Put"}}},
                                                     {"Lettuce_2", 1.0f, {{0.5f, "Salad_Put"}}},
                                                     {"Lettuce_3", 1.0f, {{0.5f, "Salad_Put"}}}}));
    objects.emplace_back(spine);
    Bind(spine);
    sink->AttachAutomaticPart("AutoSink", "AUTO");
    machine = std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO_SINK", 19, 0, 0, 10, 5, 0, 1, 24, 2.0f,
                                                  1, game.get(), false, false);
    machine->apparatusNames = {"Sink"};
    machine->AttachToApparatus();
    sink->SetAutomaticMode(true);
    StartLevel();
  }
  // Steps of 0.125 are exact in binary, so the time adds up without rounding, and the small margin
  // prevents an extra step: 0.875 s is 7 updates.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 0.001f; t += 0.125f)
      sink->Update({9.0f, 9.0f}, 0.125f);
  }
  CItemNode& Place(int n) { return *sink->FindPlaceNode(n); }
  std::string Shown(int plate) const
  {
    std::string shown;
    for (const L::IObject* part : plateParts.at(plate))
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }

  static constexpr Vector2 kTake{0.8f, 0.0f};
  CLoc19Sink* sink = nullptr;
  std::unique_ptr<SAutomaticMachine> machine;
  std::map<int, std::vector<L::IObject*>> plateParts; // raw, cooked
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Sinks, OneTapWashesOnEveryFreePlaceAndStillAnswersNotHandled)
{
  // With nothing washed, a tap in the take zone neither takes nor washes.
  EXPECT_EQ(sink->OnTap(kTake, &slot), CApparatus::kTapNotHandled) << "nothing ready to take";
  EXPECT_FALSE(Place(1).m_bActive) << "a tap in the take zone never washes";
  EXPECT_EQ(sink->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled);
  const std::vector<int> ids = events.Ids();
  // The return value does not tell that washing began, so the three placed events do.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kPlaced), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(Place(n).m_bActive);
    EXPECT_EQ(Place(n).GetItemData().m_iCookStage, 0);
  }
  // The sink takes no drops, not even one of its own nodes.
  EXPECT_FALSE(sink->OnPointerUp({0.0f, 0.0f}, &Place(1)));
}

TEST_F(Loc19Sinks, AWashedPortionNeverBurnsAndIsTakenFromTheTakeZone)
{
  ASSERT_EQ(sink->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled);
  Run(1.5f);
  ASSERT_EQ(Place(1).GetItemData().m_iCookStage, 2);
  // Ten seconds is far beyond the burn time of 1 s in the level data, which a plain cooker would
  // follow.
  Run(10.0f);
  EXPECT_EQ(Place(1).GetItemData().m_iCookStage, 2) << "washed, never burned";
  EXPECT_EQ(sink->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "no free place to wash on";
  ASSERT_EQ(sink->OnTap(kTake, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, sink->m_pDragNode);
  EXPECT_FALSE(Place(1).m_bActive);
}

TEST_F(Loc19Sinks, InAutomaticModeAPlateIsTakenOnlyAfterItsDelayAndAUsedOneStartsTheNextFill)
{
  Automatic();
  ASSERT_EQ(sink->m_iFillingPlate, 1);
  EXPECT_FLOAT_EQ(sink->m_fFillSpeed, 0.5f) << "one second of animation over two of machine time";
  // At speed 0.5 these 7 steps bring the animation to 0.4375 s, short of the put-down at 0.5 s.
  // The next step reaches it after exactly 1 s.
  Run(0.875f);
  EXPECT_FALSE(sink->m_abPlateFilled[0]);
  Run(0.125f);
  ASSERT_TRUE(sink->m_abPlateFilled[0]) << "the salad is put down halfway through";
  EXPECT_EQ(Shown(1), "10");
  // The plate was filled at 1.0 s. It still refuses at 1.25 s and is washed and ready at 1.375 s,
  // while the animation is still running.
  Run(0.25f);
  EXPECT_EQ(sink->OnTapAutomatic(kTake, &slot), CApparatus::kTapNotHandled) << "still washing";
  Run(0.125f);
  EXPECT_EQ(Shown(1), "01");
  EXPECT_EQ(sink->OnTapAutomatic({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "off the take zone";
  ASSERT_EQ(sink->OnTapAutomatic(kTake, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(sink->m_iTakenPlate, 1);
  EXPECT_EQ(Shown(1), "00");
  sink->OnItemArrived(1);
  EXPECT_EQ(Shown(1), "01") << "flown home";

  // Now at 2.375 s, past the animation's end at 2 s. The fill moved on to plate 2 although plate 1
  // was never used up.
  Run(1.0f);
  ASSERT_EQ(sink->m_iFillingPlate, 2) << "the animation's end filled the next plate";
  // Plates 2 and 3 need 2 s each from 2 s on, so both are done by 6 s and the clock stands at
  // 6.375 s. With no empty plate left, the number stays at 3.
  Run(4.0f);
  ASSERT_TRUE(sink->m_abPlateFilled[1] && sink->m_abPlateFilled[2]);
  EXPECT_EQ(sink->m_iFillingPlate, 3) << "all plates filled: no fill";
  ASSERT_EQ(sink->OnTapAutomatic(kTake, &slot), CApparatus::kTapDragStarted);
  // With three plates ready, the lowest number is taken first.
  EXPECT_EQ(sink->m_iTakenPlate, 1);
  sink->OnItemUsed(1);
  EXPECT_FALSE(sink->m_abPlateFilled[0]) << "used: the plate is empty";
  EXPECT_EQ(sink->m_iFillingPlate, 1) << "and is filled again";
}

// The cooker's release lets go of the places' pictures at every level start
// (a forced level swap); the sink asks for them again, so the washed
// lettuce's texture stays loaded.
TEST_F(Loc19Sinks, ThePlacesPicturesStayRequestedAcrossLevelStarts)
{
  // It outlives the fixture's objects, which stop listening to it as they go.
  static PlainResource texture;
  L::CSpriteObject* washed = Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc19", "Lettuce"},
                                     {"IngredientCondition", "Cooked"}},
                                    {{"PlaceNR", 1}, {"IngredientUpgrade", 0}});
  auto* picture = new WhitePicture(nullptr);
  washed->SetImageSource(picture);
  picture->SetAsset(&texture);
  Bind(washed);
  location->m_bBuilt = true;
  sink->AcquireResources();
  ASSERT_EQ(texture.m_iRequestCount, 1);
  for (int start = 1; start <= 3; ++start) {
    // The sink is already at level 0, so the swap is forced. One request must remain: 0 would mean
    // the picture was let go, 2 that it was asked for twice.
    ASSERT_TRUE(sink->SetUpgradeLevel(0, true));
    EXPECT_EQ(texture.m_iRequestCount, 1) << "level start " << start;
  }
  // A single release must bring the count to 0, which shows that the level starts left no request
  // behind.
  sink->ReleaseResources();
  EXPECT_EQ(texture.m_iRequestCount, 0);
}

} // namespace
