/*
 * Drives the notification manager through dispatched events and frame updates, first as a bare
 * queue and then as a pop-up drawn from a small layout written at test time. A posted notification
 * waits in the queue until an update starts it, then goes from Idle through SlidingIn, Shown and
 * SlidingOut back to Idle. The tests follow that path by state, height and pixels read back from a
 * headless screen. The pop-up fixture has the layout loaded before the game's initialisation
 * builds the manager from it, and takes both down in the reverse order. Two further fixtures
 * change one condition each: nobody else holding the layout, and the real heads-up display in
 * charge.
 */
#include <algorithm>
#include <cmath>
#include <fstream>

#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovNotificationManager.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/ByteOut.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

using namespace Ovenfly;

namespace {

// Makes its text from the value it is asked about, so a test can tell which notification was given
// a new text: value 7 gives "text 7".
class RetextingListener : public CNotificationArgListener {
public:
  Ulmara::CString GetNotificationText(int value) override { return Ulmara::CString::Format("text %d", value); }
  void OnNotificationAction(int value) override { taps.push_back(value); }
  std::vector<int> taps;
};

// Exercises the manager without a layout, so nothing can be shown and the queue's own rules stand
// alone.
class NotificationQueueTest : public GameDataTest {
protected:
  // The null notifications part makes the game data use its real manager, on which the unchecked
  // cast rests.
  CNotificationManager& Ready()
  {
    SGameParts parts = AllParts();
    parts.notifications = nullptr;
    return *static_cast<CNotificationManager*>(Make(true, std::move(parts)).GetNotificationManager());
  }
  // The argument lives on this stack frame, so it is valid just for the time of the Send. The
  // tests read the queue straight after, which relies on the event being handled before Send
  // returns.
  void Post(int kind, const char* text, CNotificationArgListener* listener = nullptr, int value = 1)
  {
    CNotificationArg arg;
    arg.m_iNotificationKind = kind;
    arg.m_text = text;
    arg.m_iShowTime = 3;
    arg.m_iValue = value;
    arg.m_pListener = listener;
    dispatcher.Send(int(EUserEventType::ShowNotification), &arg);
  }
  std::vector<std::string> Texts(const CNotificationManager& manager) const
  {
    std::vector<std::string> texts;
    for (const SNotification& n : manager.GetQueue())
      texts.emplace_back(n.text.c_str());
    return texts;
  }
};

// The repeat differs in kind and doesn't directly follow its twin, so the text alone decides,
// compared with the whole queue and not just its last entry.
TEST_F(NotificationQueueTest, ATextAlreadyQueuedIsDropped)
{
  CNotificationManager& manager = Ready();
  Post(0, "first");
  Post(1, "second");
  Post(3, "first");
  EXPECT_EQ(Texts(manager), (std::vector<std::string>{"first", "second"}));
}

TEST_F(NotificationQueueTest, NothingShowsBeforeTheLayoutIsBuilt)
{
  CNotificationManager& manager = Ready();
  RetextingListener listener;
  Post(0, "queued", &listener);
  // An update would normally start the first queued notification; with nothing built the state
  // stays Idle. The point tried below is at 0.62, the height at which a shown pop-up rests.
  manager.Update(0.1f);
  EXPECT_EQ(manager.GetState(), CNotificationManager::Idle);
  EXPECT_FALSE(manager.HitTest({0.0f, 0.62f}));
  EXPECT_TRUE(listener.taps.empty());
}

// Kind 1 marks an offer. Offers go from both ends of the queue while the achievement between them
// stays, so the removal is not limited to the front.
TEST_F(NotificationQueueTest, OffersGoWhenRefreshed)
{
  CNotificationManager& manager = Ready();
  Post(1, "offer one");
  Post(0, "achievement");
  Post(1, "offer two");
  manager.RemoveOfferNotifications();
  EXPECT_EQ(Texts(manager), (std::vector<std::string>{"achievement"}));
  EXPECT_EQ(manager.GetY(), manager.GetHiddenY());
}

// Both entries have a listener, yet just the front one is asked for a new text; the one behind
// keeps the text it was posted with.
TEST_F(NotificationQueueTest, ALanguageChangeRetextsTheFirstThroughItsListener)
{
  CNotificationManager& manager = Ready();
  RetextingListener listener;
  Post(0, "old", &listener, 7);
  Post(0, "behind", &listener, 8);
  dispatcher.Send(int(EUserEventType::LanguageChanged));
  EXPECT_EQ(Texts(manager), (std::vector<std::string>{"text 7", "behind"}));
}

TEST_F(NotificationQueueTest, AScreenLoadClearsTheQueue)
{
  CNotificationManager& manager = Ready();
  Post(3, "gone");
  manager.Clear();
  EXPECT_TRUE(manager.GetQueue().empty());
}


// A drawn part of the pop-up's frame with its role, in a plain texture.
Tools::SLayoutObject PopUpPart(const char* name, const char* role, const char* size, const char* offset,
                          const char* texture)
{
  // The role goes into the TutorialBox property, by which the part is told apart from its
  // neighbours. The image source is set afterwards to draw a named texture, so a pixel's colour
  // tells which row it belongs to.
  Tools::SLayoutObject part = ButtonLayouts::Sprite(name, size, offset, {{"TutorialBox", "string", role}});
  part.imageSource = Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", texture}}, {}};
  return part;
}

// A 2 x 2 bitmap of one colour.
void WritePopUpBmp(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
  Tools::SImage image(2, 2);
  for (int i = 0; i < 4; ++i) {
    // Four bytes a pixel. The alpha set here is not kept by the 24 bit file.
    uint8_t* pixel = image.rgba.data() + 4 * i;
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = 255;
  }
  std::string error;
  EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeBmp(image, 24), error)) << error;
}

