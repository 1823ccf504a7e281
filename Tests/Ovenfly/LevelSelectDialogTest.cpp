/*
 * Builds a level-select dialog from layout files written at run time, then checks what it made of
 * them. The fixture writes and loads the layouts, creates the game with a settable challenge and
 * fills in twelve levels; Open takes a dialog through two loading stages, building and showing.
 * What the dialog reads on the way, such as the challenge mode and the saved map kind, has to be
 * set before Open. The layout objects belong to the loaded resource and outlive a dialog, so tests
 * can look them up by path before it is opened.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Progress/ovLevelSelectDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Child;
using ButtonLayouts::Sprite;

// A challenge of three levels, its mode and clock set by the test.
class SelectChallenge : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return mode; }
  bool IsPeriodActive() const override { return true; }
  // Counted rather than acted on, so a test can tell how often the dialog asked.
  void RequestRefresh() override { ++refreshes; }
  int64_t GetEndTime() const override { return end; }
  int64_t GetCurrentTime() const override { return now; }
  int GetLevelCount() const override { return 3; }
  bool mode = false;
  // End and current time are in seconds; the time left is their difference, so equal values mean
  // that it has run out.
  int64_t end = 0;
  int64_t now = 0;
  int refreshes = 0;
};

// Takes the object by value and returns it, so a helper's result can be tagged in place inside an
// object list.
Tools::SLayoutObject SelectPart(Tools::SLayoutObject object, const char* property, const char* value)
{
  object.properties.push_back({property, "string", value});
  return object;
}

// A dummy serves as a measure: its size gives the scroll field, the height of a row or the bounds
// of a frame.
Tools::SLayoutObject SelectDummy(const char* name, const char* property, const char* value, const char* size,
                                 const char* offset = "0;0")
{
  return Child("Dummy", 0, name, {{property, "string", value}, {"Size", "Vector2", size}, {"Offset", "Vector2", offset}});
}

// The source names no phrase, so the object has no words of its own until something fills them in.
Tools::SLayoutObject SelectText(const char* name, ButtonLayouts::Props properties)
{
  Tools::SLayoutObject object = Child("Text", 4, name, std::move(properties));
  object.textSource = Tools::SLayoutTextSource{};
  return object;
}

// Places another layout inside this one. The asset name has to match an entry of the resource list
// written in SetUp.
Tools::SLayoutObject SelectNested(const char* name, const char* asset, ButtonLayouts::Props properties)
{
  Tools::SLayoutObject object = Child("Layout2D", 3, name, std::move(properties));
  object.record = Tools::AssetRecord(asset);
  return object;
}

// Loaded before the dialog; its own loading adds what the mode needs.
constexpr const char* kSelectLayouts[] = {"Layout2D:LSFrame", "Layout2D:LSButton", "Layout2D:LSChallenge",
                                          "levelSelection"};

// Twelve levels of restaurant 1 (the first seven open) in a field two rows
// high, one template frame, the challenge parts and both buttons.
class LevelSelectDialogTest : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    WriteLayout("LSFrame", {SelectDummy("Bounds", "UI_LVLSelectionScreenPart", "Dummy_FrameBounds", "0.16;0.16"),
                            SelectPart(Sprite("Face", "0.16;0.16", "0;0", {}), "UI_LVLSelectionFrameState",
                                       "Frame_Available"),
                            Sprite("Star", "0.05;0.05", "0;0", {{"UI_LVLSelectionFrameStar", "int", "2"}}),
                            Sprite("ChallengeStar", "0.05;0.05", "0;0",
                                   {{"UI_LVLSelectionFrameStar", "int", "1"},
                                    {"UI_ChallengeScreenPart", "string", "Star"}})});
    WriteLayout("LSButton", {Sprite("Face", "0.2;0.1", "0;0", {{"UI_SetID", "int", "0"}})});
    // This layout is left out of the ones loaded ahead, so its request count shows whether the
    // dialog itself asked for it.
    WriteLayout("LSExtra", {Sprite("Ribbon", "0.3;0.1", "0;0", {})});
    WriteLayout("LSChallenge", {Sprite("Banner", "0.3;0.1", "0;0", {}),
                                SelectText("Timer", {{"UI_ChallengeScreenPart", "string", "Timer_Text"}})});
    // A field 0.4 high over rows of 0.2 shows two rows at a time. Frame, lock and number share
    // UI_ID 1, which ties them to the same place in a row. Challenge objects carry one of two
    // tags: UI_ChallengeScreenPart on the box, UI_ChallengePart on the title and the extra.
    WriteLayout(
        "levelSelection",
        {SelectDummy("Field", "UI_ScrollBox_Part", "ContentField", "2;0.4"),
         SelectDummy("RowSize", "UI_LVLSelectionScreenPart", "Dummy_LevelOffset", "2;0.2"),
         SelectPart(Sprite("Panel", "1;1", "0;0", {}), "UI_Element", "Dialog"),
         SelectPart(Sprite("Marker", "0.05;0.05", "0.9;0.15", {}), "UI_ScrollBox_Part", "ScrollMarker"),
         SelectPart(Sprite("MarkerTop", "0.01;0.01", "0.9;0.15", {}), "UI_ScrollBox_Part", "MarkerStartPos"),
         SelectPart(Sprite("MarkerBottom", "0.01;0.01", "0.9;-0.15", {}), "UI_ScrollBox_Part", "MarkerEndPos"),
         SelectNested("Frame", "Layout2D:LSFrame",
                      {{"UI_LVLSelectionScreenPart", "string", "LevelFrame"},
                       {"UI_ID", "int", "1"},
                       {"Offset", "Vector2", "0.5;0"}}),
         Sprite("Lock", "0.1;0.1", "0;0", {{"UI_LVLSelectionScreenPart", "string", "Lock"}, {"UI_ID", "int", "1"}}),
         SelectText("Number", {{"UI_LVLSelectionScreenPart", "string", "Text_Level"}, {"UI_ID", "int", "1"}}),
         SelectText("Title", {}),
         SelectNested("ChallengeBox", "Layout2D:LSChallenge", {{"UI_ChallengeScreenPart", "string", "Box"}}),
         SelectText("ChallengeTitle", {{"UI_ChallengePart", "bool", "True"}}),
         SelectNested("ChallengeExtra", "Layout2D:LSExtra", {{"UI_ChallengePart", "bool", "True"}}),
         SelectNested("Play", "Layout2D:LSButton", {{"UI_LVLSelectionScreenPart", "string", "Button_Play"}}),
         SelectNested("Back", "Layout2D:LSButton", {{"UI_LVLSelectionScreenPart", "string", "Button_Back"}})});
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before AddResourceList reads it.
    std::ofstream(TestDir() + "/LevelSelect.res")
        << "<R><Layout2D Name='Layout2D:LSFrame' FileName='LSFrame'/>"
           "<Layout2D Name='Layout2D:LSButton' FileName='LSButton'/>"
           "<Layout2D Name='Layout2D:LSChallenge' FileName='LSChallenge'/>"
           "<Layout2D Name='Layout2D:LSExtra' FileName='LSExtra'/>"
           "<Layout2D Name='levelSelection' FileName='levelSelection'/></R>";
    Manager()->AddResourceList("LevelSelect.res", nullptr);
    for (const char* name : kSelectLayouts) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
    }
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      // With the factory cleared, the game makes its own location object, as the cast to
      // CLocationData below requires.
      parts.locationData = {};
      // The fixture keeps a plain pointer to the fake it hands to the game, so that tests can
      // change the mode and the clock later.
      parts.challenges = [this](CGameData&) -> IChallengeManager* {
        return challenge = new SelectChallenge(log, "Challenge");
      };
    });
    game->m_iCurrentLocation = 1;
    locationData = dynamic_cast<CLocationData*>(game->GetLocationData());
    ASSERT_NE(locationData, nullptr);
    locationData->m_iLevelCount = 12;
    locationData->m_iChallengeLevelCount = 3;
    for (int i = 0; i < kLevelsPerLocation; ++i)
      game->GetCurrentLocationSave()->bestResult[i] = i < 7 ? 1 : -1;
  }
  void TearDown() override
  {
    // The dialog was built from these resources, so it goes before they are unloaded. LSExtra is
    // on the list as well because a dialog opened in challenge mode requests it.
    dialog.reset();
    for (const char* name : {"levelSelection", "Layout2D:LSFrame", "Layout2D:LSButton", "Layout2D:LSChallenge",
                             "Layout2D:LSExtra"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
    HUDFixture::TearDown();
  }
  void WriteLayout(const std::string& name, std::vector<Tools::SLayoutObject> objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = std::move(objects);
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
  }
  // Loads as the dialog manager does, then builds and shows.
  CLevelSelectDialog& Open()
  {
    // An earlier dialog is destroyed by this assignment, after the new one has been constructed.
    dialog = std::make_unique<CLevelSelectDialog>(game.get());
    dialog->Load(1);
    // The requests of each stage are completed at once, so the next stage and the building find
    // their resources loaded.
    LoadRequestedResourcesNow();
    dialog->Load(2);
    LoadRequestedResourcesNow();
    EXPECT_TRUE(dialog->BuildFromLayout());
    dialog->OnShow();
    return *dialog;
  }
  // Searches the loaded layout, not the dialog; the path is given without its leading root.
  IObject* Find(const char* path) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("levelSelection"));
    return resource->GetLayout()->FindObject((std::string("root/") + path).c_str());
  }

  SelectChallenge* challenge = nullptr;
  CLocationData* locationData = nullptr;
  std::unique_ptr<CLevelSelectDialog> dialog;
};

TEST_F(LevelSelectDialogTest, RowsCopyTheTemplateOneRowHeightApart)
{
  CLevelSelectDialog& d = Open();
  // Twelve levels at five to a row make three rows, the last holding levels 11 and 12.
  ASSERT_EQ(d.GetRows().size(), 3u);
  std::vector<float> lockY;
  for (const auto& row : d.GetRows()) {
    // The template's frames first, beneath the lock and the number.
    ASSERT_GE(row->GetArrays().size(), 2u);
    auto* frames = dynamic_cast<CSpriteDataArray*>(row->GetArrays()[0].get());
    ASSERT_NE(frames, nullptr);
    // The state tag from the layout arrives in the element's flags, and the lock's reserved value
    // in its layer.
    EXPECT_EQ(frames->GetElement(0)->flags, CScrollBarItemLevelSelect::FrameAvailable);
    auto* lock = dynamic_cast<CSpriteDataArray*>(row->GetArrays()[1].get());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetElement(0)->layer, CScrollBarItemLevelSelect::kLockValue);
    lockY.push_back(lock->GetElement(0)->corners[0].y);
  }
  // Positions fall from row to row, so the first row is the highest; the step of 0.2 comes from
  // the RowSize dummy.
  EXPECT_NEAR(lockY[0] - lockY[1], 0.2f, 1e-4f);
  EXPECT_NEAR(lockY[1] - lockY[2], 0.2f, 1e-4f);
  EXPECT_TRUE(d.GetRows()[2]->FrameExists(1));
  EXPECT_FALSE(d.GetRows()[2]->FrameExists(2));
  // Opening the dialog sets a flag in the save, so the save has to be marked as changed too.
  EXPECT_TRUE(data->levelSelectFlag);
  EXPECT_TRUE(game->IsSaveDirty());
}

// The template frame stands away from the layout's origin: its face is drawn
// and pressed there, not at its place counted twice.
TEST_F(LevelSelectDialogTest, AFrameIsDrawnAndPressedWhereItsTemplateStands)
{
  CLevelSelectDialog& d = Open();
  CScrollBarItemLevelSelect& row = *d.GetRows()[0];
  auto* frames = dynamic_cast<CSpriteDataArray*>(row.GetArrays()[0].get());
  ASSERT_NE(frames, nullptr);
  const Vector2* corners = frames->GetElement(0)->corners;
  // Corners 0 and 2 lie diagonally opposite each other, so their mean is the centre of the face.
  const Vector2 face{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  EXPECT_NEAR(face.x, 0.5f, 1e-4f);
  // This is where the frame would be without the template's offset of 0.5, so the press must miss.
  // An offset counted twice would have put the face at 1.0.
  EXPECT_FALSE(row.OnPointerDown({face.x - 0.5f, face.y}));
  EXPECT_TRUE(row.OnPointerDown(face));
  EXPECT_EQ(row.GetFrameState(0), CScrollBarItemLevelSelect::FramePressed);
}

TEST_F(LevelSelectDialogTest, OutsideChallengeModeChallengeObjectsAreNeitherLoadedNorBuilt)
{
  CLevelSelectDialog& d = Open();
  IObject* box = Find("ChallengeBox");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(d.GetChallengeContainer(), nullptr);
  EXPECT_EQ(d.GetCountdownText(), nullptr);
  Ulmara::CResourceBase* extra = Manager()->FindResource("Layout2D:LSExtra");
  EXPECT_LE(extra->m_iRequestCount, 0);
  // Longer than the one-second interval between requests, so a running countdown would have asked
  // by now.
  d.Update(1.5f);
  EXPECT_EQ(challenge->refreshes, 0);
  d.ReleaseLayout();
  dialog.reset();
  // The mode is switched while no dialog exists, since loading already depends on it. An end of
  // 100 against a clock of 0 leaves time on the countdown.
  challenge->mode = true;
  challenge->end = 100;
  Open();
  EXPECT_GT(extra->m_iRequestCount, 0);
  // Visibility is kept in the shared layout, so the box hidden for the first dialog has to be
  // shown again for this one.
  EXPECT_TRUE(Find("ChallengeBox")->IsVisible());
}

TEST_F(LevelSelectDialogTest, TheCountdownShowsWholeDaysAsHours)
{
  // 55 hours are 198000 seconds, and the remaining 2000 are 33 minutes and 20 seconds. In the next
  // line a day, two hours and five seconds become 26 hours, with no separate count of days.
  EXPECT_EQ(CLevelSelectDialog::FormatCountdown(200000), "55:33:20");
  EXPECT_EQ(CLevelSelectDialog::FormatCountdown(93605), "26:00:05");
  challenge->mode = true;
  challenge->now = 1000;
  challenge->end = 201000;
  CLevelSelectDialog& d = Open();
  ASSERT_NE(d.GetCountdownText(), nullptr);
  EXPECT_NE(d.GetChallengeContainer(), nullptr);
  // The challenge's three levels replace the restaurant's twelve and fit into one row.
  ASSERT_EQ(d.GetRows().size(), 1u);
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(d.GetCountdownText());
  ASSERT_NE(text, nullptr);
  // The countdown's words keep changing, so geometry kept from an earlier string would be of no
  // use.
  EXPECT_FALSE(text->GetGeometryCaching());
}

TEST_F(LevelSelectDialogTest, WithNoTimeLeftTheReevaluationIsAskedEachSecondUnlessTheRewardIsOnTop)
{
  challenge->mode = true;
  challenge->now = challenge->end = 5000;
  CLevelSelectDialog& d = Open();
  d.Update(0.5f);
  // One request has gone out by the end of the first update. The second update brings only half a
  // second more, and the third completes the second that must pass before the next request.
  EXPECT_EQ(challenge->refreshes, 1);
  d.Update(0.5f);
  EXPECT_EQ(challenge->refreshes, 1);
  d.Update(0.5f);
  EXPECT_EQ(challenge->refreshes, 2);
  // Another full second passes below, so a request would be due, but the reward dialog on top
  // holds it back.
  dialogs->top = EDialogID::ChallengeReward;
  d.Update(1.0f);
  EXPECT_EQ(challenge->refreshes, 2);
}

TEST_F(LevelSelectDialogTest, BackCarriesTheSavedMapKind)
{
  // Two maps are registered; the save names one of them, none, one out of
  // range or one that is not registered.
  for (int kind : {RestaurantSelection, RestaurantSelectionParadise})
    game->GetAppStateEntries().emplace_back().kind = kind;
  // Both 0 and 9 fall back to RestaurantSelection. A map of a known kind that has no entry gives
  // -1 instead of the fallback.
  const struct {
    int stored, carried;
  } cases[] = {{0, RestaurantSelection},
               {RestaurantSelectionParadise, RestaurantSelectionParadise},
               {9, RestaurantSelection},
               {RestaurantSelectionMountains, -1}};
  ASSERT_NE(game->GetSaveView(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // SelectionState gives a reference into the save, so this writes the stored kind. It comes
    // before Open because the Back argument is worked out there.
    game->GetSaveView()->SelectionState() = c.stored;
    CLevelSelectDialog& d = Open();
    ASSERT_NE(d.GetBackArg(), nullptr);
    EXPECT_EQ(d.GetBackArg()->m_iStateId, c.carried);
    ASSERT_NE(d.GetBackButton(), nullptr);
    EXPECT_EQ(d.GetBackButton()->m_iEventId, int(EUserEventType::CloseDialog));
    // The button points at the dialog's own argument object, not at a copy of it.
    EXPECT_EQ(d.GetBackButton()->m_pEventArg, d.GetBackArg());
    ASSERT_NE(d.GetPlayButton(), nullptr);
    EXPECT_EQ(d.GetPlayButton()->m_iEventId, int(EUserEventType::StartHighestLevel));
  }
}

TEST_F(LevelSelectDialogTest, TheCloudSaveRefreshIsHeardOnceAndNotAfterTheDialogIsGone)
{
  CLevelSelectDialog& d = Open();
  // Building a second time must leave three rows, not six, and the dialog must still hear the
  // event sent below.
  d.Clear();
  ASSERT_TRUE(d.BuildFromLayout());
  ASSERT_EQ(d.GetRows().size(), 3u);
  // Entry 10 is level 11, the first frame of row 2, which was locked when the rows were built. The
  // row learns of the change through the event.
  game->GetCurrentLocationSave()->bestResult[10] = 2;
  dispatcher.Send(int(EUserEventType::ICloudSaveLoaded));
  EXPECT_NE(d.GetRows()[2]->GetFrameState(0), CScrollBarItemLevelSelect::FrameLocked);
  dialog.reset();
  // If the dialog were still registered, this would call into a destroyed object.
  dispatcher.Send(int(EUserEventType::ICloudSaveLoaded));
}

// The title's words come from a dictionary only its layout names: the dialog
// loads it with the title and gives it back with the layout.
TEST_F(LevelSelectDialogTest, TheTitleGetsTheWordsOfItsPhraseAndGivesThemBack)
{
  Ulmara::CResourceDictionary* words = LoadDictionary("LevelSelectWords", {{"LEVELS_TITLE", "Levels"}});
  // Takes back the request made by LoadDictionary, so the count of 1 seen later is the dialog's
  // own.
  words->Unload();
  auto* title = dynamic_cast<Ulmara::Layout::CTextObject*>(Find("Title"));
  ASSERT_NE(title, nullptr);
  // The phrase is put into the shared layout before Open, so the dialog meets the dictionary while
  // loading.
  title->SetTextSource(new Ulmara::Layout::CPhraseText(words, "LEVELS_TITLE"));
  CLevelSelectDialog& d = Open();
  EXPECT_EQ(words->m_iRequestCount, 1);
  ASSERT_TRUE(words->IsLoaded());
  ASSERT_NE(title->GetText(), nullptr);
  EXPECT_STREQ(title->GetText(), "Levels");
  d.ReleaseLayout();
  EXPECT_EQ(words->m_iRequestCount, 0);
}

} // namespace
