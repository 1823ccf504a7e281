#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location22/ovLoc22Warmer.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovGameData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr Vector2 kWarmerSpot{0.0f, 0.3f};

// Restaurant 22's warmer with one place keeping halves of grilled
// sandwiches: two half pictures over the skeleton the grill's pictures use,
// a drag picture, and sounds for a half laid down, picked up and put back.
class Loc22Warmers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 22;
    bread = LevelledIngredient("SandwichBread", 1, 0);
    half = LevelledIngredient("Half_SandwichBread", 1, 1);
    ham = LevelledIngredient("Ham", 1, 2);
    cheese = LevelledIngredient("Cheese", 1, 3);
    hamToast = Dish("HamToast", {bread, half, ham});
    cheeseToast = Dish("CheeseToast", {bread, half, cheese});
    location->m_pSoundObjects = std::make_unique<CApparatusSounds>(game.get());
    // Heard translates by position, so the order matters: 0 is laid down, 1 is picked up and 2 is
    // put back.
    for (const char* kind : {"Apparatus_Obj_Droped", "Apparatus_Obj_Picked_Up", "Apparatus_Obj_Droped_To_Init_Pos"}) {
      sounds.push_back(std::make_unique<L::CSoundObject>(nullptr));
      AddText(*sounds.back(), "Apparatus_Loc22", "Warmer");
      AddText(*sounds.back(), "ApparatusSound", kind);
      AddText(*sounds.back(), "Ingredient_Loc22", "SandwichBread");
      location->m_pSoundObjects->Add(sounds.back().get());
    }
  }

  // halfPictures: the counts that get a picture.
  void Build(std::vector<int> halfPictures = {1, 2}, const char* dragIngredient = "Half_SandwichBread")
  {
    Tools::ApparatusXml xml{{{"Name", "Warmer"}}, {{"Dish", "HamToast"}, {"Dish", "CheeseToast"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    xml.extra = {Tools::XmlNode{"Input", {}, {{"Dish", {{"WithIngredient", "SandwichBread"}, {"PreparedItemPrefix", "Half_"}}, {}, ""}}, ""},
                 Tools::XmlNode{"AdditionalInputInfo", {}, {{"Ingredient", {{"Name", "Half_SandwichBread"}}, {}, ""}}, ""}};
    warmer = Create<CLoc22Warmer>("Loc22Warmer", xml);
    warmer->BindLayoutObject(CentredZone(kWarmerSpot, {0.4f, 0.4f}, 1), nullptr);
    // A picture for count 1 is stored at index 0 and one for count 2 at index 1. A count left out
    // leaves a null pointer in pictures, so such a test must not read that entry.
    for (const int count : halfPictures) {
      pictures[count - 1] = Picture({{"Ingredient_Loc22", "Half_SandwichBread"}}, {{"PlaceNR", 1}, {"Count", count}});
      warmer->BindLayoutObject(pictures[count - 1], nullptr);
    }
    // With the default ingredient the drag picture matches the halves. Another name still binds,
    // but then nothing is shown while a half is dragged.
    dragPicture = Picture({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc22", dragIngredient}}, {});
    EXPECT_TRUE(warmer->BindLayoutObject(dragPicture, nullptr));
    warmer->RegisterSpineEvents();
    warmer->ResetAll();
    warmer->ResetForLevel();
    // A plain apparatus is enough here, since it only serves as the place the sandwiches are
    // carried from.
    grill = Add(new CGenericApparatus("Grill", "", 3, game.get(), &dispatcher));
  }
  // Every picture shows one skeleton, loaded once: the warmer matches the
  // dragged picture to its halves by that resource.
  L::CSpineAnimObject* Picture(std::vector<std::pair<const char*, const char*>> texts,
                               std::vector<std::pair<const char*, int>> ints)
  {
    // Google Test makes a new fixture object for each test, so the skeleton is loaded by the first
    // picture of a test and reused by the rest of them.
    if (!toast)
      toast = LoadSpineResource(TestDir(), "Toast", {{"Add_SandwichBread"}, {"Grill_Ham"}, {"Grill_Cheese"}, {"Half"}});
    auto* spine = MakeSpineObject(toast);
    for (const auto& [name, value] : texts)
      AddText(*spine, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*spine, name, value);
    objects.emplace_back(spine);
    return spine;
  }
  // A grilled sandwich carried from the grill, shown by a grill picture
  // that plays clip on track 1.
  CItemNode* Grilled(CDish* dish, const char* clip = "Grill_Ham")
  {
    // Stage 2 is a cooked sandwich, which the warmer requires. The clip goes on track 1 without
    // looping, and the tests look for both details in the copies.
    CItemNode* node = Carried(grill, dish, 2);
    grillPicture = Picture({{"Ingredient_Loc22", "Half_SandwichBread"}}, {});
    AnimationOf(grillPicture)->SetAnimation(clip, false, 1);
    node->GetItemData().ShowObject(grillPicture);
    // Marks the record at the end of the list, taken to be the one ShowObject has just added, as
    // visible, so the carried sandwich has a shown picture whose pose can be taken over.
    node->GetItemData().m_objects.back()->visible = true;
    return node;
  }
  bool Drop(CDish* dish, const char* clip = "Grill_Ham")
  {
    return warmer->OnPointerUp(kWarmerSpot, Grilled(dish, clip));
  }
  int Take() { return warmer->OnTap(kWarmerSpot, &slot); }
  // Compares addresses, so a sound that is not one of the three set up here is left out of the
  // list without a notice.
  std::vector<std::string> Heard()
  {
    std::vector<std::string> names;
    for (const L::CSoundObject* sound : static_cast<FakeSoundLoader*>(gameSounds)->played)
      for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sound == sounds[i].get())
          names.push_back(i == 0 ? "droped" : i == 1 ? "picked" : "back");
    return names;
  }
  const SItemObject* DragShown() { return FirstShownPartOf(warmer->m_pDragNode->GetItemData()); }
  // Returns the first visible record, or null when the item shows nothing, which is the expected
  // result for a drag picture of the wrong ingredient.
  static const SItemObject* FirstShownPartOf(const CItemData& item)
  {
    for (const SItemObject* record : item.m_objects)
      if (record->visible)
        return record;
    return nullptr;
  }
  static Ulmara::CSpineAnimation* AnimationOf(L::IObject* spine)
  {
    return static_cast<L::CSpineAnimObject*>(spine)->GetAnimation();
  }

  CIngredient* bread = nullptr;
  CIngredient* half = nullptr;
  CIngredient* ham = nullptr;
  CIngredient* cheese = nullptr;
  CDish* hamToast = nullptr;
  CDish* cheeseToast = nullptr;
  CLoc22Warmer* warmer = nullptr;
  CApparatus* grill = nullptr;
  Ulmara::CResourceBase* toast = nullptr;
  L::IObject* pictures[2] = {nullptr, nullptr};
  L::IObject* dragPicture = nullptr;
  L::IObject* grillPicture = nullptr;
  IItemNode* slot = nullptr;
  std::vector<std::unique_ptr<L::CSoundObject>> sounds;
};

TEST_F(Loc22Warmers, APlaceKeepsTwoHalvesOfOneDishAndRefusesAnother)
{
  Build();
  ASSERT_TRUE(Drop(hamToast));
  EXPECT_TRUE(pictures[0]->IsVisible());
  EXPECT_FALSE(pictures[1]->IsVisible());
  EXPECT_EQ(Track(pictures[0], 1), "Grill_Ham") << "the half takes the dragged sandwich's pose";
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"droped"}));
  EXPECT_EQ(events.sent.back().id, int(EUserEventType::ApparatusTurnedOn));

  // The clip fits the cheese sandwich, so it is the different dish that causes the refusal. The
  // hidden second picture shows that nothing was added halfway.
  EXPECT_FALSE(Drop(cheeseToast, "Grill_Cheese")) << "another dish while a half is kept";
  EXPECT_FALSE(pictures[1]->IsVisible());
  ASSERT_TRUE(Drop(hamToast));
  EXPECT_TRUE(pictures[1]->IsVisible());
  EXPECT_EQ(warmer->m_aPortionCount[0], 2);
  EXPECT_FALSE(Drop(hamToast)) << "both halves present";
  EXPECT_FALSE(warmer->OnPointerUp(kWarmerSpot, Carried(grill, hamToast, 1))) << "not cooked";
}