// The pop-up as a "Notification" layout: its frame of three middle parts
// (green) and three bottom parts (blue) 0.05 high around the text (in the
// box font), a loot-box icon, and the tap frame, 1.0 x 0.3 centred 0.1 below
// the origin.
std::vector<Tools::SLayoutObject> PopUpLayout()
{
  // The text's box is wider than the frame's middle part, 1.2 against 1, and its top lies 0.05
  // above the origin.
  Tools::SLayoutObject text = ButtonLayouts::Child("Text", 4, "Text",
                                                   {{"TutorialBox", "string", "TutorialText"},
                                                    {"Offset", "Vector2", "0;-0.05"},
                                                    {"Size", "Vector2", "1.2;0.2"},
                                                    {"Asset", "Asset", "Font:Box"},
                                                    {"FontSize", "float", "32"}});
  text.textSource = Tools::SLayoutTextSource{};
  // The tap frame reaches from 0.05 above the origin to 0.25 below it and 0.5 to either side. The
  // points the tests press are chosen from these numbers.
  return {
      ButtonLayouts::Child("Dummy", 0, "Frame",
                           {{"Notification", "string", "Frame"},
                            {"Offset", "Vector2", "0;-0.1"},
                            {"Size", "Vector2", "1;0.3"}}),
      PopUpPart("Left", "LeftSide", "0.05;0.1", "-0.55;0", "Texture:Fill"),
      PopUpPart("Fill", "CenterFill", "1;0.1", "0;0", "Texture:Fill"),
      PopUpPart("Right", "RightSide", "0.05;0.1", "0.55;0", "Texture:Fill"),
      PopUpPart("BottomLeft", "BottomLeftCorner", "0.05;0.05", "-0.55;-0.1", "Texture:Edge"),
      PopUpPart("Bottom", "BottomSide", "1;0.05", "0;-0.1", "Texture:Edge"),
      PopUpPart("BottomRight", "BottomRightCorner", "0.05;0.05", "0.55;-0.1", "Texture:Edge"),
      ButtonLayouts::Sprite("Gift", "0.1;0.1", "0.5;0", {{"Notification", "string", "LOOTBOX_NOTIFICATION"}}),
      text,
  };
}

// Taps on the pop-up, by value.
class PopUpTapListener : public CNotificationArgListener {
public:
  Ulmara::CString GetNotificationText(int value) override { return Ulmara::CString::Format("text %d", value); }
  void OnNotificationAction(int value) override { taps.push_back(value); }
  std::vector<int> taps;
};

