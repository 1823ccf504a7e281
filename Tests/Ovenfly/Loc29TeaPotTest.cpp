/*
 * Tests the tea pot from the first tap to the last cup taken. A tap on an empty pot starts a brew;
 * in its last second the stream sweeps along the track and the tea fades into the empty cups, and
 * when it ends the cups are marked as filled. Later taps drag filled cups away, and OnItemUsed
 * empties the cup that was taken. Filled flags and tea pictures are separate state, so the tests
 * check both.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location29/ovLoc29TeaPot.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The bakery's tea pot: a brew takes 3 s, the last second of it pouring
// along a track 0.8 wide; each cup is a nested layout of its body and its
// tea (the "Output" picture).
class Loc29TeaPots : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    tea = LevelledIngredient("Tea", 1, 0);
  }

  CLoc29TeaPot* Build(int places)
  {
    Tools::ApparatusXml xml{{{"Name", "TeaPot"}, {"BaseIngredient", "Tea"}}, {{"Ingredient", "Tea"}}};
    Levels(xml, 1, {{"PlaceCount", std::to_string(places)}, {"CookingTime", "3"}});
    pot = Create<CLoc29TeaPot>("Loc29TeaPot", xml);
    pot->BindLayoutObject(Area(kPot, {0.6f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    // The track runs from x -0.4 to 0.4, so kStreamStart is its left end.
    pot->BindLayoutObject(
        Area({0.0f, 0.5f}, {0.8f, 0.05f}, {{"ObjectDepiction", "AnimTrack"}}, {{"ApparatusUpgrade", 0}}), nullptr);
    stream = Sprite({{"ApparatusState", "Finishing"}}, {{"ApparatusUpgrade", 0}}, kStreamStart);
    // The sweep moves the stream's offset, and the end of a brew returns it to this value, so it
    // is set before the pot gets the sprite.
    stream->SetOffset(kStreamStart);
    pot->BindLayoutObject(stream, nullptr);
    // Layout files are named per build: a test may build more than one pot.
    const std::string prefix = "Cup" + std::to_string(++builds) + "_";
    for (int place = 1; place <= places; ++place)
      pot->BindLayoutObject(Cup(prefix + std::to_string(place), {{"PlaceNR", "int", std::to_string(place)}}), nullptr);
    pot->BindLayoutObject(Cup(prefix + "Drag", {{"ApparatusPart", "string", "DragableItem"}}), nullptr);
    pot->RegisterSpineEvents();
    pot->RefreshVisuals();
    pot->ResetAll();
    return pot;
  }
  L::IObject* Cup(const std::string& name, std::vector<Tools::SLayoutProperty> properties)
  {
    // The body comes first and the tea last. BodyOf and TeaOf rely on this order when they take
    // the front and the back record.
    return Scene(name,
                 {Picture(name + "Body", nullptr, {{"IngredientUpgrade", 0}}),
                  Picture(name + "Tea", nullptr, {{"IngredientUpgrade", 0}}, {{"ApparatusPart", "string", "Output"}})},
                 std::move(properties));
  }
  // The tea picture of a place (0: the drag node).
  SItemObject* TeaOf(int place) const { return Records(place).back(); }
  SItemObject* BodyOf(int place) const { return Records(place).front(); }
  const CItemData::ObjectList& Records(int place) const
  {
    return (place == 0 ? pot->m_pDragNode : pot->FindPlaceNode(place))->GetItemData().m_objects;
  }
  // A whole brew, its last second poured.
  void Brew()
  {
    // The first update ends at 2.5 s, inside the pouring second, and the next one passes 3 s. The
    // pot thus goes through its finishing phase before the brew ends.
    pot->StartCooking(true);
    pot->Update({9.0f, 9.0f}, 2.5f);
    pot->Update({9.0f, 9.0f}, 1.0f);
  }

  static constexpr Vector2 kPot{0.0f, 1.0f};
  static constexpr Vector2 kTap{0.1f, 1.05f}; // off the zone's diagonal
  static constexpr Vector2 kStreamStart{-0.4f, 0.5f};
  CIngredient* tea = nullptr;
  CLoc29TeaPot* pot = nullptr;
  L::CSpriteObject* stream = nullptr;
  int builds = 0;
};

TEST_F(Loc29TeaPots, TheStreamSweepsTheTrackInTheLastSecondExceptOverASingleCup)
{
  struct Case {
    int places;
    float moved; // after 0.25 s of pouring
  };
  // A quarter of the pouring second over a track 0.8 wide moves the stream by 0.25 * 0.8 = 0.2.
  // With one cup it stays at its start.
  for (const Case c : {Case{1, 0.0f}, Case{3, 0.2f}}) {
    Build(c.places);
    pot->StartCooking(true);
    pot->Update({9.0f, 9.0f}, 1.5f);
    EXPECT_FALSE(pot->m_bFinishing) << c.places;
    pot->Update({9.0f, 9.0f}, 0.5f);
    ASSERT_TRUE(pot->m_bFinishing) << "the last second of the brew " << c.places;
    EXPECT_TRUE(stream->IsVisible());
    pot->Update({9.0f, 9.0f}, 0.25f);
    EXPECT_NEAR(stream->GetOffset().x, kStreamStart.x + c.moved, 1e-5f) << c.places;
    pot->Update({9.0f, 9.0f}, 1.0f);
    EXPECT_FALSE(pot->m_bFinishing);
    EXPECT_FALSE(stream->IsVisible());
    EXPECT_FLOAT_EQ(stream->GetOffset().x, kStreamStart.x) << "back at its start";
  }
}

TEST_F(Loc29TeaPots, TeaFadesInOverTheLastSecondIntoEmptyCupsOnly)
{
  Build(3);
  // Index 1 is place 2. Only the flag is written here, so the picture is made visible and opaque
  // by hand to match a cup that is already full.
  pot->m_abCupFilled[1] = true;
  TeaOf(2)->visible = true;
  TeaOf(2)->object->SetAlphaI(255);
  pot->StartCooking(true);
  pot->Update({9.0f, 9.0f}, 2.5f);
  ASSERT_TRUE(pot->m_bFinishing);
  for (int place : {1, 3}) {
    EXPECT_TRUE(TeaOf(place)->visible) << place;
    EXPECT_EQ(TeaOf(place)->object->GetAlphaI(), 0) << place;
  }
  // The alpha follows the time left in the brew, not the time since the fade was first seen: at
  // 2.75 s, 0.25 s remain, which gives 0.75 of 255, cut to 191.
  pot->Update({9.0f, 9.0f}, 0.25f); // 0.25 s before the end
  for (int place : {1, 3})
    EXPECT_EQ(TeaOf(place)->object->GetAlphaI(), int(255.0f * 0.75f)) << place;
  EXPECT_EQ(TeaOf(2)->object->GetAlphaI(), 255) << "a full cup is not faded again";
  pot->Update({9.0f, 9.0f}, 0.5f);
  for (int place = 1; place <= 3; ++place) {
    EXPECT_EQ(TeaOf(place)->object->GetAlphaI(), 255) << place;
    EXPECT_TRUE(pot->IsCupFilled(place)) << place;
  }
}

TEST_F(Loc29TeaPots, AFinishWithSoundFillsThreeCupsButOnlyPlacesWithinPlaceCountAreTaken)
{
  Build(1);
  pot->FinishCooking(false);
  EXPECT_FALSE(pot->IsCupFilled(1)) << "a silent finish fills nothing";
  // The brew marks all three cups as filled although the pot has one place. The taps below must
  // therefore stop at PlaceCount, or the highest filled cup, 3, would be taken first.
  Brew();
  for (int place = 1; place <= 3; ++place)
    EXPECT_TRUE(pot->IsCupFilled(place)) << place;
  IItemNode* slot = nullptr;
  ASSERT_EQ(pot->OnTap(kTap, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(pot->m_pDragNode->m_iPlace, 1);
  // Using the only cup starts a new brew. Cups 2 and 3 are still marked as filled, but they lie
  // past PlaceCount and give the next tap nothing to take.
  pot->OnItemUsed(1);
  pot->m_pDragNode->Reset();
  EXPECT_EQ(pot->OnTap(kTap, &slot), CApparatus::kTapNotHandled) << "brewing again, nothing to take";
}

TEST_F(Loc29TeaPots, TapsTakeTheHighestFilledCupAndCarryItsPictures)
{
  Build(3);
  Brew();
  IItemNode* slot = nullptr;
  std::vector<int> taken;
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_EQ(pot->OnTap(kTap, &slot), CApparatus::kTapDragStarted) << tap;
    EXPECT_EQ(slot, pot->m_pDragNode);
    taken.push_back(pot->m_pDragNode->m_iPlace);
    EXPECT_TRUE(TeaOf(0)->visible && BodyOf(0)->visible) << "the tea and its cup go along";
    const int place = pot->m_pDragNode->m_iPlace;
    // OnItemUsed empties the place and hides its tea but keeps the cup's body. The drag node is
    // reset separately so that it is free for the next tap.
    pot->OnItemUsed(place);
    pot->m_pDragNode->Reset();
    EXPECT_FALSE(pot->IsCupFilled(place));
    EXPECT_FALSE(TeaOf(place)->visible) << "an empty cup again";
    EXPECT_TRUE(BodyOf(place)->visible);
  }
  EXPECT_EQ(taken, (std::vector<int>{3, 2, 1}));
}

TEST_F(Loc29TeaPots, AStartWithSoundDuringABrewChangesNothing)
{
  Build(3);
  EXPECT_EQ(pot->OnTap(kTap, nullptr), CApparatus::kTapUsed);
  pot->Update({9.0f, 9.0f}, 1.0f);
  // Counted after the first start, so the events of that start are left out and any further one
  // would come from a second start.
  const size_t sent = events.sent.size();
  EXPECT_EQ(pot->OnTap(kTap, nullptr), CApparatus::kTapNotHandled);
  pot->StartCooking(true);
  EXPECT_FLOAT_EQ(pot->m_fCookTimer, 1.0f);
  EXPECT_EQ(events.sent.size(), sent) << "no second start";
}

TEST_F(Loc29TeaPots, PlacesPastTheThirdAreLeftOutWithALogLine)
{
  LogLines().clear();
  // The line is logged while the pot is being built, so the sink has to be in place before Build.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  Build(4);
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(pot->m_lPlaceNodes.size(), 3u);
  EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("PlaceCount 4 above 3") != std::string::npos;
  }));
}

} // namespace
