/*
 * Checks a level-start pop-up whose parts ride on the slots of a skeleton animation. The fixture
 * writes the skeleton, its settings and the texts; Open adds the layout, loads everything and
 * builds the game, the heads-up display and the dialog. OnShow fills in the texts and disables the
 * display's task button, Update waits out an intro delay, runs the animation and then posts
 * StartLevel, and OnClosed hands the display back. Time passes only through Update, so the tests
 * choose their steps to stop just before or after a stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Progress/ovLevelStartDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tools/Spine/SpineWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using HUDTest::FakeHUDLocation;
using HUDTest::LoggedLines;

// The slots below are given in degrees while drawn angles are in radians, so expected angles are
// multiplied by this.
constexpr float kDegrees = 3.14159265f / 180.0f;

// Where the skeleton holds each slot, in layout units (reference height 960).
struct SStartSlot {
  const char* slot;
  const char* bone;
  float x, y, degrees;
};
// No two slots share a position or an angle, so a part that followed the wrong slot would be
// noticed.
constexpr SStartSlot kStartSlots[] = {
    {"Frame", "frame", 0.2f, 0.1f, 30.0f},    {"COINS", "coins", -0.1f, -0.2f, -20.0f},
    {"LEVEL", "level", 0.0f, 0.4f, 10.0f},    {"YOUR_GOAL", "goal", -0.2f, 0.0f, 5.0f},
    {"POINTS", "points", 0.2f, -0.05f, 0.0f},
};

// Five posed slots and a one-second "animation" that moves none of them.
std::string StartSkeleton()
{
  Tools::SpineSkeletonWriter writer;
  writer.Bone("root").Bone("idle", {.parent = "root"});
  for (const SStartSlot& s : kStartSlots) {
    // A layout unit is half the reference height of 960, so an x of 0.2 becomes 96 in the skeleton
    // and a y of -0.05 becomes -24.
    writer.Bone(s.bone, {.parent = "root", .x = s.x * 480.0f, .y = s.y * 480.0f, .rotation = s.degrees});
    writer.Slot(s.slot, {.bone = s.bone});
  }
  // The idle bone carries no slot and no other bone hangs from it. Its turn from second 0 to
  // second 1 just gives the animation its length.
  writer.Animation("animation")["bones"]["idle"]["rotate"] = {Tools::SpineSkeletonWriter::Key(0, {{"angle", 0}}),
                                                              Tools::SpineSkeletonWriter::Key(1, {{"angle", 90}})};
  return writer.Text();
}

// A null part leaves the object without a role, as the animation needs.
Tools::SLayoutObject StartObject(const char* type, int typeId, const char* name, const char* part, ButtonLayouts::Props more = {})
{
  if (part)
    more.push_back({"UI_LevelStartScreenPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// The offset matches none of the slots, so a text found at its slot must have been moved there by
// the dialog.
Tools::SLayoutObject StartText(const char* name, const char* part, Tools::SLayoutTextSource source = {})
{
  Tools::SLayoutObject object = StartObject("Text", 4, name, part, {{"Offset", "Vector2", "0.5;-0.5"}});
  object.textSource = std::move(source);
  return object;
}

// As with the texts, the offset lies away from the slots. The picture comes from the nested
// StartPart layout, so the group moves as a whole.
Tools::SLayoutObject StartGroup(const char* name, const char* part)
{
  Tools::SLayoutObject object = StartObject("Layout2D", 3, name, part, {{"Offset", "Vector2", "0.6;0.6"}});
  object.record = Tools::AssetRecord("Layout2D:StartPart");
  return object;
}

Tools::SLayoutObject StartSpine()
{
  Tools::SLayoutObject object = StartObject("SpineAnim", 9, "Anim", nullptr);
  object.record = Tools::SpineAnimRecord("SpineAnim:StartAnim", "", "");
  return object;
}

Tools::SLayoutObject LooseSprite(const char* name, const char* offset)
{
  return ButtonLayouts::Sprite(name, "0.1;0.1", offset, {});
}

// Every role, an untagged sprite right after the animation and one at the end.
std::vector<Tools::SLayoutObject> StartLayout()
{
  // The title is the one text here with a phrase; the goal and the target start without words.
  Tools::SLayoutTextSource title;
  title.type = "Phrase";
  title.dictionary = "Dictionary:StartTexts";
  title.phraseId = "START_TITLE";
  // The animation has to stay first: the test that goes without one removes the first object of
  // this list.
  return {StartSpine(),
          LooseSprite("AfterSpine", "-0.7;0.3"),
          StartGroup("Frame", "Frame"),
          StartGroup("Coins", "Coins"),
          StartText("Title", "Level_Name", title),
          StartText("Goal", "Your_Goal"),
          StartText("Target", "Level_Target"),
          LooseSprite("Extra", "0.7;-0.3")};
}

class StartLocation : public FakeHUDLocation {
public:
  using FakeHUDLocation::FakeHUDLocation;
  // The two level numbers differ, so the title shows which of them was read.
  int GetLevelNr() const override { return 7; }
  int GetChallengeLevelNr() const override { return 3; }
};

class StartChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

class StartTasks : public FakePart<NullTasksManager> {
public:
  using FakePart::FakePart;
  void UpdateHudTaskCount() override { Note("UpdateHudTaskCount"); }
};

class StartSounds : public FakeSoundLoader {
public:
  using FakeSoundLoader::FakeSoundLoader;
  // Gives holding and releasing a log line each, so a release can be counted on its own.
  void SetGameSoundsHeld(bool held) override { Note(held ? "Hold" : "Release"); }
};

// A level-start layout and skeleton written by the writers and loaded by
// the real loaders, over a real heads-up display, with fakes for the level,
// the challenge, the tasks and the sounds.
class LevelStartDialogTest : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    // The phrase has more placeholders than there are numbers to fill in, which shows what becomes
    // of the rest.
    LoadDictionary("StartTexts", {{"START_TITLE", "Level %d %s %x %d"}});
    std::ofstream(TestDir() + "/StartAnim.json") << StartSkeleton();
    // The reference height has to agree with the factor of 480 in StartSkeleton. The slots carry
    // no pictures, so no atlas is used.
    std::ofstream(TestDir() + "/StartAnim.xml")
        << "<S><UseAtlas>False</UseAtlas><ReferenceWidth>1600</ReferenceWidth>"
           "<ReferenceHeight>960</ReferenceHeight></S>";
    Tools::SLayoutFile part;
    part.xmlObjects = {LooseSprite("Face", "0;0")};
    std::ofstream(TestDir() + "/StartPart.2dl") << Tools::MakeLayoutDescriptor(part);
  }
  void TearDown() override
  {
    // The dialog was built from the resources unloaded below, so it goes first.
    dialog.reset();
    for (const char* name : {"LevelStart", "Layout2D:StartPart", "SpineAnim:StartAnim"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
    HUDFixture::TearDown();
  }

  // Writes and loads the layout, builds the display and the dialog from it.
  CLevelStartDialog& Open(const std::vector<Tools::SLayoutObject>& objects = StartLayout())
  {
    // The main layout is written here rather than in SetUp so that a test can pass its own list of
    // objects.
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/LevelStart.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/Start.res") << "<R><SpineAnim Name='SpineAnim:StartAnim' FileName='StartAnim'/>"
                                               "<Layout2D Name='Layout2D:StartPart' FileName='StartPart'/>"
                                               "<Layout2D Name='LevelStart' FileName='LevelStart'/></R>";
    Manager()->AddResourceList("Start.res", nullptr);
    // The animation and the nested part come before the layout that refers to them.
    for (const char* name : {"SpineAnim:StartAnim", "Layout2D:StartPart", "LevelStart"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    // Plain pointers to some of the fakes are kept, so a test can switch the challenge on after
    // the game has been built.
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      parts.locationData = [this](CGameData&) -> ILocationData* { return location = new StartLocation(log, "Location"); };
      parts.challenges = [this](CGameData&) -> IChallengeManager* {
        return challenges = new StartChallenges(log, "Challenges");
      };
      parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new StartTasks(log, "Tasks"); };
      parts.soundLoader = [this](CGameData&) -> ISoundLoader* { return sounds = new StartSounds(log, "SoundLoader"); };
    });
    // Three different targets, so a text of 120 can only be the low one.
    Level().TargetLow = 120;
    Level().TargetMedium = 250;
    Level().TargetHigh = 400;
    dialog = std::make_unique<CLevelStartDialog>(game.get());
    EXPECT_TRUE(dialog->BuildFromLayout());
    return *dialog;
  }
  IObject* StartObjectNamed(const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("LevelStart"));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  std::string TextOf(const char* name) const
  {
    const char* text = static_cast<Ulmara::Layout::CTextObject*>(StartObjectNamed(name))->GetText();
    // A text without words gives a null pointer, which std::string must not be built from.
    return text ? text : "";
  }
  // Positions of the sprite elements of the render list's own sprite arrays.
  std::vector<Vector2> LooseSpritePlaces()
  {
    std::vector<Vector2> places;
    // Looks at the direct children of the render list, so the sprites inside the Frame and Coins
    // groups are not counted. With the usual layout two remain: AfterSpine and Extra.
    for (auto* node = dialog->GetRenderList().m_children.head; node; node = node->next)
      if (auto* sprites = dynamic_cast<CSpriteDataArray*>(node->payload))
        for (int i = 0; i < sprites->m_iCount; ++i)
          places.push_back(sprites->GetElement(i)->position);
    return places;
  }
  // Shows the dialog and lets the intro delay pass.
  void ShowAndWait()
  {
    dialog->OnShow();
    // One step of 0.7 seconds covers the delay, so the updates that follow count towards the
    // animation.
    dialog->Update(0.7f);
  }

  std::unique_ptr<CLevelStartDialog> dialog;
  StartChallenges* challenges = nullptr;
};

TEST_F(LevelStartDialogTest, NothingStartsDuringTheIntroDelayThenThePartsFollowTheirSlots)
{
  CLevelStartDialog& start = Open();
  // Taken before the dialog is shown, to compare with the places after the start.
  const std::vector<Vector2> loose = LooseSpritePlaces();
  ASSERT_EQ(loose.size(), 2u);
  start.OnShow();
  start.Update(0.3f);
  start.Update(0.3f);
  EXPECT_FALSE(start.HasStarted());
  EXPECT_FLOAT_EQ(start.GetFrameGroup()->m_transform.x, 0.0f) << "not placed before the delay has passed";
  // This brings the total to 0.7 seconds with still no start; the next update starts the animation
  // and places the parts.
  start.Update(0.1f);
  EXPECT_FALSE(start.HasStarted());
  start.Update(0.1f);
  ASSERT_TRUE(start.HasStarted());

  const struct {
    CRenderDataArray* group;
    const SStartSlot& slot;
  } groups[] = {{start.GetFrameGroup(), kStartSlots[0]}, {start.GetCoinGroup(), kStartSlots[1]}};
  for (const auto& c : groups) {
    ASSERT_NE(c.group, nullptr) << c.slot.slot;
    EXPECT_NEAR(c.group->m_transform.x, c.slot.x, 1e-4f) << c.slot.slot;
    EXPECT_NEAR(c.group->m_transform.y, c.slot.y, 1e-4f) << c.slot.slot;
    // The sign turns over between skeleton and layout: the frame's 30 degrees become about -0.524
    // radians.
    EXPECT_NEAR(c.group->m_transform.angle, -c.slot.degrees * kDegrees, 1e-4f) << c.slot.slot;
  }
  const struct {
    STextElement* element;
    const char* object;
    const SStartSlot& slot;
  } texts[] = {{start.GetTitleElement(), "Title", kStartSlots[2]},
               {start.GetGoalCaptionElement(), "Goal", kStartSlots[3]},
               {start.GetCoinGoalElement(), "Target", kStartSlots[4]}};
  for (const auto& c : texts) {
    ASSERT_NE(c.element, nullptr) << c.object;
    // A text's new position is read from its layout object, but its angle from the element that is
    // drawn.
    const Vector2 offset = StartObjectNamed(c.object)->GetOffset();
    EXPECT_NEAR(offset.x, c.slot.x, 1e-4f) << c.object;
    EXPECT_NEAR(offset.y, c.slot.y, 1e-4f) << c.object;
    EXPECT_NEAR(c.element->angle, -c.slot.degrees * kDegrees, 1e-4f) << c.object;
  }
  const std::vector<Vector2> after = LooseSpritePlaces();
  ASSERT_EQ(after.size(), loose.size());
  // Sprites without a role keep their places, even the one that directly follows the animation in
  // the layout.
  for (size_t i = 0; i < loose.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i].x, loose[i].x) << i;
    EXPECT_FLOAT_EQ(after[i].y, loose[i].y) << i;
  }
}

TEST_F(LevelStartDialogTest, TheTitleTakesTheCurrentLevelNumberAndTheGoalTheLowTarget)
{
  CLevelStartDialog& start = Open();
  // Drops what was logged while opening, so the sounds counted at the end come from the two shows.
  log.lines.clear();
  const struct {
    bool challenge;
    // The first %d takes the number, and the later placeholders stay in the text as they are,
    // including the second %d.
    const char* title;
  } cases[] = {{false, "Level 7 %s %x %d"}, {true, "Level 3 %s %x %d"}};
  for (const auto& c : cases) {
    challenges->active = c.challenge;
    start.OnShow();
    EXPECT_EQ(TextOf("Title"), c.title) << c.challenge;
    EXPECT_EQ(TextOf("Target"), "120") << c.challenge;
  }
  // One sound for each show, the same with and without a challenge.
  EXPECT_EQ(Lines("SoundLoader.Play "), (std::vector<std::string>{"SoundLoader.Play 21", "SoundLoader.Play 21"}));
}

TEST_F(LevelStartDialogTest, TheEndOfTheAnimationStartsTheLevelAtEveryUpdateAndAgainAfterAReplay)
{
  CLevelStartDialog& start = Open();
  // The second round uses the same dialog, so OnShow has to restart both the delay and the
  // animation. Without that, the update by 0.5 would already find the animation finished and post
  // the event.
  for (int round = 0; round < 2; ++round) {
    events.ids.clear();
    log.lines.clear();
    game->m_bPausePending = true;
    ShowAndWait();
    start.Update(0.5f);
    EXPECT_EQ(events.Count(int(EUserEventType::StartLevel)), 0) << round;
    EXPECT_TRUE(game->m_bPausePending) << round;
    // Together with the 0.5 before, this makes 1.1 seconds, just past the animation's one second.
    start.Update(0.6f);
    ASSERT_EQ(events.Count(int(EUserEventType::StartLevel)), 1) << round;
    EXPECT_EQ(events.values.back(), -1) << "posted without an argument";
    // The pending pause is dropped together with the start of the level, not earlier: the check
    // after 0.5 seconds still finds it set.
    EXPECT_FALSE(game->m_bPausePending) << round;
    // Counted before the extra update below, so it covers the first StartLevel alone.
    EXPECT_EQ(Lines("SoundLoader.Release").size(), 1u) << round;
    // Nothing closes the dialog in this test, so the finished animation posts the event once more.
    start.Update(0.1f);
    EXPECT_EQ(events.Count(int(EUserEventType::StartLevel)), 2) << "until the level closes the dialog";
  }
}

TEST_F(LevelStartDialogTest, WithoutAnAnimationTheLevelStillStartsOnceTheDelayHasPassed)
{
  std::vector<Tools::SLayoutObject> objects = StartLayout();
  // Removes the animation, the first object of StartLayout.
  objects.erase(objects.begin());
  CLevelStartDialog& start = Open(objects);
  // This is the program's own log, not the one the fakes write to. It is emptied after Open, so
  // the count below covers showing and updating.
  LoggedLines().clear();
  start.OnShow();
  start.Update(0.6f);
  EXPECT_EQ(events.Count(int(EUserEventType::StartLevel)), 0);
  start.Update(0.1f);
  start.Update(0.1f);
  start.Update(0.1f);
  // Four updates, 0.9 seconds in all, bring exactly one event.
  EXPECT_EQ(events.Count(int(EUserEventType::StartLevel)), 1);
  EXPECT_FALSE(start.HasStarted()) << "nothing to carry the parts, so nothing is drawn";
  // Counts the lines that mention LevelStart, so other messages in the log do not matter.
  const auto told = std::count_if(LoggedLines().begin(), LoggedLines().end(),
                                  [](const std::string& line) { return line.find("LevelStart") != std::string::npos; });
  EXPECT_EQ(told, 1) << "one log line, not one per update";
}

TEST_F(LevelStartDialogTest, ClosingGivesTheDisplayBackItsTaskButtonOrDisablesItOnAMap)
{
  CLevelStartDialog& start = Open();
  const struct {
    int screen;
    EButtonState task;
    bool recounted;
  } cases[] = {{GameScreen, Available, true}, {RestaurantSelection, Disabled, false}};
  for (const auto& c : cases) {
    game->m_iCurrentAppStateKind = c.screen;
    // Both cases begin with the display in game mode and three tasks, so the badge has something
    // to lose on the map.
    hud->SetScreenMode(GameScreen, false);
    hud->SetTaskCount(3);
    start.OnShow();
    EXPECT_EQ(hud->GetButton(ButtonTasks)->m_state, Disabled) << "hidden while the pop-up shows";
    // Emptied between showing and closing, so a recount found below was made by OnClosed.
    log.lines.clear();
    start.OnClosed();
    EXPECT_EQ(hud->GetButton(ButtonTasks)->m_state, c.task) << c.screen;
    EXPECT_EQ(Lines("Tasks.UpdateHudTaskCount").empty(), !c.recounted) << c.screen;
    if (!c.recounted) {
      // On a map the badge has to go along with the button, or a count would remain on a disabled
      // button.
      EXPECT_EQ(hud->GetBadgeMask() & CHUD::kBadgeBits, 0u) << c.screen;
    }
  }
  // The loop ended on a map, so the game screen is set again before checking that closing also
  // leaves the menu button usable.
  game->m_iCurrentAppStateKind = GameScreen;
  start.OnShow();
  start.OnClosed();
  EXPECT_EQ(hud->GetButton(ButtonMenu)->m_state, Available);
}

} // namespace