// The real manager built by the game data's initialisation from the layout
// the layout writer wrote, loaded and held as the restaurant map holds it.
class NotificationPopUp : public GameDataTest {
protected:
  // Sets up in order of need: screen and device, files, loaders, resource list, loaded layout,
  // then the game whose Init builds the pop-up. Each ASSERT stops at the first step that failed.
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The font's sheet becomes a texture: the engine's device is needed.
    screen.Start(TestDir(), *Manager(), kScreenWidth, kScreenHeight);
    WriteFont(TestDir(), "Box.fnt", AsciiBoxFont());
    WritePopUpBmp(TestDir() + "/Fill.bmp", 0, 255, 0);
    WritePopUpBmp(TestDir() + "/Edge.bmp", 0, 0, 255);
    Manager()->AddLoader(new Ulmara::CResourceTexture::CLoader(Zarn::VideoMemory::AllocateTextureGroup()));
    Tools::SLayoutFile file;
    // Ties the names the parts use to the files written above, so loading the layout brings in its
    // font and textures too.
    file.resourcesXml = "<Resources><Font Name='Font:Box' FileName='Box'/>"
                        "<Texture Name='Texture:Fill' FileName='Fill' Format='Bmp'/>"
                        "<Texture Name='Texture:Edge' FileName='Edge' Format='Bmp'/></Resources>\n";
    file.xmlObjects = PopUpLayout();
    std::ofstream(TestDir() + "/Notification.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/Notification.res") << "<R><Layout2D Name='Notification' FileName='Notification'/></R>";
    Manager()->AddLoader(new Ulmara::CResourceFont::Loader(5));
    Manager()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    Manager()->AddResourceList("Notification.res", nullptr);
    layout = Manager()->FindResource("Notification");
    ASSERT_NE(layout, nullptr);
    // Stands for the screen's hold on the layout; TearDown gives it back with a matching release.
    RequestResource(layout, true);
    LoadRequestedResourcesNow();
    ASSERT_TRUE(layout->IsLoaded());
    // Loaded through the layout, not by a request of its own; the text's height, on which the
    // frame depends, comes from it.
    Ulmara::CResourceBase* font = Manager()->FindResource("Font:Box");
    ASSERT_TRUE(font && font->IsLoaded());
    SGameParts parts = AllParts();
    parts.notifications = nullptr;
    // Comes after the shared parts are filled in and before they are moved into the game, so a
    // derived fixture has the last word.
    AdjustParts(parts);
    Make(true, std::move(parts));
    game->Init();
    popUp = dynamic_cast<CNotificationManager*>(game->GetNotificationManager());
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->IsBuilt());
  }
  void TearDown() override
  {
    // The game may be missing when SetUp stopped early. Managers and game go before the layout,
    // because the pop-up was built from it.
    if (game)
      game->ReleaseManagers();
    game.reset();
    // Null when SetUp never found the layout or a derived fixture has already released it, so the
    // hold is not given back twice.
    if (layout) {
      ReleaseResource(layout, true);
      UnloadUnusedAndLoadRequestedNow();
    }
    screen.EndFrame();
    GameDataTest::TearDown();
    HeadlessGameScreen::Reset();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  // A fixture's own parts in place of the shared ones.
  virtual void AdjustParts(SGameParts& /*parts*/) {}

  void Post(int kind, const char* text, int showTime, CNotificationArgListener* listener = nullptr, int value = 1)
  {
    CNotificationArg arg;
    arg.m_iNotificationKind = kind;
    arg.m_text = text;
    arg.m_iShowTime = showTime;
    arg.m_iValue = value;
    arg.m_pListener = listener;
    dispatcher.Send(int(EUserEventType::ShowNotification), &arg);
  }
  // Frames of dt until the state is reached; false when it never is.
  bool RunUntil(CNotificationManager::EState state, float dt = 0.1f)
  {
    // Looks at the state before each update, so a state already reached costs no frame. The limit
    // of 1000 frames ends a run that would otherwise go on for ever.
    for (int frame = 0; frame < 1000 && popUp->GetState() != state; ++frame)
      popUp->Update(dt);
    return popUp->GetState() == state;
  }
  // A point of the tap frame where the pop-up is now.
  Ulmara::Vector2 OnFrame() const { return {0.3f, popUp->GetY() - 0.2f}; }

  // The pop-up drawn alone on a cleared screen.
  void Draw()
  {
    Zarn::Render::ClearRenderTarget();
    popUp->Render();
  }
  // The colour drawn at a point in layout units (the screen is 2 high).
  static uint32_t At(float x, float y)
  {
    // With a height of 200 a unit is 100 pixels, the origin is the screen's centre and y is turned
    // over: (0.3, 0.5) is read at pixel (230, 50). The mask drops the alpha byte.
    const float unit = kScreenHeight / 2.0f;
    return HeadlessGameScreen::Pixel(int(kScreenWidth / 2.0f + unit * x), int(kScreenHeight / 2.0f - unit * y)) &
           0xFFFFFF;
  }
  static constexpr int kScreenWidth = 400, kScreenHeight = 200;
  // Pixels are read with blue in the high byte and red in the low one, so blue is 0xFF0000.
  static constexpr uint32_t kGreen = 0x00FF00, kBlue = 0xFF0000;
  Ulmara::CAppContext context = MakeContext(kScreenWidth, kScreenHeight);
  HeadlessGameScreen screen;
  Ulmara::CResourceBase* layout = nullptr;
  // Belongs to the game, and is not to be used once the game is reset.
  CNotificationManager* popUp = nullptr;
};

