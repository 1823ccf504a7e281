/*
 * Drives a dough mixer of up to four bowls through taps, timed frames and an automatic machine,
 * and checks which bowls start, when their effects stop and where a finished batch goes. Build
 * parses the mixer from attributes, binds layout objects for three bowls and resets it; Run then
 * feeds it fixed frames. The tests read results from the mixer's place states and nodes, the sent
 * events, the captured log and the timers that a mixer subclass notes. SetUp adds an oven and a
 * shelf to the location first, so a finished batch has targets that can or cannot take it.
 */
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusContainer.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovMultiBlender.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// Notes each place's timer when its effects are told to stop.
class NotingMixer : public CMultiBlender {
public:
  using CMultiBlender::CMultiBlender;
  // Overriding the call lets a test see the moment of the stop. The timer is noted before the base
  // method runs, so nothing the base does can change the noted value.
  void StopActiveEmitters(int place) override
  {
    // Places count from 1 and records from 0, so place 1 reads record 0. A number outside 1 to
    // kMaxPlaces has no record and is not noted, but still reaches the base method.
    if (place >= 1 && place <= kMaxPlaces)
      stops.push_back(m_aPlaceStates[place - 1].timer);
    CMultiBlender::StopActiveEmitters(place);
  }
  std::vector<float> stops;
};