TEST_F(Loc22Warmers, APlaceWithoutAFirstHalfPictureRefusesEveryDish)
{
  // Only the picture for count 2 exists. Halves are laid down from the first one on, so without a
  // picture for count 1 the place cannot start and its count stays 0.
  Build({2});
  EXPECT_FALSE(Drop(hamToast));
  EXPECT_FALSE(Drop(cheeseToast, "Grill_Cheese"));
  EXPECT_EQ(warmer->m_aPortionCount[0], 0);
}

TEST_F(Loc22Warmers, TakingTheFirstHalfLeavesTheSecondAndAReturnRestoresIt)
{
  Build();
  ASSERT_TRUE(Drop(hamToast));
  ASSERT_TRUE(Drop(hamToast));
  // The two drops have played their own sounds; clearing them lets the checks below list just the
  // pick-up and the return.
  static_cast<FakeSoundLoader*>(gameSounds)->played.clear();
  ASSERT_EQ(Take(), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, warmer->m_pDragNode);
  // The dragged half is an index from 0, unlike the place number, which starts at 1. Taking the
  // first half hides picture 0 and leaves picture 1 as it was.
  EXPECT_EQ(warmer->m_iDraggedHalf, 0);
  EXPECT_FALSE(pictures[0]->IsVisible());
  EXPECT_TRUE(pictures[1]->IsVisible());
  EXPECT_EQ(warmer->m_pDragNode->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  // The drag node's home is the position of the half's own picture, not the centre of the zone.
  EXPECT_FLOAT_EQ(warmer->m_pDragNode->m_home.x, pictures[0]->GetPosition().x);
  EXPECT_FLOAT_EQ(warmer->m_pDragNode->m_home.y, pictures[0]->GetPosition().y);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"picked"}));
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Warmer", "HamToast", 1}));
  EXPECT_EQ(Take(), CApparatus::kTapNotHandled) << "the place is busy while its half is out";

  // The return shows the first picture again, and the count of 2 stands. It also ends the busy
  // state, so the same half can be taken at once.
  warmer->OnItemArrived(1);
  EXPECT_TRUE(pictures[0]->IsVisible());
  EXPECT_TRUE(pictures[1]->IsVisible());
  EXPECT_EQ(warmer->m_aPortionCount[0], 2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"picked", "back"}));
  EXPECT_EQ(Take(), CApparatus::kTapDragStarted) << "takeable again";
}