// Repeats the slide's arithmetic beside the manager and compares the two after each frame. The
// varying frame times would expose a step that ignores dt.
TEST_F(NotificationPopUp, SlidesInByAtMostTheMaximumSpeedAndSlowsNearItsPlace)
{
  Post(0, "Unlocked", 3);
  EXPECT_FLOAT_EQ(popUp->GetY(), 1.15f);
  // This update just starts the slide and leaves the height alone.
  popUp->Update(0.1f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingIn);
  EXPECT_FLOAT_EQ(popUp->GetY(), 1.15f) << "first moved on the next frame";
  // Frames of changing length: each step is min(0.7, 5 x (y - 0.62)) x dt.
  const float dts[] = {0.1f, 0.05f, 0.2f};
  float y = 1.15f;
  // Runs until the distance left is within 0.001; the update after the loop then puts the pop-up
  // exactly on 0.62 and changes the state.
  for (int frame = 0; std::fabs(y - 0.62f) > 0.001f; ++frame) {
    ASSERT_LT(frame, 300);
    const float dt = dts[frame % 3];
    // At 1.15 the distance is 0.53, five times which is 2.65, so the cap of 0.7 holds and a frame
    // of 0.1 moves it 0.07 to 1.08. The cap stops applying once the distance is under 0.14, and
    // from there the pop-up slows down.
    y -= std::min(0.7f, 5.0f * (y - 0.62f)) * dt;
    popUp->Update(dt);
    ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingIn) << "frame " << frame;
    ASSERT_NEAR(popUp->GetY(), y, 1e-6f) << "frame " << frame;
    if (frame == 0) {
      EXPECT_NEAR(y, 1.15f - 0.07f, 1e-6f) << "far out, at the maximum speed";
    }
  }
  popUp->Update(0.1f);
  EXPECT_EQ(popUp->GetState(), CNotificationManager::Shown);
  EXPECT_FLOAT_EQ(popUp->GetY(), 0.62f);
  EXPECT_GT(popUp->GetHiddenY(), 1.15f) << "a text's height sends it further out";
}

