/*
 * Tests two cookers that share a base fixture, one with animated pots and one with plain picture
 * scenes. The base supplies the rice, the XML, the zones and the glowing scenes; each derived
 * fixture creates its cooker, binds the objects and only then calls Ready. Tests load rice, move
 * time on with Run and check clips, colours, sounds and the drag node. Where cooking itself is not
 * the subject, they write the cook stage straight into the place's data.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Src/Apparatus/Location24/ovLoc24NoodleCooker.h"
#include "Src/Apparatus/Location24/ovLoc24RiceCooker.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/Spine/SpineWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 24's cookers of two places 0.2 wide at x -0.3 and 0.3 (a third
// pot waits for a larger level); cooking takes 2 s, burning 2 s more.
class Loc24PotCookers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 24;
    rice = LevelledIngredient("Rice", 1, 0);
  }
  void TearDown() override
  {
    // The touch pass of a test leaves this global false, so it is set back for the tests that
    // follow.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  // Place 1 lies at x -0.3, place 2 at 0.3 and place 3 at 0.9.
  static Vector2 Spot(int place) { return {-0.9f + 0.6f * float(place), 0.0f}; }
  Tools::ApparatusXml Xml(const char* name, int levels = 1)
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "Rice"}}, {{"Ingredient", "Rice"}}};
    Levels(xml, levels, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "2"}, {"ActivateTime", "0.5"}});
    return xml;
  }
  // The places' zones.
  void BindPlaces(CCooker& cooker, int places)
  {
    for (int place = 1; place <= places; ++place)
      cooker.BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}),
                              nullptr);
  }
  // Pictures of raw, cooked and burned rice.
  std::vector<Tools::SLayoutObject> RicePictures() const
  {
    std::vector<Tools::SLayoutObject> pictures;
    for (const char* condition : {"Raw", "Cooked", "Burned"}) {
      // The condition is both the picture's name and a property, which lets tests tell by name
      // which picture is visible.
      Tools::SLayoutObject picture = Picture(condition, "Rice", {{"IngredientUpgrade", 0}},
                                             {{"IngredientCondition", "string", condition}});
      picture.type = "Sprite2D";
      picture.typeId = 1;
      pictures.push_back(picture);
    }
    return pictures;
  }
  // A place's pictures in a glowing scene.
  L::IObject* RiceScene(int place)
  {
    L::IObject* scene = Scene("RicePlace" + std::to_string(place), RicePictures(),
                              {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", std::to_string(place)}});
    Glowing(*scene);
    return scene;
  }
  static void Glowing(L::IObject& object)
  {
    // The glow is pure red, so it shows as a fall in the green channel; that is why the tests
    // compare g and not r.
    object.GetProperties()->AddProperty(
        new L::CGenericProperty<Ulmara::Vector4>("GlowColor", L::PROP_VECTOR4, {1.0f, 0.0f, 0.0f, 1.0f}));
    object.GetProperties()->AddProperty(new L::CGenericProperty<float>("GlowIntensity", L::PROP_FLOAT, 1.0f));
  }
  void Ready(CCooker& cooker)
  {
    // Runs after everything is bound, because the resets work on the objects the cooker already
    // knows.
    cooker.RegisterSpineEvents();
    cooker.RefreshVisuals();
    cooker.ResetAll();
    cooker.ResetForLevel();
    cooker.RefreshPresentation();
  }
  static void Run(CCooker& cooker, float seconds)
  {
    // Steps of 0.1 s add up with float error; the small margin keeps an error just below the
    // target from causing an extra step, so 2.1 s is 21 updates. The pointer at (9, 9) is far from
    // every place and touches nothing.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      cooker.Update({9.0f, 9.0f}, 0.1f);
  }
  static int Stage(CCooker& cooker, int place) { return cooker.FindPlaceNode(place)->GetItemData().m_iCookStage; }
  // Sounds are kept in the order they were played, so back() is the latest one.
  std::vector<L::CSoundObject*>& Played() { return static_cast<FakeSoundLoader*>(gameSounds)->played; }

  CIngredient* rice = nullptr;
  IItemNode* slot = nullptr;
};

class Loc24NoodleCookers : public Loc24PotCookers {
protected:
  void SetUp() override
  {
    Loc24PotCookers::SetUp();
    cooker = Create<CLoc24NoodleCooker>("Loc24NoodleCooker", Xml("Noodles", 2));
    // Three zones and three pots are bound although the XML gives two places, so that one pot lies
    // beyond the level's places.
    BindPlaces(*cooker, 3);
    for (int place = 1; place <= 3; ++place)
      pots[place - 1] = BindPot(place, 0);
    for (int place = 1; place <= 2; ++place)
      cooker->BindLayoutObject(RiceScene(place), nullptr);
    // These pictures are the ones shown on the carried item, apart from those on the places.
    cooker->BindLayoutObject(Scene("RiceDrag", RicePictures(), {{"ApparatusPart", "string", "DragableItem"}}), nullptr);
    Ready(*cooker);
  }

  // A pot whose skeleton has a skin for each level, "00lvl" and "01lvl".
  L::IObject* BindPot(int place, int level)
  {
    // Level and place together make the name unique, for example NoodlePot01 and NoodlePot12.
    // Files and resources are found by it, so two pots must not share one.
    const std::string name = "NoodlePot" + std::to_string(level) + std::to_string(place);
    using Writer = Tools::SpineSkeletonWriter;
    Writer skeleton;
    skeleton.Bone("root").Slot("pot", {});
    for (const char* skin : {"00lvl", "01lvl"})
      skeleton.Attachment(skin, "pot", "pot", Writer::Region(10, 10));
    // Each clip turns the root bone by 90 degrees over one second, which gives it a real length to
    // play.
    for (const char* clip : {"idle", "cooking", "cooked", "burned", "backtoidle"})
      skeleton.Animation(clip)["bones"]["root"]["rotate"] = {Writer::Key(0, {{"angle", 0}}),
                                                             Writer::Key(1, {{"angle", 90}})};
    const std::filesystem::path dir = TestDir();
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the resource manager reads them.
    std::ofstream(dir / (name + ".json")) << skeleton.Text();
    std::ofstream(dir / (name + ".xml")) << "<S><UseAtlas>False</UseAtlas></S>";
    std::ofstream(dir / (name + ".res")) << "<R><SpineAnim Name='SpineAnim:" << name << "' FileName='" << name
                                         << "'/></R>";
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    Ulmara::CResourceBase* resource = manager->FindResource(("SpineAnim:" + name).c_str());
    resource->BeginLoad();
    resource->EndLoad();
    L::IObject* pot = MakeSpineObject(resource);
    objects.emplace_back(pot);
    AddText(*pot, "ApparatusPart", "Output");
    AddInt(*pot, "PlaceNR", place);
    AddInt(*pot, "ApparatusUpgrade", level);
    Glowing(*pot);
    // The cooker answers false for a pot and still keeps it, as m_vecPots and FindPot show; the
    // result does not mean that the pot was rejected.
    EXPECT_FALSE(cooker->BindLayoutObject(pot, nullptr));
    return pot;
  }
  static std::string Skin(const L::IObject* pot)
  {
    // Before a skin is set the name can be null, and building a std::string from null is
    // undefined.
    const char* skin = AnimationOf(pot)->GetSkinNameCurrent();
    return skin ? skin : "";
  }

  CLoc24NoodleCooker* cooker = nullptr;
  // The level 0 pots, indexed by place number less one.
  L::IObject* pots[3] = {};
};

TEST_F(Loc24NoodleCookers, AResetShowsTheLevelsPotsIdleAndHidesThoseAboveItsPlaces)
{
  // Pots are kept for places the level does not have; they are hidden, not dropped.
  ASSERT_EQ(cooker->m_vecPots.size(), 3u);
  for (int place : {1, 2}) {
    EXPECT_TRUE(pots[place - 1]->IsVisible()) << place;
    EXPECT_EQ(Track(pots[place - 1], 0), "idle") << place;
  }
  EXPECT_FALSE(pots[2]->IsVisible());
  EXPECT_EQ(cooker->FindPot(3), pots[2]) << "a pot of the level, only beyond its places";
  EXPECT_EQ(cooker->FindPot(4), nullptr);
}

TEST_F(Loc24NoodleCookers, EachLevelsPotsWearThatLevelsSkin)
{
  L::IObject* upgraded[2] = {BindPot(1, 1), BindPot(2, 1)};
  struct Case {
    int level;
    const char* skin;
    L::IObject* shown;
    L::IObject* hidden;
  };
  // The third case returns to level 0, so that skins and visibility are checked in both
  // directions.
  for (const Case& c : {Case{0, "00lvl", pots[0], upgraded[0]}, Case{1, "01lvl", upgraded[0], pots[0]},
                        Case{0, "00lvl", pots[0], upgraded[0]}}) {
    ASSERT_TRUE(cooker->SetUpgradeLevel(c.level, true)) << c.level;
    cooker->ResetForLevel();
    EXPECT_EQ(Skin(c.shown), c.skin) << c.level;
    EXPECT_EQ(Track(c.shown, 0), "idle") << c.level;
    EXPECT_TRUE(c.shown->IsVisible()) << c.level;
    EXPECT_FALSE(c.hidden->IsVisible()) << "another level's pot, level " << c.level;
  }
  // The cooker is back at level 0 here, and the reset has dressed only the pots of that level.
  EXPECT_EQ(Skin(upgraded[1]), "01lvl") << "another level's hidden pot is left as it was";
}

TEST_F(Loc24NoodleCookers, OnlyAHandRunCookerPausesThePlaceItsNoodlesLeave)
{
  GiveSound(*cooker, APPARATUS_SOUND_OBJ_PICKED_UP);
  cooker->AttachAutomaticPart("AutoNoodles", "");
  for (bool automatic : {false, true}) {
    cooker->GetAutomaticPart()->Set(SAutomaticPart::kAutomaticMode, automatic);
    cooker->ResetAll();
    cooker->ResetForLevel();
    CItemNode* place = cooker->FindPlaceNode(1);
    cooker->LoadItem(rice);
    // Setting the stage by hand skips the 2 s of cooking.
    place->GetItemData().m_iCookStage = 2;
    // The count grows over both passes, so only the difference across the drag is compared. The
    // pick-up sound is what separates the two modes; the drag itself starts in both.
    const int before = Plays(*cooker, APPARATUS_SOUND_OBJ_PICKED_UP);
    cooker->StartDragItem(place, Spot(1), &slot);
    EXPECT_EQ(Plays(*cooker, APPARATUS_SOUND_OBJ_PICKED_UP) - before, automatic ? 0 : 1) << automatic;
    EXPECT_EQ(slot, cooker->m_pDragNode) << automatic;
    EXPECT_EQ(cooker->m_pDragNode->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED) << automatic;
    EXPECT_EQ(events.sent.back().id, int(EUserEventType::DragStarted)) << automatic;
    // Brings the noodles home, so the next pass starts with nothing carried.
    cooker->OnItemArrived(1);
  }
}

TEST_F(Loc24NoodleCookers, DoneNoodlesGlowUntilTakenAndTheEmptyPotGoesBackToIdle)
{
  ASSERT_NE(cooker->LoadItem(rice), 11);
  cooker->ShowPlaceIndicator(1);
  EXPECT_EQ(Track(pots[0], 0), "cooking");
  // 2.1 s is just past the 2 s of cooking and well before burning would end at 4 s, so the stage
  // must be 2.
  Run(*cooker, 2.1f);
  ASSERT_EQ(Stage(*cooker, 1), 2);
  EXPECT_EQ(Track(pots[0], 0), "cooked");
  const Ulmara::RGBA before = pots[0]->GetColor();
  Run(*cooker, 0.3f);
  EXPECT_NE(pots[0]->GetColor().g, before.g) << "glowing towards red";
  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Track(pots[0], 0), "backtoidle");
  // Sampled after the tap, so a glow still running would change the green value during the next
  // 0.3 s.
  const Ulmara::RGBA taken = pots[0]->GetColor();
  Run(*cooker, 0.3f);
  EXPECT_EQ(pots[0]->GetColor().g, taken.g) << "no glow once taken";
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Noodles", "Rice", 1}));
}

TEST_F(Loc24NoodleCookers, AResumedPlaceShowsOnlyItsCookedOrBurnedStage)
{
  struct Case {
    int stage;
    const char* track;
  };
  // Stage 1 has no clip of its own on resuming and leaves the pot idle, just like stage 0.
  for (const Case& c : {Case{0, "idle"}, Case{1, "idle"}, Case{2, "cooked"}, Case{3, "burned"}}) {
    // The reset has to come before the stage is written; it also returns the pot to idle, so the
    // clip of the previous case cannot pass for the new one.
    cooker->ResetForLevel();
    cooker->FindPlaceNode(1)->GetItemData().m_iCookStage = c.stage;
    cooker->ResomeCooker(1);
    EXPECT_EQ(Track(pots[0], 0), c.track) << c.stage;
  }
}

TEST_F(Loc24NoodleCookers, AMouseKeepsItsGrabPointAndATouchLiftsTheItem)
{
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    cooker->ResetAll();
    cooker->ResetForLevel();
    ASSERT_NE(cooker->LoadItem(rice), 11);
    Run(*cooker, 2.1f);
    // The press is at (-0.25, 0.02), off the centre of place 1 but inside its zone, so a kept grab
    // point differs from zero on both axes.
    const Vector2 press{Spot(1).x + 0.05f, 0.02f};
    ASSERT_EQ(cooker->OnTap(press, &slot), CApparatus::kTapDragStarted) << mouse;
    const Vector2 grab = cooker->m_pDragNode->m_grabOffset;
    const Vector2 home = cooker->m_pDragNode->m_home;
    if (mouse) {
      EXPECT_NEAR(grab.x, home.x - press.x, 1e-5f);
      EXPECT_NEAR(grab.y, home.y - press.y, 1e-5f);
    } else {
      EXPECT_FLOAT_EQ(grab.x, 0.0f);
      // A touch centres the item on the finger and raises it by at least 0.065 + 0.035 = 0.1; the
      // 1e-5 only absorbs float error.
      EXPECT_GE(grab.y, 0.065f + 0.035f - 1e-5f);
    }
    const CItemData& carried = cooker->m_pDragNode->GetItemData();
    EXPECT_TRUE(std::any_of(carried.m_objects.begin(), carried.m_objects.end(), [](const SItemObject* r) {
      return r->visible && std::string(r->object->GetName()) == "Cooked";
    })) << "the cooked picture of the base's level";
    // Both checks are needed: this one alone would also pass if no picture were visible at all.
    EXPECT_TRUE(std::none_of(carried.m_objects.begin(), carried.m_objects.end(), [](const SItemObject* r) {
      return r->visible && std::string(r->object->GetName()) != "Cooked";
    }));
    cooker->OnItemArrived(1);
  }
}

class Loc24RiceCookers : public Loc24PotCookers {
protected:
  void SetUp() override
  {
    Loc24PotCookers::SetUp();
    cooker = Create<CLoc24RiceCooker>("Loc24RiceCooker", Xml("RiceCooker"));
    BindPlaces(*cooker, 2);
    for (int place = 1; place <= 2; ++place) {
      scenes[place - 1] = RiceScene(place);
      cooker->BindLayoutObject(scenes[place - 1], nullptr);
    }
    for (const char* state : {"Active", "Burning"}) {
      // The cooker is given the raw pointer. Holding each sound by unique_ptr keeps its address
      // unchanged when the vector grows.
      sounds.push_back(std::make_unique<L::CSoundObject>(nullptr));
      AddText(*sounds.back(), "ApparatusState", state);
      EXPECT_TRUE(cooker->BindLayoutObject(sounds.back().get(), nullptr));
    }
    Ready(*cooker);
    // Forgets sounds played during the set-up, so an empty list means that the test has started
    // nothing yet.
    Played().clear();
  }

  CLoc24RiceCooker* cooker = nullptr;
  L::IObject* scenes[2] = {};
  // Index 0 is the Active sound and index 1 the Burning one, in binding order.
  std::vector<std::unique_ptr<L::CSoundObject>> sounds;
};

TEST_F(Loc24RiceCookers, DoneRiceTakesTheColourOfItsGlowingPot)
{
  ASSERT_EQ(cooker->m_vecOutputSprites.size(), 2u);
  ASSERT_NE(cooker->LoadItem(rice), 11);
  // The rice is done at 2 s; the further 0.3 s gives the glow time to move the colour away from
  // its start.
  Run(*cooker, 2.3f);
  ASSERT_EQ(Stage(*cooker, 1), 2);
  EXPECT_EQ(cooker->FindOutputSprite(1), scenes[0]);
  const Ulmara::RGBA pot = scenes[0]->GetColor();
  // Counts the compared pictures, since the loop would pass without checking anything if none were
  // visible.
  int coloured = 0;
  for (const SItemObject* record : cooker->FindPlaceNode(1)->GetItemData().m_objects)
    if (record->visible) {
      EXPECT_EQ(record->object->GetColor().g, pot.g) << record->object->GetName();
      ++coloured;
    }
  EXPECT_GT(coloured, 0);
  // Without this, a pot and rice both left at full white would also match.
  EXPECT_LT(pot.g, 255) << "the pot glows";
}

TEST_F(Loc24RiceCookers, StartingAndFinishingPlayTheirStateSounds)
{
  ASSERT_NE(cooker->LoadItem(rice), 11);
  // Loading alone starts the Active sound; no Update has run yet.
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back(), sounds[0].get()) << "Active";
  Run(*cooker, 2.1f);
  // The Burning sound comes when cooking ends and the burn time begins, not when the rice is
  // burned at 4 s.
  EXPECT_EQ(Played().back(), sounds[1].get()) << "Burning";
  EXPECT_EQ(cooker->FindStateSound("Burning"), sounds[1].get());
  EXPECT_EQ(cooker->FindStateSound("Idle"), nullptr);
}

TEST_F(Loc24RiceCookers, AResumedTimeOfNoStateIsFatal)
{
  // Every ordered comparison with NaN is false, so the resumed time fits no state's range and
  // ResomeCooker reaches its fatal error. The part is added after Ready, which keeps the bad time
  // out of the set-up.
  cooker->m_lStateParts.push_back(
      SCookerStatePart{std::numeric_limits<float>::quiet_NaN(), COOKER_PART_IDLE,
                       Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}})});
  SR_EXPECT_FATAL(cooker->ResomeCooker(1), "ResomeCooker failed fActivateTimeElap: nan");
  // Each macro call looks for one piece of text, so the cooker is resumed a second time; the first
  // failure leaves the part in place and the second fails in the same way.
  SR_EXPECT_FATAL(cooker->ResomeCooker(1), "ovLoc24RiceCooker(");
}

} // namespace
