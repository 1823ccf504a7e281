/*
 * Taps a cream mixer on its body to start a batch and on its tray to drag a filled place away.
 * Build creates the mixer and binds its pictures, Batch runs one batch to its end, and UseDragged
 * finishes a drag so that the place counts as free. The tests read the result from the visible
 * output pictures, the drag node and the positions the mixer reports.
 */
#include <cstdio>

#include "Src/Apparatus/Location15/ovLoc15CreamMixer.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A cream mixer with two places on a tray at y -0.5 (both zones cover the
// tray) and two tap zones on its body, left and right of the middle.
class Loc15CreamMixers : public RestaurantKitchen<15> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    LevelledIngredient("Cream", 1, 0);
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    RestaurantKitchen::TearDown();
  }
  CLoc15CreamMixer* Build(Tools::XmlAttributes extra = {}, int zones = 2)
  {
    Tools::ApparatusXml xml{{{"Name", "CreamMixer"}, {"BaseIngredient", "Cream"}}, {{"Ingredient", "Cream"}}};
    // Attributes have to be in the XML before Create reads it, which is why a test passes them in
    // instead of setting them on the finished mixer.
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    mixer = Create<CLoc15CreamMixer>("Loc15CreamMixer", xml);
    mixer->Unlock();
    location->RebuildActiveApparatusList();
    // A zone without PlaceNR becomes a tap zone, while one with PlaceNR belongs to a place on the
    // tray. With zones at 0 the mixer has its tray but nothing to start it with.
    for (int zone = 0; zone < zones; ++zone)
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, zone == 0 ? kLeft : kRight, {0.3f, 0.3f}));
    // A test may call Build again after clearing objects; the pointers kept from the earlier build
    // would then dangle.
    outputs.clear();
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, kOnTray, {0.6f, 0.2f}));
      outputs.push_back(Sprite({{"ApparatusPart", "Output"}},
                               {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}}, kOnTray));
      Bind(outputs.back());
    }
    mixer->RefreshVisuals();
    mixer->ResetAll();
    return mixer;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(mixer->BindLayoutObject(object, nullptr)); }
  static std::string Text(Vector2 v)
  {
    // Two decimals hide small float errors, and a failed comparison prints both positions in
    // readable form.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %.2f", double(v.x), double(v.y));
    return text;
  }
  void Batch()
  {
    // The 16 frames of 0.125 make exactly the 2 seconds of CookingTime, with no rounding error
    // since 0.125 is exact in binary.
    ASSERT_EQ(mixer->OnTap(kLeft, &slot), CApparatus::kTapUsed);
    for (int frame = 0; frame < 16; ++frame)
      mixer->Update({0.0f, 0.0f}, 0.125f);
  }
  // One digit per place in place order: "01" means place 1 is empty and place 2 is filled.
  std::string Filled() const
  {
    std::string filled;
    for (const L::IObject* output : outputs)
      filled += output->IsVisible() ? "1" : "0";
    return filled;
  }
  void UseDragged()
  {
    // Stands in for whoever takes the item. The update of zero seconds lets the mixer notice the
    // used node without moving a batch forward.
    mixer->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
    mixer->Update({0.0f, 0.0f}, 0.0f);
  }

  static constexpr Vector2 kLeft{-0.5f, 0.5f};
  static constexpr Vector2 kRight{0.5f, 0.5f};
  static constexpr Vector2 kBetween{0.0f, 0.5f};
  static constexpr Vector2 kOnTray{0.0f, -0.5f};
  CLoc15CreamMixer* mixer = nullptr;
  std::vector<L::IObject*> outputs;
  IItemNode* slot = nullptr;
};

TEST_F(Loc15CreamMixers, OnlyItsTapZonesStartABatch)
{
  Build();
  EXPECT_EQ(mixer->m_lTapZones.size(), 2u);
  // The point between the zones is 0.5 from both centres, beyond their 0.3 size, so the mixer must
  // stay idle.
  EXPECT_EQ(mixer->OnTap(kBetween, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(mixer->m_eCookState, CAutoCooker::COOK_IDLE);
  EXPECT_EQ(mixer->OnTap(kRight, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(mixer->m_eCookState, CAutoCooker::COOK_COOKING);
  EXPECT_TRUE(tasks->used.empty()) << "the start is not counted as a use";

  objects.clear();
  Build({}, 0);
  EXPECT_FALSE(mixer->HitTest(kLeft));
  EXPECT_EQ(mixer->OnTap(kLeft, &slot), CApparatus::kTapNotHandled) << "without zones it cannot be tapped";
}

TEST_F(Loc15CreamMixers, FullPlacesOrARunningBatchRefuseTheTap)
{
  Build();
  Batch();
  ASSERT_EQ(Filled(), "11");
  EXPECT_EQ(mixer->OnTap(kLeft, &slot), CApparatus::kTapNotHandled) << "every place is occupied";

  // One free place is enough for a new batch. Place 2 is still filled then, yet the tray gives
  // nothing out while the batch runs.
  ASSERT_EQ(mixer->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
  UseDragged();
  ASSERT_EQ(Filled(), "01");
  ASSERT_EQ(mixer->OnTap(kLeft, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(mixer->OnTap(kOnTray, &slot), CApparatus::kTapNotHandled) << "the batch runs";
  EXPECT_EQ(Filled(), "01");
}

TEST_F(Loc15CreamMixers, ReverseOutputTakeTakesTheLastPlace)
{
  for (const char* reverse : {"false", "true"}) {
    objects.clear();
    Build({{"ReverseOutputTake", reverse}});
    Batch();
    // The zones of both places lie under this tap, so the position cannot decide; the attribute
    // alone makes it place 1 or place 2.
    ASSERT_EQ(mixer->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted) << reverse;
    EXPECT_EQ(mixer->m_pDragNode->m_iPlace, std::string(reverse) == "true" ? 2 : 1) << reverse;
    EXPECT_EQ(Text(mixer->GetPartPosition("Output", 2)), Text(kOnTray));
  }
}

TEST_F(Loc15CreamMixers, DraggedPartsGoToTheDragNodeAboveRestaurantNine)
{
  // 9 is the last restaurant with the old handling, so the limit itself is tested: there the part
  // stays in the mixer's own list, at 15 it becomes a record of the drag node.
  for (int restaurant : {9, 15}) {
    objects.clear();
    game->m_iCurrentLocation = restaurant;
    Build();
    L::IObject* dragged = Sprite({{"ApparatusPart", "DragableItem"}}, {});
    Bind(dragged);
    bool onNode = false;
    for (const SItemObject* record : mixer->m_pDragNode->GetItemData().m_objects)
      onNode = onNode || record->object == dragged;
    EXPECT_EQ(onNode, restaurant > 9) << restaurant;
    EXPECT_EQ(mixer->m_lDragableParts.size(), restaurant > 9 ? 0u : 1u) << restaurant;
  }
}

TEST_F(Loc15CreamMixers, TutorialsPointAtTheLargestZone)
{
  Build();
  // At 0.5 by 0.5 this zone has an area of 0.25, against 0.09 for the other tap zones. It is bound
  // last, so the choice cannot come from being first, and the place numbers 1 and -1 both lead to
  // it.
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 1.0f}, {0.5f, 0.5f}));
  EXPECT_EQ(Text(mixer->GetPartPosition("SelectionZone", 1)), "0.00 1.00");
  EXPECT_EQ(Text(mixer->GetPartPosition("SelectionZone", -1)), "0.00 1.00");
  EXPECT_EQ(Text(mixer->GetPartPosition("Output", 3)), "0.00 0.00") << "no such place";
}

} // namespace