TEST_F(Loc22Warmers, TheDraggedHalfCopiesItsPicturesPose)
{
  Build();
  ASSERT_TRUE(Drop(hamToast));
  // A second clip on track 2 shows that more than one track is copied. Track 0 is left unused on
  // purpose, to check that it stays empty in the copy.
  AnimationOf(pictures[0])->SetAnimation("Half", false, 2);
  ASSERT_EQ(Take(), CApparatus::kTapDragStarted);
  const SItemObject* shown = DragShown();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->object, dragPicture);
  EXPECT_EQ(Track(dragPicture, 1), "Grill_Ham");
  EXPECT_EQ(Track(dragPicture, 2), "Half");
  EXPECT_EQ(Track(dragPicture, 0), "") << "a track the picture does not play stays empty";
  EXPECT_FALSE(AnimationOf(dragPicture)->IsLooped(1));
}

TEST_F(Loc22Warmers, WithoutASpinePartTheHalfHangsATenthAboveThePointer)
{
  // A drag picture of another ingredient only: the drag node shows nothing.
  Build({1, 2}, "Cheese");
  ASSERT_TRUE(Drop(hamToast));
  ASSERT_EQ(Take(), CApparatus::kTapDragStarted);
  EXPECT_EQ(DragShown(), nullptr);
  // No picture is shown to measure from, so the offset is the fixed (0, 0.1).
  EXPECT_FLOAT_EQ(warmer->m_pDragNode->m_grabOffset.x, 0.0f);
  EXPECT_FLOAT_EQ(warmer->m_pDragNode->m_grabOffset.y, 0.1f);
}

