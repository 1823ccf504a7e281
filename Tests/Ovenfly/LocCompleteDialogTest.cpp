/*
 * Drives the restaurant-completed dialog through its life by hand and checks three things: the
 * verdict drawn from the best results, which restaurant pictures are requested and shown, and
 * where the close button leads. The fixture writes a small layout, sets restaurant 22 as current
 * in the game screen state and wires in a level-up dialog. Tests then change the save block,
 * pending level-ups or application state before OpenLocComplete(), since the dialog works out its
 * content while opening, and end with CloseLocComplete(), which gives the resources back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Dialogs/Progress/ovLocCompleteDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;

// Finds the level-up dialog the close button leads to.
class LocCompleteTestDialogs : public ResultDialogs {
public:
  using ResultDialogs::ResultDialogs;
  // Kind 11 answers with the pointer below, which is null until the fixture's SetUp fills it in;
  // other kinds go to the base class.
  IGamePart* FindDialog(int kind) override { return kind == 11 ? levelUp : ResultDialogs::FindDialog(kind); }
  IGamePart* levelUp = nullptr;
};

// Builds one child of the layout. A null part leaves the screen part property out, giving an
// object the dialog has no role for, such as the backdrop.
Tools::SLayoutObject LocCompletePart(const char* type, int typeId, const char* name, const char* part,
                                     Props more = {})
{
  if (part)
    more.push_back({"UI_LocationCompletedScreenPart", "string", part});
  more.push_back({"Size", "Vector2", "0.2;0.1"});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// A restaurant picture as an effect. Place -1 means no PlaceNR property at all, so the picture
// belongs to no particular restaurant.
Tools::SLayoutObject LocCompletePicture(const char* name, const char* asset, int place)
{
  Props more;
  if (place != -1)
    more.push_back({"PlaceNR", "int", std::to_string(place)});
  Tools::SLayoutObject object = LocCompletePart("Effect", 6, name, "Restaurant", std::move(more));
  object.record = Tools::EffectRecord(asset, "Spark");
  return object;
}

// Besides the working close button, the layout has a plain sprite with the same Button_Close part
// and a backdrop with no part. Both must stay visible whatever the verdict.
std::vector<Tools::SLayoutObject> LocCompleteLayout()
{
  Tools::SLayoutObject close =
      LocCompletePart("Layout2D", 3, "Close", "Button_Close", {{"Offset", "Vector2", "0;-0.5"}});
  close.record = Tools::AssetRecord("Layout2D:HUDButton");
  return {
      close,
      LocCompletePart("Sprite2D", 1, "Great", "Completed_Exelent"),
      LocCompletePart("Sprite2D", 1, "Weak", "Completed_Poor"),
      LocCompletePart("Sprite2D", 1, "Backdrop", nullptr),
      LocCompletePart("Sprite2D", 1, "FlatClose", "Button_Close"),
      LocCompletePicture("Picture22", "Effect:LocCompletePicture22", 22),
      LocCompletePicture("Picture30", "Effect:LocCompletePicture30", 30),
      LocCompletePicture("PictureAny", "Effect:LocCompletePictureAny", -1),
  };
}

class LocCompleteDialogTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    std::vector<std::pair<std::string, std::string>> pictures;
    // The three effects share one file but have separate resource names, so their request counts
    // can be told apart.
    for (const char* name :
         {"Effect:LocCompletePicture22", "Effect:LocCompletePicture30", "Effect:LocCompletePictureAny"})
      pictures.push_back({name, std::string("<Effect Name='") + name + "' FileName='Spark'/>"});
    Prepare({{"LocationCompleted", LocCompleteLayout()}}, pictures, [this](SGameParts& parts) {
      // The game asks for its dialog manager while it is being prepared, so the test's own one is
      // supplied here and kept under both the base and the derived pointer types.
      parts.dialogs = [this](CGameData&) -> IDialogManager* {
        locDialogs = new LocCompleteTestDialogs(log, "Dialogs");
        dialogs = helpDialogs = locDialogs;
        return locDialogs;
      };
    });
    m_shownLayout = "LocationCompleted";
    // Matches the PlaceNR of Picture22, making it the picture of the current restaurant.
    game->m_iCurrentLocation = 22;
    // Pictures are requested only in this state; a test below changes it to show that.
    game->m_iCurrentAppStateKind = GameScreen;
    dialog = std::make_unique<CLocCompleteDialog>(game.get());
    levelUp = std::make_unique<CLevelUpDialog>(game.get());
    // The level-up dialog needs the game, and the game is built together with the manager, so the
    // link can be made only now.
    locDialogs->levelUp = levelUp.get();
  }
  void TearDown() override
  {
    dialog.reset();
    levelUp.reset();
    ResultScreenFixture::TearDown();
  }
  // Brings the dialog up in the order it needs: both load passes, then the nodes from the layout,
  // then the open flag and OnShow().
  void OpenLocComplete()
  {
    dialog->Load(1);
    dialog->Load(2);
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    dialog->OnShow();
  }
  // Undoes the opening so that the same dialog can be opened again within a test; after it the
  // request counts are back where they were.
  void CloseLocComplete()
  {
    dialog->OnClosed();
    dialog->Clear();
    dialog->ReleaseLayout();
  }
  bool Shown(const char* name) { return ObjectIn("LocationCompleted", name)->IsVisible(); }
  int Requests(const char* resource) { return Manager()->FindResource(resource)->m_iRequestCount; }

  std::unique_ptr<CLocCompleteDialog> dialog;
  std::unique_ptr<CLevelUpDialog> levelUp;
  LocCompleteTestDialogs* locDialogs = nullptr;
};

TEST_F(LocCompleteDialogTest, EveryCountedLevelAtThreeStarsIsExcellentAndMarksTheRestaurantPerfected)
{
  // The count comes from the block, or from the restaurant when the block has -1. With {3, 3, 1} a
  // count of 2 ignores the last level and is excellent, while a count of 3 includes it and is
  // poor. A count of 0 is poor even though no level falls short.
  const struct {
    const char* what;
    int blockCount, restaurantCount;
    std::vector<int> results;
    int verdict;
    bool perfected;
  } cases[] = {
      {"all three stars", 3, 30, {3, 3, 3}, CLocCompleteDialog::Excellent, true},
      {"one result of two", 3, 30, {3, 2, 3}, CLocCompleteDialog::Poor, false},
      {"a level past the count does not count", 2, 30, {3, 3, 1}, CLocCompleteDialog::Excellent, true},
      {"the block's count unknown: the restaurant's", -1, 2, {3, 3, 1}, CLocCompleteDialog::Excellent, true},
      {"the restaurant's count with a poor level", -1, 3, {3, 3, 1}, CLocCompleteDialog::Poor, false},
      {"no count at all", -1, 0, {3, 3, 3}, CLocCompleteDialog::Poor, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Block().mapLevelCount = c.blockCount;
    result->levelCount = c.restaurantCount;
    for (size_t i = 0; i < c.results.size(); ++i)
      Block().bestResult[i] = c.results[i];
    // The mark and the dirty state would carry over from an excellent case, so both are cleared
    // before each opening.
    Block().flag1342b1 = 0;
    game->ClearSaveDirty();
    // Empties the sound log, so the check below sees only what this opening played. Both verdicts
    // play the same sound.
    Sounds();
    OpenLocComplete();
    EXPECT_EQ(dialog->GetVerdict(), c.verdict);
    EXPECT_EQ(Block().flag1342b1, c.perfected ? 1 : 0);
    EXPECT_EQ(game->IsSaveDirty(), c.perfected);
    EXPECT_EQ(Shown("Great"), c.verdict == CLocCompleteDialog::Excellent);
    EXPECT_EQ(Shown("Weak"), c.verdict == CLocCompleteDialog::Poor);
    EXPECT_TRUE(Shown("Backdrop"));
    EXPECT_TRUE(Shown("FlatClose"));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SoundLoader.Play 63"});
    CloseLocComplete();
  }
}

TEST_F(LocCompleteDialogTest, OnlyTheCurrentRestaurantsPictureIsLoadedAndDrawn)
{
  // Counts are taken before opening and compared as differences, so requests already held do not
  // matter.
  const int own = Requests("Effect:LocCompletePicture22"), other = Requests("Effect:LocCompletePicture30"),
            any = Requests("Effect:LocCompletePictureAny");
  OpenLocComplete();
  EXPECT_EQ(Requests("Effect:LocCompletePicture22"), own + 1);
  EXPECT_EQ(Requests("Effect:LocCompletePicture30"), other);
  // A picture without a place cannot be ruled out as another restaurant's when loading, yet it
  // does not match 22 when shown.
  EXPECT_EQ(Requests("Effect:LocCompletePictureAny"), any + 1) << "loaded, though never drawn";
  EXPECT_TRUE(Shown("Picture22"));
  EXPECT_FALSE(Shown("Picture30"));
  EXPECT_FALSE(Shown("PictureAny"));
  // What was requested in the level is given back even after the screen changed.
  game->m_iCurrentAppStateKind = RestaurantSelection;
  CloseLocComplete();
  EXPECT_EQ(Requests("Effect:LocCompletePicture22"), own);
  EXPECT_EQ(Requests("Effect:LocCompletePictureAny"), any);

  // Outside the level it requests nothing.
  OpenLocComplete();
  // The state is still RestaurantSelection here. The count must also stay the same after closing:
  // giving back something that was not requested would take it below the start.
  EXPECT_EQ(Requests("Effect:LocCompletePicture22"), own);
  CloseLocComplete();
  EXPECT_EQ(Requests("Effect:LocCompletePicture22"), own);
}

TEST_F(LocCompleteDialogTest, TheButtonOpensPendingLevelUpsWhoseOkThenLeadsToTheMap)
{
  // One waiting level-up is enough to turn the close button from a change of screen into a dialog
  // request.
  game->GetPendingLevelUps() = {4};
  OpenLocComplete();
  CButtonNode* button = dialog->GetCloseButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->m_iEventId, int(EUserEventType::ShowDialog));
  EXPECT_EQ(dialog->GetCloseArg()->m_iDialogId, EDialogID::LevelUpXp);
  EXPECT_FALSE(dialog->GetCloseArg()->m_bFlag);
  // The level-up dialog is told where it was opened from already when this dialog opens, before
  // the button is pressed.
  EXPECT_EQ(levelUp->GetOpenedFrom(), EDialogID::LocationCompleted);
  // Drops events from the opening, so the count below covers the press alone.
  events.ids.clear();
  events.values.clear();
  // Press and release share the button's centre, so the pair counts as a click on it.
  const Vector2 at = button->GetCenter();
  ASSERT_TRUE(dialog->OnPointerDown(at));
  EXPECT_TRUE(dialog->OnPointerUp(at));
  ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  EXPECT_EQ(events.values.back(), EDialogID::LevelUpXp);
  CloseLocComplete();

  game->GetPendingLevelUps().clear();
  // The map registered as the application's seventh state: the screen
  // events name it by its kind, which differs.
  SAppStateEntry registered;
  registered.stateId = 6;
  registered.kind = RestaurantSelection;
  game->GetAppStateEntries().push_back(registered);
  // Opened again because the button's event is chosen on opening; with the list now empty it asks
  // for the map.
  OpenLocComplete();
  EXPECT_EQ(dialog->GetCloseButton()->m_iEventId, int(EUserEventType::ShowAppState));
  // The argument carries the kind, not the registered stateId of 6.
  EXPECT_EQ(dialog->GetCloseArg()->m_iStateId, RestaurantSelection);
  CloseLocComplete();
}

} // namespace