// A dough mixer with up to three bowls in a row: bowl n's start zone at
// ((n - 2) * 0.4, 0.5), its product at ((n - 2) * 0.4, 0). Level 0 shows
// two bowls, level 1 three. A batch takes three seconds and goes to the
// oven (one place).
class MultiBlenders : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    dough = Ingredient("Dough");
    location->m_ingredientIndices.Insert(0, "Dough");
    // The dough stands at upgrade level 0. Build's stock pictures are matched against that level:
    // bowls 1 and 3 have a picture for it, bowl 2 does not.
    dough->AddUpgrade(SIngredientUpgrade{});
    dough->SetUpgradeLevel(0, true);
    Tools::ApparatusXml ovenXml{{{"Name", "Oven"}, {"BaseIngredient", "Dough"}}};
    ovenXml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}});
    oven = Add(Parse<CCooker>(ovenXml, int(EApparatusKind::Cooker)).release());
    oven->SetUpgradeLevel(0, true);
    oven->CreateItemNodes();
    Tools::ApparatusXml shelfXml{{{"Name", "Shelf"}}};
    Add(Parse<CGenericApparatus>(shelfXml, int(EApparatusKind::Combiner)).release());
    // Cleared and hooked up last, so lines logged while the oven and shelf are made do not reach
    // the tests.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    // The sink outlives the fixture, so it is removed here; otherwise log lines of later tests
    // would still land in the shared list.
    Platform::System::SetLogSink(nullptr);
    KitchenNodeTest::TearDown();
  }

  // Makes a new mixer on each call and points the member at it, so a test can build once per case
  // after clearing the layout objects of the case before.
  void Build(const char* target = "Oven", bool automatic = false, const char* firstPlaceCount = "2")
  {
    // The base reads a target only with the click action.
    Tools::ApparatusXml xml{
        {{"Name", "Mixer"}, {"BaseIngredient", "Dough"}, {"Action", "Click"}, {"TargetApparatus", target}}};
    xml.outputs.push_back({"Ingredient", "Dough"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", firstPlaceCount}, {"CookingTime", "3"}});
    xml.upgrades.push_back({{"Level", "1"}, {"PlaceCount", "3"}, {"CookingTime", "3"}});
    mixer = Add(Parse<NotingMixer>(xml, int(EApparatusKind::MultiBlender)).release());
    mixer->CreateItemNodes();
    // The machine is attached before the upgrade level is set and the visuals are refreshed, so
    // both already meet a mixer in automatic mode.
    if (automatic)
      mixer->AttachAutomaticPart("AutoMixer", "")->flags |= SAutomaticPart::kAutomaticMode;
    mixer->SetUpgradeLevel(0, true);
    mixer->Unlock();
    location->RebuildActiveApparatusList();
    // All three bowls get their parts whatever the place count of level 0, because level 1 has
    // three places. The x values are -0.4, 0 and 0.4.
    for (int place = 1; place <= 3; ++place) {
      const float x = 0.4f * float(place - 2);
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, {x, 0.5f}, {0.3f, 0.3f}));
      // Two objects share the part name Output: this one, flagged as a selection zone, is the tap
      // area over the product, and the one bound after it is the product's picture.
      L::CSpriteObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, {x, 0.0f}, {0.3f, 0.3f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, {x, 0.0f}));
      // Bowl 2 has a picture of the second dough level only.
      const int stockLevel = place == 2 ? 1 : 0;
      Bind(Sprite({{"ApparatusPart", "TableIngredient"}}, {{"PlaceNR", place}, {"IngredientUpgrade", stockLevel}}));
    }
    lead = Sprite({}, {});
    // This delay is the lead time of the bowls' effects: with a cooking time of 3 seconds they are
    // told to stop at 3 - 0.5 = 2.5.
    AddFloat(*lead, "Delay", 0.5f);
    mixer->m_lActiveEffects.push_back(lead);
    mixer->RefreshVisuals();
    mixer->ResetAll();
    // Events from the setup are dropped, so the last event a test looks at is its own.
    events.sent.clear();
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(mixer->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    // A frame of 0.125 is exact in binary, so the sum does not drift, and the small margin keeps
    // rounding in the argument from adding a frame. Run(2.375f) makes 19 frames.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      mixer->Update({0.0f, 0.0f}, kFrame);
  }
  static Vector2 Start(int place) { return {0.4f * float(place - 2), 0.5f}; }
  static Vector2 Product(int place) { return {0.4f * float(place - 2), 0.0f}; }
  // Which places work, in place order.
  std::string Working() const
  {
    std::string working;
    // The characters follow the order of m_lPlaces, while each record is found by the node's own
    // number less one. With only bowls 1 and 2 of three at work the result is "110".
    for (const CApparatusNode* place : mixer->m_lPlaces)
      working += mixer->m_aPlaceStates[place->m_iPlace - 1].idle == 0 ? "1" : "0";
    return working;
  }
  std::string Shown() const
  {
    std::string shown;
    for (const CApparatusNode* place : mixer->m_lPlaces)
      shown += place->m_bShown ? "1" : "0";
    return shown;
  }

  static constexpr float kFrame = 0.125f;
  CIngredient* dough = nullptr;
  CCooker* oven = nullptr;
  NotingMixer* mixer = nullptr;
  L::CSpriteObject* lead = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(MultiBlenders, APlacesEffectsStopTheirDelayBeforeItsEnd)
{
  Build();
  EXPECT_FLOAT_EQ(mixer->m_fEffectLeadTime, 0.5f);
  EXPECT_EQ(mixer->OnTap(Start(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
  // 19 frames bring the timer to 2.375, still short of the stop. The 20th reaches 2.5, and four
  // more reach 3, where the bowl turns idle and holds its product.
  Run(2.375f);
  EXPECT_TRUE(mixer->stops.empty());
  Run(kFrame);
  ASSERT_FALSE(mixer->stops.empty());
  EXPECT_FLOAT_EQ(mixer->stops.front(), 2.5f);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
  Run(0.5f);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 1);
  EXPECT_EQ(events.sent.back(), (SentEvent{kCooked, "Mixer", "Dough", 1}));
  EXPECT_TRUE(mixer->FindPlace(1)->m_bActive) << "the bowl holds the product";
}

TEST_F(MultiBlenders, APlaceWithoutAStockPictureOfTheIngredientLevelNeverStarts)
{
  Build();
  EXPECT_TRUE(mixer->m_aPlaceStates[0].stocked);
  EXPECT_FALSE(mixer->m_aPlaceStates[1].stocked);
  mixer->OnTap(Start(2), &slot);
  // This is a full cooking time. Being idle alone would not tell a bowl that never started from
  // one that is already done, so the missing product is checked as well.
  Run(3.0f);
  EXPECT_EQ(mixer->m_aPlaceStates[1].idle, 1);
  EXPECT_FALSE(mixer->FindPlace(2)->m_bActive);
  mixer->OnTap(Start(1), &slot);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
}

TEST_F(MultiBlenders, AFinishedPlaceStaysFullUnlessACookerWithAFreePlaceTakesItsProduct)
{
  // No apparatus is named Nowhere, and the shelf is a combiner, not a cooker. The oven has one
  // place, so it can take the product only while that place is free.
  const struct {
    const char* target;
    bool ovenFull;
    bool emptied;
  } cases[] = {{"Nowhere", false, false}, {"Shelf", false, false}, {"Oven", true, false}, {"Oven", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.ovenFull ? " full" : ""));
    objects.clear();
    // The oven lives through all cases while the mixer is built anew. Without this reset the dough
    // loaded in the third case would still block the oven in the fourth.
    oven->ResetAll();
    if (c.ovenFull) {
      ASSERT_EQ(oven->LoadItem(dough), CApparatus::kTapUsed);
    }
    Build(c.target);
    mixer->OnTap(Start(1), &slot);
    Run(3.0f);
    ASSERT_TRUE(mixer->FindPlace(1)->m_bActive);
    // The answer is the same whether or not the product moves, so the place nodes of the mixer and
    // the oven have to tell the cases apart.
    EXPECT_EQ(mixer->OnTap(Product(1), &slot), CApparatus::kTapNotHandled);
    EXPECT_EQ(mixer->FindPlace(1)->m_bActive, !c.emptied);
    // The oven's place is active in two cases: it was filled beforehand, or it has just received
    // the mixer's product.
    EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive == (c.ovenFull || c.emptied));
  }
}

