/*
 * Drives an upgrade dialog with scripted pointer input and fixed time steps, then checks its
 * scroll state, position, clip areas and on/off switch. The first fixture builds a list of known
 * size, so the expected numbers follow from row height, visible height and track length. Touch
 * gestures are a press, moves and updates, then a release by the test itself; slides are started
 * by row name and stepped until they settle. The second fixture adds a machine to the first row
 * and checks switching through the saved offer status, the appliance's mode and the recorded
 * events. Touch tests clear the global g_bMouseInput before building their list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/UpgradeDialogSupport.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ovenfly;
using ScrollRow = SKitchenUpgradeRow;

constexpr float kScrollFrame = 1.0f / 60.0f;

// A list of rows 0.1 high whose five visible rows fill 0.5 around the origin,
// with the switch's track from 0.5 to 0.7 at height 0.4.
class UpgradeListScroll : public UpgradeDialogTest {
protected:
  // Ten rows are 1.0 high, so with 0.5 visible the list can scroll by 0.5; eight rows give 0.3,
  // and five or fewer give nothing.
  void List(int count)
  {
    std::vector<ScrollRow> rows;
    for (int i = 0; i < count; ++i) {
      const std::string name = "Row" + std::to_string(i);
      Appliance(name.c_str(), {{0, 0, 0}, {10, 0, 1}});
      rows.push_back({name, ScrollRow::KIND_APPARATUS});
    }
    Rows(rows);
    // The list spans 0.25 down to -0.25, so at scroll position 0 Row0 is centred at 0.2 and Row4
    // at -0.2.
    dialog->SetListGeometry(0.1f, 0.5f, 0.0f, {0.0f, 0.0f}, {0.6f, 0.5f});
    dialog->SetSwitchGeometry(0.5f, 0.2f, {0.6f, 0.4f}, {0.3f, 0.1f});
  }
  // Scripted pointer: frames of the test clock with the pointer at a point.
  void Frames(int count, Vector2 point)
  {
    for (int i = 0; i < count; ++i) {
      dialog->OnPointerMove(point);
      dialog->Update(kScrollFrame);
    }
  }
  // At each screen size the clip the dialog computes once told of it, in
  // pixels within one.
  struct ClipCase {
    int width, height;
    unsigned x, y, clipWidth, clipHeight;
  };
  // The clip is passed as a function so that it is read again after each resize event. Heights
  // span two units, so 720 pixels give 360 per unit and 1080 give 540, while x is measured from
  // the screen's centre.
  void ExpectClipAtEverySize(const std::vector<ClipCase>& cases, const std::function<const SScissorRect&()>& clip)
  {
    const Ulmara::SEvent resized{int(EUserEventType::ResolutionChanged)};
    for (const ClipCase& c : cases) {
      Zarn::g_Device.backBufferWidth = c.width;
      Zarn::g_Device.backBufferHeight = c.height;
      // The new size is only written to the device global; this event is what tells the dialog to
      // work its clip out again.
      dialog->OnEvent(&resized);
      EXPECT_NEAR(clip().x, c.x, 1) << c.width;
      EXPECT_NEAR(clip().y, c.y, 1) << c.width;
      EXPECT_NEAR(clip().visibleWidth, c.clipWidth, 1) << c.width;
      EXPECT_NEAR(clip().height, c.clipHeight, 1) << c.width;
    }
    // The device is global and outlives the test, so its size is put back to zero for the tests
    // that follow.
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
  }
  // A drag of the finger from one height to another over some frames.
  void Drag(float from, float to, int frames)
  {
    // The press gets a frame of its own before the pointer moves. Moves are then equal steps that
    // end exactly on the target, and the finger stays down, so the caller must release it.
    dialog->OnPointerDown({0.0f, from});
    dialog->Update(kScrollFrame);
    for (int i = 1; i <= frames; ++i) {
      dialog->OnPointerMove({0.0f, from + (to - from) * float(i) / float(frames)});
      dialog->Update(kScrollFrame);
    }
  }
};

TEST_F(UpgradeListScroll, ATouchDragStartsOnlyPastItsThresholdsAndAShortTapSelectsItsRow)
{
  g_bMouseInput = false;
  List(10);
  // Row0 is selected first so that the later change to Row2 can only come from the tap.
  dialog->SelectRow(dialog->GetRowByName("Row0"), false);
  // Row 2's centre is 0.25 - 0.05 - 0.2 = 0.0.
  dialog->OnPointerDown({0.0f, 0.0f});
  // A move of 0.02 stays under the 0.03 threshold, so the press still counts as a tap when it is
  // released.
  dialog->OnPointerMove({0.0f, 0.02f});
  dialog->Update(kScrollFrame);
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Idle) << "moved, but not 0.03 from the press";
  dialog->OnPointerUp({0.0f, 0.0f});
  EXPECT_EQ(dialog->GetSelectedRow(), dialog->GetRowByName("Row2")) << "a short tap selects the row";

  dialog->OnPointerDown({0.0f, 0.0f});
  dialog->OnPointerMove({0.0f, 0.035f});
  dialog->Update(kScrollFrame);
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::ListDrag);
  // The list moves by 0.055 - 0.035 = 0.02: distance counts from where the drag was recognised,
  // not from the press, so the list doesn't jump by the threshold.
  dialog->OnPointerMove({0.0f, 0.055f});
  dialog->Update(kScrollFrame);
  EXPECT_NEAR(dialog->GetScrollPosition(), 0.02f, 1e-5f) << "the list follows the finger";
}

TEST_F(UpgradeListScroll, AFlingIsHeldTo2Point8AndSlowsBy7PerSecond)
{
  g_bMouseInput = false;
  // Thirty rows can scroll by 2.5. A fling from 2.8 slowing by 7 a second covers at most about
  // 0.56, so it stops by itself before reaching the end.
  List(30);
  Drag(-0.2f, 0.1f, 2); // 0.15 a frame: 9 units a second
  dialog->OnPointerUp({0.0f, 0.1f});
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Flinging);
  EXPECT_FLOAT_EQ(dialog->GetFlingSpeed(), 2.8f);
  const float before = dialog->GetScrollPosition();
  // One step of 0.1 s lowers the speed to 2.8 - 0.7 = 2.1, and the distance expected is 2.1 x 0.1
  // = 0.21. The speed is therefore reduced before the list is moved.
  dialog->Update(0.1f);
  EXPECT_NEAR(dialog->GetFlingSpeed(), 2.1f, 1e-4f);
  EXPECT_NEAR(dialog->GetScrollPosition() - before, 2.1f * 0.1f, 1e-4f);
  // The remaining 2.1 takes 0.3 s, or about six steps; the limit of 40 only keeps a fling that
  // never stops from hanging the test.
  for (int i = 0; i < 40 && dialog->GetScrollState() == CUpgradeDialog::Flinging; ++i)
    dialog->Update(0.05f);
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Idle);
  EXPECT_FLOAT_EQ(dialog->GetFlingSpeed(), 0.0f);
}

TEST_F(UpgradeListScroll, PastAnEndTheListResistsAndSpringsBack)
{
  g_bMouseInput = false;
  List(10);
  Drag(0.0f, -0.1f, 10); // pulls down past the top
  const float overshoot = dialog->GetScrollPosition();
  EXPECT_LT(overshoot, 0.0f);
  EXPECT_GT(overshoot, -0.1f) << "resisted";
  // One more step out moves by the step times 1 / (50 x |F| + 1).
  const float f = dialog->GetFraction();
  dialog->OnPointerMove({0.0f, -0.11f});
  dialog->Update(kScrollFrame);
  EXPECT_NEAR(dialog->GetScrollPosition() - overshoot, -0.01f / (50.0f * std::fabs(f) + 1.0f), 1e-5f);
  dialog->OnPointerUp({0.0f, -0.11f});
  for (int i = 0; i < 600 && dialog->GetScrollState() != CUpgradeDialog::Idle; ++i)
    dialog->Update(kScrollFrame);
  // One more frame after the spring has ended shows that the list stays at rest on exactly 0.
  dialog->Update(kScrollFrame);
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Idle);
  EXPECT_FLOAT_EQ(dialog->GetScrollPosition(), 0.0f);
}

TEST_F(UpgradeListScroll, RowsAreClippedToTheListBelowTheDisplayAtEveryScreenSize)
{
  List(8);
  dialog->SetOffset({0.0f, -0.2f});
  // The list (0.6 by 0.5 around the origin) lowered 0.2 by the display.
  ExpectClipAtEverySize({{1280, 720, 532, 342, 216, 180}, {1920, 1080, 798, 513, 324, 270}, {720, 720, 252, 342, 216, 180}},
                        [this]() -> const SScissorRect& { return dialog->GetRowClip(); });
}

TEST_F(UpgradeListScroll, TheKitchenPictureIsClippedToItsRestaurantsSubLayoutBelowTheDisplay)
{
  List(3);
  // The restaurant's picture, 0.5 by 0.4 around (0.2, 0.1), and another
  // restaurant's larger one, which clips nothing here.
  auto picture = [this](int restaurant, Vector2 at, Vector2 size) {
    auto sub = std::make_unique<Ulmara::Layout::CContainerObject>(nullptr);
    AddInt(*sub, "LocUpgrades", restaurant);
    sub->m_pSizeProperty->SetValue(size);
    sub->SetOffset(at);
    sub->Update();
    // The dialog gets a plain pointer while the fixture's objects list takes ownership; moving the
    // unique_ptr leaves the object at the same address.
    dialog->AddLayoutRootObject(sub.get());
    objects.push_back(std::move(sub));
  };
  const Ulmara::SEvent resized{int(EUserEventType::ResolutionChanged)};
  dialog->OnEvent(&resized);
  EXPECT_FALSE(dialog->IsPictureClipped()) << "no picture, no area";
  // The larger picture of restaurant 7 is added first, so taking the first sub-layout found, or
  // the largest, would give the wrong clip.
  picture(7, {0.0f, 0.0f}, {2.0f, 2.0f});
  picture(1, {0.2f, 0.1f}, {0.5f, 0.4f});
  dialog->SetOffset({0.0f, -0.2f});
  dialog->OnEvent(&resized);
  EXPECT_TRUE(dialog->IsPictureClipped());
  // The display's offset lowers the picture's centre from 0.1 to -0.1. At 1280 by 720 that gives a
  // left edge of 640 + 72 - 90 = 622 and a top of 360 + 36 - 72 = 324.
  ExpectClipAtEverySize({{1280, 720, 622, 324, 180, 144}, {1920, 1080, 933, 486, 270, 216}, {720, 720, 342, 324, 180, 144}},
                        [this]() -> const SScissorRect& { return dialog->GetPictureClip(); });
}

TEST_F(UpgradeListScroll, TheMarkerIsDrawnAtItsTrackPositionInsteadOfItsLayoutPlace)
{
  List(10);
  // The track runs down from the list's top (0.25) over 0.5.
  dialog->SetMarkerGeometry(0.25f, 0.5f, {0.35f, 0.25f}, {0.02f, 0.1f});
  Ulmara::Layout::CSpriteObject marker(nullptr);
  marker.SetVisible(true);
  dialog->SetMarkerObject(&marker);
  EXPECT_FALSE(marker.IsVisible()) << "the layout no longer draws it";
  dialog->SetOffset({0.1f, -0.2f});
  EXPECT_NEAR(dialog->GetMarkerDrawOffset().x, 0.1f, 1e-6f);
  EXPECT_NEAR(dialog->GetMarkerDrawOffset().y, -0.2f, 1e-6f) << "at the top it stands where the layout put it";

  dialog->ScrollToRow("Row9");
  for (int frame = 0; frame < 200 && dialog->GetScrollState() != CUpgradeDialog::Idle; ++frame)
    dialog->Update(kScrollFrame);
  ASSERT_NEAR(dialog->GetFraction(), 1.0f, 1e-4f);
  EXPECT_NEAR(dialog->GetMarkerDrawOffset().y, -0.2f - 0.5f, 1e-4f) << "at the end it has run the whole track";
  // The marker is a local object, so the dialog must let go of it before it is destroyed.
  dialog->SetMarkerObject(nullptr);
}

TEST_F(UpgradeListScroll, FiveRowsOrFewerNeverScroll)
{
  g_bMouseInput = false;
  List(5);
  EXPECT_FLOAT_EQ(dialog->GetScrollLength(), 0.0f);
  // The finger travels 0.2, well past the drag threshold, so it is the zero scroll length that
  // must bring the list back to 0.
  Drag(0.0f, 0.2f, 10);
  dialog->OnPointerUp({0.0f, 0.2f});
  for (int i = 0; i < 600 && dialog->GetScrollState() != CUpgradeDialog::Idle; ++i)
    dialog->Update(kScrollFrame);
  dialog->Update(kScrollFrame);
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Idle);
  EXPECT_FLOAT_EQ(dialog->GetScrollPosition(), 0.0f);
}

TEST_F(UpgradeListScroll, MouseModeNeverDragsOrFlingsTheList)
{
  // g_bMouseInput is left alone here, so this test depends on it being set on entry.
  List(10);
  Drag(0.0f, 0.2f, 10);
  dialog->OnPointerUp({0.0f, 0.2f});
  dialog->Update(kScrollFrame);
  EXPECT_NE(dialog->GetScrollState(), CUpgradeDialog::ListDrag);
  EXPECT_NE(dialog->GetScrollState(), CUpgradeDialog::Flinging);
  EXPECT_FLOAT_EQ(dialog->GetScrollPosition(), 0.0f);
}

TEST_F(UpgradeListScroll, SlidingToARowEasesThereAndReportsItsEndOnce)
{
  struct Case {
    const char* row;
    float target; // in rows of 0.1, less the visible 0.5
  };
  // Row4 lands in the middle of the view: at 0.2 the list shows Row2 to Row6. Row1 and Row9 are
  // too near the ends for that and are held at 0 and 0.5. The repeated Row9 starts at its target,
  // yet must still enter the sliding state and report one end.
  const Case cases[] = {{"Row1", 0.0f}, {"Row4", 0.1f * 7 - 0.5f}, {"Row9", 0.1f * 10 - 0.5f}, {"Row9", 0.5f}};
  List(10);
  for (const Case& c : cases) {
    // Cleared for each case, so the count below covers this slide alone.
    events.lines.clear();
    dialog->ScrollToRow(c.row);
    EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Sliding);
    for (int i = 0; i < 200 && dialog->GetScrollState() == CUpgradeDialog::Sliding; ++i)
      dialog->Update(kScrollFrame);
    EXPECT_NEAR(dialog->GetScrollPosition(), c.target, 1e-4f) << c.row;
    EXPECT_EQ(events.Count(int(EUserEventType::KitchenUpgradeAutoSlideEnded)), 1) << c.row;
  }
}

TEST_F(UpgradeListScroll, ADisabledScrollHoldsTheSlideAndTapsStillSelect)
{
  List(10);
  dialog->SetUIActiveObj(false, CUpgradeDialog::Scroll);
  // The request is accepted while scrolling is disabled: the state becomes Sliding, but the
  // position stays at 0 until scrolling is enabled again.
  dialog->ScrollToRow("Row9");
  Frames(30, {0.0f, 0.0f});
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Sliding);
  EXPECT_FLOAT_EQ(dialog->GetScrollPosition(), 0.0f);
  dialog->SetUIActiveObj(true, CUpgradeDialog::Scroll);
  Frames(200, {0.0f, 0.0f});
  EXPECT_EQ(dialog->GetScrollState(), CUpgradeDialog::Idle);
  g_bMouseInput = false;
  dialog->SetUIActiveObj(false, CUpgradeDialog::Scroll);
  const float at = dialog->GetScrollPosition();
  // With scrolling disabled the row is selected on the press, without waiting for a release. The
  // point is 0.05 below the list's top and the list is scrolled by 0.5, so it falls 0.55 down the
  // rows, inside Row5.
  EXPECT_TRUE(dialog->OnPointerDown({0.0f, 0.2f}));
  EXPECT_EQ(dialog->GetSelectedRow()->GetName(), "Row5");
  EXPECT_FLOAT_EQ(dialog->GetScrollPosition(), at);
}

// The appliance "Row0" with a bought machine, switched off.
class UpgradeSwitch : public UpgradeListScroll {
protected:
  void SetUp() override
  {
    // The base set-up must run first, since List and the lines after it use the dialog and
    // location it prepares.
    UpgradeListScroll::SetUp();
    List(3);
    grill = dynamic_cast<CGenericApparatus*>(location->FindApparatus("Row0"));
    SAutomaticPart* part = grill->AttachAutomaticPart("Machine", "");
    part->Set(SAutomaticPart::kAutomaticAvailable, true);
    machine = std::make_unique<SAutomaticMachine>("AutomaticOuputCooker", "", 1, 0, 0, 30, 20, 15, 1, 2, 5.0f, 1,
                                                  game.get(), false, false);
    machine->attached.push_back(grill);
    // The part and the machine refer to each other's side by plain pointers; the fixture's
    // unique_ptr is what owns the machine.
    part->machine = machine.get();
    // OfferMinus2 means owned and switched off. It is stored before the row is selected, so the
    // selection already finds a bought machine.
    data->SetSpecialMachineOffer(1, machine->typeId, 0, SSaveData::OfferMinus2);
    dialog->SelectRow(dialog->GetRowByName("Row0"), false);
    // Events raised during set-up are dropped, so the tests count switches from zero.
    events.lines.clear();
  }
  int Status() { return data->GetSpecialMachineOfferStatus(1); }

  CGenericApparatus* grill = nullptr;
  std::unique_ptr<SAutomaticMachine> machine;
};

TEST_F(UpgradeSwitch, CrossingTheMiddleSwitchesOncePerHold)
{
  ASSERT_TRUE(dialog->IsSwitchShown());
  EXPECT_TRUE(dialog->OnPointerDown({0.52f, 0.4f}));
  // The track's middle is 0.5 + 0.2 / 2 = 0.6, so going from 0.52 to 0.65 crosses it. The switch
  // acts on the move itself, with no update or release needed.
  dialog->OnPointerMove({0.65f, 0.4f});
  EXPECT_EQ(Status(), SSaveData::OfferMinus1) << "owned and on";
  EXPECT_TRUE(grill->IsAutomaticModeOn());
  // The pointer crosses the middle twice more, back and forth, while still held; neither crossing
  // may switch again.
  dialog->OnPointerMove({0.52f, 0.4f});
  dialog->OnPointerMove({0.68f, 0.4f});
  dialog->OnPointerUp({0.68f, 0.4f});
  EXPECT_EQ(Status(), SSaveData::OfferMinus1) << "one switch per hold, none on release";
  EXPECT_EQ(events.Count(int(EUserEventType::ApparatusSwitch)), 1);
  EXPECT_TRUE(dialog->IsSwitchBarShown());
}

TEST_F(UpgradeSwitch, AClickTogglesAndOffRestoresTheSavedBreakdowns)
{
  // Both clicks are at 0.55, left of the middle, and never move. The first turns the machine on
  // and the second off, so a click toggles whichever side it hits.
  dialog->OnPointerDown({0.55f, 0.4f});
  dialog->OnPointerUp({0.55f, 0.4f});
  EXPECT_EQ(Status(), SSaveData::OfferMinus1);
  EXPECT_EQ(events.Count(int(EUserEventType::ApparatusSwitch)), 1);

  // Saved as broken while the machine ran: switched off, it breaks again.
  for (SApparatusSave& entry : Block().apparatus)
    entry.saveIndex = -1;
  Block().apparatus[0].saveIndex = location->GetApparatusIndex("Row0");
  Block().apparatus[0].broken = 1;
  dialog->OnPointerDown({0.55f, 0.4f});
  dialog->OnPointerUp({0.55f, 0.4f});
  EXPECT_EQ(Status(), SSaveData::OfferMinus2) << "owned and off";
  EXPECT_FALSE(grill->IsAutomaticModeOn());
  EXPECT_TRUE(grill->IsBroken());
  // The events were not cleared between the clicks, so this counts one switch for each.
  EXPECT_EQ(events.Count(int(EUserEventType::ApparatusSwitch)), 2);
}

} // namespace
