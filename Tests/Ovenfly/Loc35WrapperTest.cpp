/*
 * Checks how the two-place wrapping machine turns taps, dropped ingredients and a drag into spine
 * animations, events and a finished dish. A tap on the machine's zone lays a wrap on a place;
 * drops then play their add animations one after another, and those that cannot play yet wait in
 * that place's m_lstPendingAdds. Once the components are on, a tap on the place and a sideways
 * move play the wrapping, whose end marks the place as wrapped and sends the combined event.
 */
#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location35/ovLoc35Wrapper.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

inline constexpr int kAnimationFinished = int(EUserEventType::AnimationFinished);

// Restaurant 35's wrapping machine of two places side by side at y 0.5,
// hit through zones, with the machine's zone below them: a wrap, then meat,
// onion and cheese, make a shawarma. Place 1 has its wrapping object, with
// a skin for meat; place 2 has one without skins.
class Loc35Wrappers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 35;
    wrap = LevelledIngredient("Wrap", 1, 0);
    meat = LevelledIngredient("Meat", 1, 1);
    onion = LevelledIngredient("Onion", 1, 2);
    cheese = LevelledIngredient("Cheese", 1, 3);
    Dish("Shawarma", {wrap, meat, onion, cheese});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    Tools::ApparatusXml xml{{{"Name", "Wrapper"}, {"BaseIngredient", "Wrap"}}, {{"Dish", "Shawarma"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    table = Create<CLoc35Wrapper>("Loc35Wrapper", xml);
    Bind(CentredZone(kTable, {0.4f, 0.4f}, -1));
    for (int place = 1; place <= 2; ++place) {
      Bind(CentredZone(Spot(place), {0.4f, 0.4f}, place));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"IngredientUpgrade", 0}}, Spot(place)));
    }
    // Adds last 0.2 s and the wrapping 0.5 s, so Run(0.3f) outlasts an add and Run(0.6f) the
    // wrapping, in frames of 0.1 s.
    const std::vector<SpineClip> clips{{"add_Wrap_00lvl", 0.2f}, {"add_Meat_00lvl", 0.2f}, {"add_Onion_00lvl", 0.2f},
                                       {"add_Cheese_00lvl", 0.2f}, {"wrapping_00lvl", 0.5f}};
    spines[0] = Spine("Wrap35One", clips, {}, {{"PlaceNR", 1}}, {"Wrap_01lvl", "Meat_00lvl", "Onion_00lvl"});
    spines[1] = Spine("Wrap35Two", clips, {}, {{"PlaceNR", 2}});
    for (L::IObject* spine : spines)
      Bind(spine);
    table->RefreshVisuals();
    table->ResetAll();
    table->RefreshBreakdownEligibility();
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(table->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      table->Update({9.0f, 9.0f}, 0.1f);
  }
  bool Drop(CIngredient* item) { return table->OnPointerUp(Spot(1), Carried(shelf, item)); }
  std::vector<std::string> Finished() const
  {
    std::vector<std::string> names;
    for (const SentEvent& e : events.sent)
      if (e.id == kAnimationFinished) {
        // This event concerns the clip rather than a place: its place is -1 and its item is the
        // clip's name.
        EXPECT_EQ(e.place, -1);
        names.push_back(e.item);
      }
    return names;
  }
  static std::string Skin(const L::IObject* spine)
  {
    // The name may be null, which becomes an empty string here, since a std::string must not be
    // built from a null pointer.
    const char* name = static_cast<const L::CSpineAnimObject*>(spine)->GetAnimation()->GetSkinNameCurrent();
    return name ? name : "";
  }

  static constexpr Vector2 kTable{0.0f, -0.5f};
  CIngredient* wrap = nullptr;
  CIngredient* meat = nullptr;
  CIngredient* onion = nullptr;
  CIngredient* cheese = nullptr;
  CApparatus* shelf = nullptr;
  CLoc35Wrapper* table = nullptr;
  L::IObject* spines[2] = {};
  IItemNode* slot = nullptr;
};