TEST_F(MultiBlenders, InAutomaticModeEveryPlaceIsShown)
{
  // Level 0 has one place here, but nodes exist for all three places of level 1. By hand only the
  // first is shown; with the machine the level's count no longer hides the others.
  const struct {
    bool automatic;
    const char* shown;
  } cases[] = {{false, "100"}, {true, "111"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automatic);
    objects.clear();
    Build("Oven", c.automatic, "1");
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(MultiBlenders, MoreThanFourPlacesAndZonesOfNoPlaceAreLeftOutWithALogLine)
{
  Build("Oven", false, "6");
  EXPECT_EQ(mixer->m_iMaxPlaceCount, 4);
  EXPECT_EQ(mixer->m_lPlaces.size(), 4u);
  // Drops whatever Build logged, such as a line about the six places, so that only the two zones
  // below are counted.
  LogLines().clear();
  // One zone has no PlaceNR, the other a number just above the last place. Each costs one log
  // line, and binding still answers false.
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}));
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 5}}));
  EXPECT_EQ(LogLines().size(), 2u);
}

// A container hands its upgrades on to its children after they have read
// their own element; the mixer still has records for four places only.
TEST_F(MultiBlenders, AMixerInAContainerWhoseUpgradeSaysSixPlacesRunsFour)
{
  // The mixer's own element asks for two places, which is within the limit, so the line about six
  // places comes from the upgrade of the container.
  Tools::ApparatusXml xml{{{"Name", "Mixer"}, {"BaseIngredient", "Dough"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "3"}});
  CMultiBlender* inner = Add(Parse<CMultiBlender>(xml, int(EApparatusKind::MultiBlender)).release());
  auto* counter = Add(new CApparatusContainer("Counter", "", 10, game.get(), nullptr));
  LogLines().clear();
  ParseInto(*counter, {{{"Name", "Counter"}},
                       {},
                       {{{"Level", "0"}, {"PlaceCount", "6"}, {"CookingTime", "3"}}},
                       "MultiBlender",
                       {"Mixer"}});
  ASSERT_EQ(counter->m_children, (std::vector<IApparatus*>{inner}));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Apparatus: Mixer: PlaceCount 6 above 4; using 4 places"}));
  inner->CreateItemNodes();
  inner->AttachAutomaticPart("AutoMixer", "")->flags |= SAutomaticPart::kAutomaticMode;
  EXPECT_TRUE(counter->SetUpgradeLevel(0, true));
  inner->Unlock();
  inner->ResetForLevel();
  inner->RefreshVisuals();
  // Places 5 and 6 have neither a node nor a record, so starting them must not reach past the four
  // that exist.
  for (int place = 1; place <= 6; ++place)
    inner->StartPlace(place);
  // 30 frames make 3.75 seconds, more than the cooking time of 3, so batches that were started
  // also run through their finish.
  for (int frame = 0; frame < 30; ++frame)
    inner->Update({0.0f, 0.0f}, kFrame);
  EXPECT_EQ(inner->m_lPlaces.size(), 4u);
}