TEST_F(NotificationPopUp, AShowTimeOfZeroOrLessSlidesOutAsSoonAsItIsIn)
{
  struct Case {
    int showTime;
    CNotificationManager::EState afterOneFrame;
  };
  const Case cases[] = {{0, CNotificationManager::SlidingOut},
                        {-1, CNotificationManager::SlidingOut},
                        {1, CNotificationManager::Shown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showTime);
    Post(3, ("shown for " + std::to_string(c.showTime)).c_str(), c.showTime);
    ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
    // A single short frame is enough to tell the cases apart: 0 and -1 are over at once, while 1
    // still has most of its second left.
    popUp->Update(0.016f);
    EXPECT_EQ(popUp->GetState(), c.afterOneFrame);
    ASSERT_TRUE(RunUntil(CNotificationManager::Idle));
    // The queue is looked at one update after Idle, by which time the finished entry has been
    // taken out.
    popUp->Update(0.016f);
    EXPECT_TRUE(popUp->GetQueue().empty());
  }
}

// A HitTest that succeeds is itself the tap and calls the listener. The three taps of 7 at the end
// are the three hits expected on the way, and the misses add none.
TEST_F(NotificationPopUp, ATapCountsOnlyWhileSlidingInOrShownAndWithAListener)
{
  PopUpTapListener listener;
  Post(0, "Tap me", 3, &listener, 7);
  EXPECT_FALSE(popUp->HitTest(OnFrame())) << "queued, not yet shown";
  popUp->Update(0.1f);
  // The first update starts the slide, the second is the first to move it.
  popUp->Update(0.1f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingIn);
  EXPECT_TRUE(popUp->HitTest(OnFrame()));
  EXPECT_FALSE(popUp->HitTest({0.3f, popUp->GetY() + 0.2f})) << "above the frame";
  EXPECT_FALSE(popUp->HitTest({0.7f, popUp->GetY() - 0.2f})) << "beside the frame";
  ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
  EXPECT_TRUE(popUp->HitTest(OnFrame()));
  // The HUD's offset moves the frame with it.
  popUp->SetHUDOffset(-0.3f);
  EXPECT_FALSE(popUp->HitTest(OnFrame()));
  EXPECT_TRUE(popUp->HitTest({0.3f, popUp->GetY() - 0.5f}));
  popUp->SetHUDOffset(0.0f);
  ASSERT_TRUE(RunUntil(CNotificationManager::SlidingOut));
  EXPECT_FALSE(popUp->HitTest(OnFrame()));
  EXPECT_EQ(listener.taps, (std::vector<int>{7, 7, 7}));

  // Without a listener nothing takes the press.
  ASSERT_TRUE(RunUntil(CNotificationManager::Idle));
  Post(3, "Nobody listens", 3);
  ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
  EXPECT_FALSE(popUp->HitTest(OnFrame()));
  EXPECT_EQ(listener.taps.size(), 3u);
}

// Seconds of updates until the pop-up leaves the state, at most the limit.
float SecondsIn(CNotificationManager& popUp, CNotificationManager::EState state, float limit = 20.0f)
{
  // Adds up whole steps of 0.05, including the one that leaves the state, so the result can be off
  // by about a step. It is 0 when the pop-up is not in that state to begin with.
  float seconds = 0.0f;
  while (popUp.GetState() == state && seconds < limit) {
    popUp.Update(0.05f);
    seconds += 0.05f;
  }
  return seconds;
}

TEST_F(NotificationPopUp, ALootBoxNoticeTappedWhileShownLeavesASecondLaterAndSlidingOutIgnoresTaps)
{
  CLootBoxNotificationListener listener(game.get());
  ShowLootboxNotification(game.get(), kLootBoxNotificationFromPopup, &listener);
  // One update moves the notice from the queue into SlidingIn, where a tap is accepted.
  popUp->Update(0.05f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingIn);
  EXPECT_TRUE(popUp->HitTest(OnFrame())) << "sliding in: taken, the timing kept";
  ASSERT_TRUE(RunUntil(CNotificationManager::Shown, 0.05f));
  // Two seconds without leaving show that the tap during the slide left the show time alone; had
  // it shortened it to a second, the state would have changed by now.
  SecondsIn(*popUp, CNotificationManager::Shown, 2.0f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::Shown) << "not shortened by the first tap";
  EXPECT_TRUE(popUp->HitTest(OnFrame()));
  // The tolerance of 0.06 allows for one step of 0.05.
  EXPECT_NEAR(SecondsIn(*popUp, CNotificationManager::Shown), 1.0f, 0.06f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingOut);
  EXPECT_FALSE(popUp->HitTest(OnFrame()));
}