TEST_F(Loc22Warmers, ServingHalvesShowsTheRestAndEmptiesThePlaceAtTheLast)
{
  Build();
  ASSERT_TRUE(Drop(hamToast));
  ASSERT_TRUE(Drop(hamToast));
  ASSERT_EQ(Take(), CApparatus::kTapDragStarted);
  // Serving lowers the count from 2 to 1, but the place keeps its dish, so a cheese sandwich is
  // still refused. The reset of the drag node afterwards makes room for the next drag.
  warmer->OnItemUsed(1);
  warmer->m_pDragNode->Reset();
  EXPECT_EQ(warmer->m_aPortionCount[0], 1);
  EXPECT_EQ(warmer->m_aPlaceDish[0], hamToast);
  EXPECT_TRUE(pictures[1]->IsVisible());
  // The copied pose had the grill clip on track 1. After serving, the remaining half is built anew
  // from the dish, with the bread on track 0 and the grill clip on track 2.
  EXPECT_EQ(Track(pictures[1], 0), "Add_SandwichBread") << "the rest is drawn again from its components";
  EXPECT_EQ(Track(pictures[1], 2), "Grill_Ham");
  EXPECT_FALSE(Drop(cheeseToast, "Grill_Cheese")) << "still the ham sandwich's place";

  ASSERT_EQ(Take(), CApparatus::kTapDragStarted);
  // The first half is gone, so index 1 is the one taken now. Serving it brings the count to 0 and
  // clears the dish, and only then can another dish be laid down.
  EXPECT_EQ(warmer->m_iDraggedHalf, 1);
  warmer->OnItemUsed(1);
  warmer->m_pDragNode->Reset();
  EXPECT_EQ(warmer->m_aPortionCount[0], 0);
  EXPECT_EQ(warmer->m_aPlaceDish[0], nullptr);
  EXPECT_EQ(Take(), CApparatus::kTapNotHandled);
  ASSERT_TRUE(Drop(cheeseToast, "Grill_Cheese")) << "empty again";
}

TEST_F(Loc22Warmers, AHalfPictureOfAPlaceTheWarmerLacksIsIgnored)
{
  Build();
  // Lines from Build are dropped, so a match below comes from the three calls that follow.
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  warmer->OnItemUsed(7);
  // The warmer has only place 1. The numbers 7, 5 and 0 lie above and below that range, and each
  // call must give its neutral result, write a log line with the number and leave the count of
  // place 1 alone.
  EXPECT_EQ(warmer->TakeHalf(5), 0);
  EXPECT_FALSE(warmer->AddHalf(0));
  Platform::System::SetLogSink(nullptr);
  for (const char* place : {"place 7", "place 5", "place 0"}) {
    bool logged = false;
    // The lines are searched as a whole, so neither their order nor extra lines matter.
    for (const std::string& line : LogLines())
      logged = logged || line.find(place) != std::string::npos;
    EXPECT_TRUE(logged) << place;
  }
  EXPECT_EQ(warmer->m_aPortionCount[0], 0) << "no other place counted it";
}

} // namespace