TEST_F(Loc35Wrappers, QuickDropsPlayTheirAddAnimationsOneAtATimeAndEachCompletionIsReported)
{
  ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(Track(spines[0], 0), "add_Wrap_00lvl");
  Run(0.3f);
  EXPECT_EQ(Finished(), (std::vector<std::string>{"add_Wrap_00lvl"}));
  // All three arrive without a frame in between. Meat starts at once, as the wrap's own animation
  // has ended, and the other two join the queue of place 1, which is kept at index 0.
  ASSERT_TRUE(Drop(meat));
  ASSERT_TRUE(Drop(onion));
  ASSERT_TRUE(Drop(cheese));
  EXPECT_EQ(Track(spines[0], 2), "add_Meat_00lvl");
  EXPECT_EQ(table->m_lstPendingAdds[0].size(), 2u) << "onion and cheese wait";
  Run(0.3f);
  // Onion and cheese share track 4 while meat has track 2, so the track to look at depends on the
  // ingredient.
  EXPECT_EQ(Track(spines[0], 4), "add_Onion_00lvl");
  EXPECT_EQ(table->m_lstPendingAdds[0].size(), 1u);
  Run(0.3f);
  EXPECT_EQ(Track(spines[0], 4), "add_Cheese_00lvl");
  Run(0.3f);
  EXPECT_TRUE(table->m_lstPendingAdds[0].empty());
  EXPECT_EQ(Finished(),
            (std::vector<std::string>{"add_Wrap_00lvl", "add_Meat_00lvl", "add_Onion_00lvl", "add_Cheese_00lvl"}));
}

TEST_F(Loc35Wrappers, ACompletedWrapWithAQueueFinishesThePlaceAndPlaysTheNextAdd)
{
  ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
  Run(0.3f);
  // Each add gets time to end, so that the queue is empty before the wrapping starts.
  for (CIngredient* item : {meat, onion, cheese}) {
    ASSERT_TRUE(Drop(item));
    Run(0.3f);
  }
  ASSERT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapUsed);
  table->OnPointerMove({Spot(1).x + 0.5f, Spot(1).y}, nullptr);
  ASSERT_EQ(Track(spines[0], 0), "wrapping_00lvl");
  // Put in by hand to have an add waiting while the wrapping plays, as the drops above have all
  // been played out.
  table->m_lstPendingAdds[0].push_back(onion);
  events.sent.clear();
  Run(0.6f);
  EXPECT_TRUE(table->m_abWrapped[0]);
  ASSERT_FALSE(events.sent.empty());
  // Looking at the front fixes the order: the dish is announced before the end of the clip is
  // reported.
  EXPECT_EQ(events.sent.front(), (SentEvent{kCombined, "Wrapper", "Shawarma", 1}));
  EXPECT_EQ(Track(spines[0], 4), "add_Onion_00lvl");
  EXPECT_TRUE(table->m_lstPendingAdds[0].empty());
  EXPECT_EQ(Finished().front(), "wrapping_00lvl");
}

TEST_F(Loc35Wrappers, ZonesHitInBothModesAndAPlaceBeyondTheFourthIsIgnoredWithALogLine)
{
  EXPECT_TRUE(table->HitTest(kTable));
  EXPECT_FALSE(table->HitTest(Spot(1)));
  EXPECT_TRUE(table->HitTestPlace(1, Spot(1)));
  EXPECT_FALSE(table->HitTestPlace(2, Spot(1)));
  EXPECT_FALSE(table->HitTestPlace(3, Spot(1))) << "a place without a zone is never hit";
  table->AttachAutomaticPart("AutoWrap", "");
  table->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  EXPECT_TRUE(table->HitTestPlace(2, Spot(2))) << "the same zone in automatic mode";
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  // Binding the zone of place 5 still returns false, as for the accepted objects, so the log line
  // is what tells that it was ignored.
  Bind(CentredZone({9.0f, 9.0f}, {0.4f, 0.4f}, 5));
  Platform::System::SetLogSink(nullptr);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("place 5"), std::string::npos) << LogLines()[0];
}

TEST_F(Loc35Wrappers, EachWrapTakesTheFirstComponentSkinItHasOrNone)
{
  // Components are tried in the dish's order: "Wrap_00lvl" is missing, as the spine has the wrap's
  // skin for level 1, and "Meat_00lvl" is found before "Onion_00lvl".
  EXPECT_EQ(Skin(spines[0]), "Meat_00lvl") << "no skin for the wrap at level 0; meat comes next";
  EXPECT_EQ(Skin(spines[1]), "");
}

} // namespace