TEST_F(NotificationPopUp, AnOfferRemovedWhileShownRestartsTheNextFromOutside)
{
  Post(1, "An offer", 6);
  Post(0, "Achievement unlocked", 3);
  ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
  // Read while the offer is still up, to check that the removal sends the pop-up all the way back
  // out.
  const float hidden = popUp->GetHiddenY();
  popUp->RemoveOfferNotifications();
  EXPECT_EQ(popUp->GetState(), CNotificationManager::Idle);
  EXPECT_FLOAT_EQ(popUp->GetY(), hidden);
  ASSERT_EQ(popUp->GetQueue().size(), 1u);
  EXPECT_STREQ(popUp->GetQueue().front().text.c_str(), "Achievement unlocked");

  // The achievement starts afresh: one update to leave Idle, a second to move by 0.7 x 0.1 = 0.07.
  popUp->Update(0.1f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::SlidingIn);
  popUp->Update(0.1f);
  EXPECT_NEAR(popUp->GetY(), hidden - 0.07f, 1e-5f) << "from outside, at the maximum speed";
  ASSERT_TRUE(RunUntil(CNotificationManager::Shown));

  // Removing offers when none is on screen leaves the pop-up where it is.
  Post(1, "Another offer", 6);
  popUp->RemoveOfferNotifications();
  EXPECT_EQ(popUp->GetState(), CNotificationManager::Shown);
  EXPECT_FLOAT_EQ(popUp->GetY(), 0.62f);
}

// The middle row stretches to the text's height H (its height less 0.037)
// from 0.025 above the origin; the bottom row lies H below the origin; the
// whole pop-up moves with the heads-up display.
TEST_F(NotificationPopUp, TheFrameFollowsTheTextAndMovesAsAWhole)
{
  float heights[2] = {};
  const char* texts[] = {"ONE", "ONE\nTWO"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(texts[i]);
    Post(3, texts[i], 1);
    ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
    // The hidden height is 1.15 plus the text's height, so the difference gives H without
    // measuring the font.
    const float y = popUp->GetY(), H = heights[i] = popUp->GetHiddenY() - 1.15f;
    Draw();
    // At 0.3 across, the samples fall in the centre parts. They lie a little inside the edges, so
    // rounding to pixels doesn't decide the colour.
    EXPECT_EQ(At(0.3f, y + 0.01f), kGreen) << "the top of the middle row";
    EXPECT_EQ(At(0.3f, y + 0.025f - H + 0.01f), kGreen) << "the bottom of the middle row";
    EXPECT_EQ(At(0.3f, y - H), kBlue) << "the bottom row";
    // The bottom row is 0.05 high and centred H below the origin, so it ends 0.025 further down
    // and this point is clear of it.
    EXPECT_EQ(At(0.3f, y - H - 0.05f), 0u) << "nothing below";

    // The old place of the bottom row must now be empty and its colour found 0.3 lower, which
    // shows that the picture moved and was not drawn twice.
    popUp->SetHUDOffset(-0.3f);
    Draw();
    EXPECT_EQ(At(0.3f, y - H), 0u);
    EXPECT_EQ(At(0.3f, y - H - 0.3f), kBlue);
    // Put back so that the next text is measured from the same position.
    popUp->SetHUDOffset(0.0f);
    ASSERT_TRUE(RunUntil(CNotificationManager::Idle));
  }
  // The two texts differ by one line, so the difference is the height of a line whatever fixed
  // margin H contains.
  EXPECT_NEAR(heights[1] - heights[0], 0.125f, 0.01f) << "a second line of the 32 high box font";
}

// A screen that does not hold the layout: the pop-up's own hold is the only
// one, so the layout is unloaded whenever its last notification leaves.
class NotificationPopUpUnheld : public NotificationPopUp {
protected:
  void SetUp() override
  {
    NotificationPopUp::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before the layout is used.
    if (HasFatalFailure())
      return;
    ReleaseResource(layout, true);
    UnloadUnusedAndLoadRequestedNow();
    // Shows that the built pop-up keeps no hold on the layout while its queue is empty.
    ASSERT_FALSE(layout->IsLoaded());
    // Tells TearDown that the hold is already given back.
    layout = nullptr;
  }
};