// The machine starts every free place, whether or not it has a Spine
// picture, and runs each place's own machine effects.
TEST_F(MultiBlenders, InAutomaticModeTheMachineStartsEveryFreePlaceWithItsOwnEffects)
{
  using MP = Ulmara::MagicParticles::CEmitter;
  Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
  Ulmara::CResourceBase* machine = LoadSpineResource(TestDir(), "AutoMixer", {SpineClip("Working", 2.0f)});
  // Held by the test itself, so it is freed when the test ends, before the fixture's layout
  // objects that point to it unless those are cleared first.
  std::unique_ptr<Ulmara::CResourceEffect> spark = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(spark);
  for (const bool withSpine : {false, true}) {
    SCOPED_TRACE(withSpine ? "Spine machine" : "machine of effects");
    objects.clear();
    Build("Oven", true, "1");
    // The ApparatusAutomatic flag marks an object as part of the machine. Binding then answers
    // true, whereas Bind expects false for the mixer's own parts.
    auto bindMachinePart = [this](L::IObject* object) {
      AddBool(*object, "ApparatusAutomatic", true);
      EXPECT_TRUE(mixer->BindLayoutObject(object, nullptr));
    };
    L::CSpineAnimObject* spine = nullptr;
    if (withSpine) {
      spine = Object<L::CSpineAnimObject>({}, {});
      spine->m_pAsset->SetValue(machine);
      spine->Update();
      bindMachinePart(spine);
    }
    std::vector<L::CEffectObject*> whisks;
    for (int place = 1; place <= 3; ++place) {
      auto* whisk = Object<L::CEffectObject>({}, {{"PlaceNR", place}});
      whisk->m_pEmitterName->SetValue("Spark");
      whisk->m_pAsset->SetValue(spark.get());
      whisk->Update();
      // Hidden beforehand, so that a visible whisk later on shows that the start of its place made
      // it appear.
      whisk->SetVisible(false);
      bindMachinePart(whisk);
      ASSERT_NE(whisk->GetEmitter(), nullptr);
      whisks.push_back(whisk);
    }
    // Bowl 2's effect (index 1) has already been played and stopped. Starting the bowl must set it
    // playing again instead of letting it run out.
    MP* runningOut = whisks[1]->GetEmitter();
    runningOut->Play();
    runningOut->Stop();
    mixer->FinishPlace(3); // bowl 3 still holds its product
    ASSERT_EQ(Working(), "000");

    mixer->StartWorking(false);
    // Bowl 2 starts although it has no stock picture for the dough's level, which would hold back
    // a tap. Bowl 3 is full and stays out.
    EXPECT_EQ(Working(), "110");
    for (int i : {0, 1}) {
      EXPECT_TRUE(whisks[size_t(i)]->IsVisible());
      EXPECT_EQ(whisks[size_t(i)]->GetEmitter()->m_iState, MP::kPlaying) << "place " << i + 1;
    }
    EXPECT_EQ(whisks[2]->GetEmitter()->m_iState, MP::kStopped) << "a full place does not start";
    if (spine) {
      EXPECT_STREQ(spine->GetAnimation()->GetCurrentAnimationName(0), "Working");
    }

    mixer->StopActiveEmitters(1);
    EXPECT_EQ(whisks[0]->GetEmitter()->m_iState, MP::kStopping);
    EXPECT_EQ(whisks[1]->GetEmitter()->m_iState, MP::kPlaying) << "another place's effect";
  }
  objects.clear(); // before the effect file goes
}

} // namespace