TEST_F(NotificationPopUpUnheld, NotificationsInTurnReloadTheLayoutAndDrawFromIt)
{
  // Looked up again because the fixture's own pointer was cleared.
  Ulmara::CResourceBase* notification = Manager()->FindResource("Notification");
  // The second text is the real check: by then the layout has been unloaded once, so drawing it
  // needs a reload and parts taken from the newly loaded layout.
  for (const char* text : {"first", "second"}) {
    SCOPED_TRACE(text);
    Post(3, text, 1);
    ASSERT_TRUE(RunUntil(CNotificationManager::Shown));
    EXPECT_TRUE(notification->IsLoaded());
    Draw();
    EXPECT_EQ(At(0.3f, popUp->GetY() + 0.01f), kGreen);
    ASSERT_TRUE(RunUntil(CNotificationManager::Idle));
    // The hold goes with the queue's last entry, so one update after Idle is needed before the
    // layout is unloaded.
    popUp->Update(0.016f);
    EXPECT_FALSE(notification->IsLoaded()) << "released with the last notification";
  }
}

// The real heads-up display (without a layout of its own) over the pop-up.
class NotificationPopUpInHUD : public NotificationPopUp {
protected:
  void AdjustParts(SGameParts& parts) override
  {
    // Emptied so that the real display is made, which Hud() relies on for its cast. The location
    // and the dialogs are fakes that write to the shared log.
    parts.hud = {};
    parts.locationData = [this](CGameData&) -> ILocationData* {
      return new HUDTest::FakeHUDLocation(log, "Location");
    };
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return new HUDTest::FakeDialogs(log, "Dialogs"); };
  }
  CHUD& Hud() { return *dynamic_cast<CHUD*>(game->GetHUD()); }
};

// The display steps the pop-up, draws it after itself, gives it the first
// look at a press and moves it by its own offset less its slide.
TEST_F(NotificationPopUpInHUD, TheDisplayStepsDrawsMovesAndFirstOffersAPressToThePopUp)
{
  CHUD& hud = Hud();
  PopUpTapListener listener;
  Post(0, "Tap me", 3, &listener, 5);
  // Nothing but the display is updated here, so the pop-up can reach Shown only if the display
  // steps it.
  for (int frame = 0; frame < 100 && popUp->GetState() != CNotificationManager::Shown; ++frame)
    hud.Update(0.1f);
  ASSERT_EQ(popUp->GetState(), CNotificationManager::Shown);
  // With no slide the pop-up's offset is the display's drop alone, which the points below assume.
  ASSERT_EQ(hud.GetSlideOffset(), 0.0f);
  const float y = popUp->GetY(), drop = CHUD::kDropOffset;

  // Drawn directly, the pop-up already stands at the display's offset, so its own height shows
  // nothing. The screen is then cleared so that the next pixel can come from the display's Render
  // alone.
  Draw();
  EXPECT_EQ(At(0.3f, y + 0.01f), 0u);
  Zarn::Render::ClearRenderTarget();
  hud.Render();
  EXPECT_EQ(At(0.3f, y + drop + 0.01f), kGreen) << "drawn at the display's offset";

  // The first press is aimed at the frame without the offset and falls through; the second
  // includes it and is taken. The single 5 in the log belongs to the second.
  EXPECT_FALSE(hud.OnPointerDown({0.3f, y - 0.2f}));
  EXPECT_TRUE(hud.OnPointerDown({0.3f, y + drop - 0.2f}));
  EXPECT_EQ(listener.taps, (std::vector<int>{5}));

  // Lowers the display by a further 0.1. The pop-up follows at the next Render, with no update in
  // between.
  hud.SetPosition({0.0f, drop - 0.1f});
  Zarn::Render::ClearRenderTarget();
  hud.Render();
  EXPECT_EQ(At(0.3f, y + drop - 0.1f + 0.01f), kGreen) << "moved with the display";
}

} // namespace
