/*
 * Runs the loot box dialog without a screen, from asking the wallet for a box to showing its
 * rewards and going back to the intro. The fixtures write small skeletons and layouts, then put
 * the dialog over a fake wallet and host that record what it asks for. A test opens it, hands it
 * an answer or a failure by calling its handlers directly, and moves it on in 20 ms updates until
 * a phase is reached. After an answer with a box the pending asynchronous loads must be cleared
 * before the phase can leave Loading. Skeleton lengths and event times set in the fixture decide
 * when those phases change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"
#include "Src/Dialogs/LootBox/ovRewardsLayout.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tests/Ovenfly/RewardsTestSupport.h"
#include "ZarN/ZLanguage.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"
#include "Tools/RewardAnswerWriter.h"
#include "Tools/Spine/SpineWriter.h"

namespace LootBoxIntroTesting {

using namespace ResultScreenTest;
namespace L = Ulmara::Layout;
using Dialog = CLootBoxIntroDialog;

// The wallet server's "lootbox" command as the dialog sees it.
class LootboxWallet : public ILootboxWallet {
public:
  struct SSent {
    std::string type, id;
    int32_t attempts;
    Currency::RequestDelegate* delegate;
  };
  bool IsWalletEnabled() const override { return enabled; }
  void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>&, int32_t attempts,
                   Currency::RequestDelegate* delegate) override
  {
    // The list of integers in the call is not recorded; the type, id, attempt limit and delegate
    // are.
    sent.push_back({type, id, attempts, delegate});
  }
  // Hands the answer over and empties it, so one answer serves one call. An OnGetAnswer with
  // nothing set beforehand therefore finds no rewards and no id, which is how the tests say that
  // no box waits.
  void TakeLootboxAnswer(std::string& outRewards, std::string& outId) override
  {
    outRewards = rewards;
    outId = id;
    rewards.clear();
    id.clear();
  }
  // Returns copies in sending order, so a result stays valid when the sent list is cleared.
  std::vector<SSent> Sent(const char* type) const
  {
    std::vector<SSent> found;
    for (const SSent& request : sent)
      if (request.type == type)
        found.push_back(request);
    return found;
  }
  // Disabled by default, which leaves the watch over the connection to the dialog.
  bool enabled = false;
  std::string rewards, id;
  std::vector<SSent> sent;
};

class LootboxHost : public WalletDialogsSupport::FakeWalletHost {
public:
  // Adds the flag itself: only a forced call raises the count.
  void ShowSessionDialog(bool force) override { sessionShown += force; }
  bool IsInternetAvailable() const override { return internet; }
  bool internet = true;
  int sessionShown = 0;
};

// A request as the wallet queue reports it.
struct FailedRequest : Currency::Request {
  // Carries just the attempt number, with no delegate, and its Send does nothing, so a test can
  // report any attempt as failed without a queue.
  explicit FailedRequest(int attempt) : Request(nullptr, Currency::kRequestCommand) { m_iAttempt = attempt; }
  void Send(const currency::RefOrString&) override {}
};

// The part property gives the object its role and the name only tells objects apart, so several
// objects can share a role. Objects of type id 4 are texts and get a text source, which a test or
// the dialog can then fill.
Tools::SLayoutObject IntroPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  more.push_back({"UI_LootBoxIntroPart", "string", part});
  more.push_back({"Size", "Vector2", "0.2;0.2"});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4)
    object.textSource = Tools::SLayoutTextSource{};
  return object;
}

// Like IntroPart but with the box screen's property, and without a size: a part that needs one,
// such as the tap zone, brings its own.
Tools::SLayoutObject ParticipationPart(const char* type, int typeId, const char* name, const char* part,
                                       Props more = {})
{
  more.push_back({"UI_LootBoxParticipationPart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4)
    object.textSource = Tools::SLayoutTextSource{};
  return object;
}

// Takes the object by value and returns it, so calls can be nested inside the layout lists below.
Tools::SLayoutObject WithRecord(Tools::SLayoutObject object, std::vector<Tools::SLayoutProperty> record)
{
  object.record = std::move(record);
  return object;
}

Tools::SLayoutObject Spine(Tools::SLayoutObject object, const char* asset)
{
  return WithRecord(std::move(object), Tools::SpineAnimRecord(asset, "", ""));
}

// Pictures are the items the reward tools may show on a card.
std::vector<Tools::SLayoutObject> CardLayout(std::vector<Tools::SLayoutObject> pictures)
{
  // The same pattern for the parts of a card, under the card's own role property.
  auto part = [](const char* type, int typeId, const char* name, const char* role, Props more = {}) {
    more.push_back({"UI_LootBoxRewardsPart", "string", role});
    Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
    if (typeId == 4)
      object.textSource = Tools::SLayoutTextSource{};
    return object;
  };
  std::vector<Tools::SLayoutObject> objects = {
      Spine(part("SpineAnim", 9, "Collection", "LootCollection_Animation"), "SpineAnim:Card"),
      part("Text", 4, "Name", "ItemName_Text"), part("Text", 4, "NameLong", "LongItemName_Text"),
      part("Dummy", 0, "Limit", "ItemName_Length", {{"Size", "Vector2", "1;0.1"}})};
  objects.insert(objects.end(), pictures.begin(), pictures.end());
  return objects;
}

// The box screen. The title and the mystery text each exist twice under one role, and their order
// matters: the tests read the first as the Latin variant and the second as the one shown in other
// languages, which alone has the gold colour.
std::vector<Tools::SLayoutObject> ParticipationLayout()
{
  std::vector<Tools::SLayoutObject> objects = {
      Spine(ParticipationPart("SpineAnim", 9, "Box", "LootBox_Animation", {{"Scale", "Vector2", "0.5;0.5"}}),
            "SpineAnim:Box"),
      Spine(ParticipationPart("SpineAnim", 9, "Darkening", "LootBox_Bg_Anim"), "SpineAnim:Bg"),
      WithRecord(ParticipationPart("Effect", 6, "Open", "LootBox_Open_Effect"),
                 Tools::EffectRecord("Effect:Spark", "Spark")),
      WithRecord(ParticipationPart("Effect", 6, "Confetti", "LootBox_Confetti_Effect"),
                 Tools::EffectRecord("Effect:Spark", "Spark")),
      ParticipationPart("Text", 4, "YouWinLatin", "YouWin_Text"),
      ParticipationPart("Text", 4, "YouWin", "YouWin_Text", {{"Color", "RGBA", "255;214;90;255"}}),
      ParticipationPart("Text", 4, "MysteryLatin", "MysteryBox_Text"),
      ParticipationPart("Text", 4, "Mystery", "MysteryBox_Text"),
      ParticipationPart("Dummy", 0, "TapZone", "LootBox_TapZone", {{"Size", "Vector2", "1;1"}}),
      WithRecord(ParticipationPart("Layout2D", 3, "TryAgain", "TryAgain_Button", {{"Offset", "Vector2", "0.3;-0.6"}}),
                 Tools::AssetRecord("Layout2D:HUDButton")),
      WithRecord(ParticipationPart("Layout2D", 3, "Help", "Help_Button", {{"Offset", "Vector2", "0.6;0.6"}}),
                 Tools::AssetRecord("Layout2D:HUDButton")),
  };
  // One card and one gem effect for every place in a reveal of one, two or three rewards: 1 + 2 +
  // 3 = 6 of each. Count 2 and place 1 give "Card21" and "Gems21"; a box with a single reward uses
  // "Card11" and "Gems11".
  for (int count = 1; count <= 3; ++count)
    for (int place = 1; place <= count; ++place) {
      const std::string suffix = std::to_string(count) + std::to_string(place);
      objects.push_back(WithRecord(ParticipationPart("Layout2D", 3, ("Card" + suffix).c_str(), "Rewards",
                                                     {{"Count", "int", std::to_string(count)},
                                                      {"PlaceNR", "int", std::to_string(place)}}),
                                   Tools::AssetRecord("LootCard")));
      objects.push_back(WithRecord(ParticipationPart("Effect", 6, ("Gems" + suffix).c_str(), "Gems_Effect",
                                                     {{"Count", "int", std::to_string(count)},
                                                      {"PlaceNR", "int", std::to_string(place)}}),
                                   Tools::EffectRecord("Effect:Spark", "Spark")));
    }
  return objects;
}

// The intro screen, which embeds the box screen as its participation part, so both live in one
// object tree and the dialog shows one or the other.
std::vector<Tools::SLayoutObject> IntroLayout()
{
  std::vector<Tools::SLayoutObject> objects = {
      IntroPart("Sprite2D", 1, "IntroBg", "Intro_Bg"),
      IntroPart("Sprite2D", 1, "ParticipationBg", "Participation_Bg"),
      Spine(IntroPart("SpineAnim", 9, "Wheel", "Wheel_Animation"), "SpineAnim:Wheel"),
      IntroPart("Text", 4, "GemsAmount", "GemsAmmount_Text", {{"Offset", "Vector2", "0.1;0.3"}}),
      IntroPart("Text", 4, "Conversion", "Conversion_Text"),
      IntroPart("Dummy", 0, "Mask", "FrameMask", {{"Offset", "Vector2", "0.1;0.1"}}),
      Spine(IntroPart("SpineAnim", 9, "Bokeh", "Bokech_Animation"), "SpineAnim:Bg"),
      WithRecord(IntroPart("Layout2D", 3, "Unlock", "Unlock_Button", {{"Offset", "Vector2", "0;-0.6"}}),
                 Tools::AssetRecord("Layout2D:HUDButton")),
      IntroPart("Sprite2D", 1, "Decoration", "Intro_Obj"),
      IntroPart("Text", 4, "Price", "Price"),
      IntroPart("Text", 4, "Guaranteed", "Guaranteed_Text"),
      IntroPart("Text", 4, "Rewards", "Rewards_Text"),
      IntroPart("Text", 4, "YouCanFind", "YouCanFind_Text"),
      WithRecord(IntroPart("Layout2D", 3, "Close", "Close_Button", {{"Offset", "Vector2", "0.6;-0.6"}}),
                 Tools::AssetRecord("Layout2D:HUDButton")),
      WithRecord(IntroPart("Layout2D", 3, "Participation", "Participation_Layout"),
                 Tools::AssetRecord("LootBoxParticipation")),
  };
  // Five icons under one role, told apart by their reward type: "IconGems" stands for gems, for
  // example.
  for (const char* type : {"Apparatus", "Location", "Gems", "CupcakesRefill", "AutomaticMachine"})
    objects.push_back(IntroPart("Sprite2D", 1, (std::string("Icon") + type).c_str(), "Icon",
                                {{"LootBoxRewardType", "string", type}}));
  return objects;
}

// The wheel: ten item frames on bones around the centre, each with a region
// of the atlas, turning once a second and firing "new_loot" halfway.
void WriteWheel(const std::string& dir)
{
  Tools::SpineSkeletonWriter wheel;
  wheel.Bone("root");
  for (int frame = 1; frame <= 10; ++frame) {
    const std::string bone = "frame" + std::to_string(frame);
    // 0.628 radians is about 36 degrees, a tenth of a circle, so ten frames close the ring. Frame
    // 1 sits near (80.9, 58.8).
    const float angle = float(frame) * 0.628f;
    Tools::SpineSkeletonWriter::BoneSpec spec;
    spec.parent = "root";
    spec.x = 100.0f * std::cos(angle);
    spec.y = 100.0f * std::sin(angle);
    wheel.Bone(bone, spec);
    const std::string slot = "itemframe" + std::to_string(frame);
    // All ten slots use the same region name, so the frames can only show different pictures once
    // each has been given one of its own.
    wheel.Slot(slot, {.bone = bone, .attachment = "icon"});
    wheel.Attachment("default", slot, "icon", Tools::SpineSkeletonWriter::Region(64, 64));
  }
  wheel.Event("new_loot");
  Tools::SpineSkeletonWriter::Json& animation = wheel.Animation("animation");
  // One run turns the root by 36 degrees, the distance between two frames, so at its end each
  // frame stands where its neighbour began and the loop shows no jump.
  animation["bones"]["root"]["rotate"] = Tools::SpineSkeletonWriter::Json::array(
      {Tools::SpineSkeletonWriter::Key(0.0f, {{"angle", 0}}), Tools::SpineSkeletonWriter::Key(1.0f, {{"angle", 36}})});
  animation["events"] = Tools::SpineSkeletonWriter::Json::array({{{"time", 0.5}, {"name", "new_loot"}}});
  // The text is taken only after bones, slots, event and animation are in place. Each stream is a
  // temporary, so its file is flushed and closed by the end of its statement, before the fixture
  // loads it.
  std::ofstream(dir + "/Wheel.json") << wheel.Text();
  std::ofstream(dir + "/Wheel.atlas") << Tools::SpineAtlasWriter().Page("Wheel.png", 256, 256).Region("icon", 0, 0, 64, 64).Text();
  std::ofstream(dir + "/Wheel.xml") << "<S><ReferenceWidth>1600</ReferenceWidth><ReferenceHeight>960</ReferenceHeight>"
                                       "<UseAtlas>True</UseAtlas></S>";
  std::ofstream(dir + "/Wheel-spine.res") << "<R><SpineAnim Name='SpineAnim:Wheel' FileName='Wheel'/></R>";
}

// Dialog 72 over the fake wallet and host, opened and run as the dialog
// manager does; the layouts are the fixture's to prepare.
class LootBoxDialogFixture : public ResultScreenFixture {
protected:
  // The dialog gets pointers to the fake wallet and host before anything is loaded, so its first
  // request already goes to them.
  void MakeDialog()
  {
    dialog = std::make_unique<Dialog>(game.get());
    dialog->SetLootboxWallet(&wallet);
    dialog->SetWalletHost(&host);
  }
  void TearDown() override
  {
    // The dialog was made from the game object, so it goes before the base fixture takes its own
    // set-up down.
    dialog.reset();
    // A global flag, set back so that it does not reach the next test.
    Ovenfly::g_bSaveAtOnce = false;
    ResultScreenFixture::TearDown();
  }

  // The loads each step queues are done before the next, as between frames.
  void Open()
  {
    // Loading has two steps with a commit after each: the first brings in the layouts, the second
    // what the layouts name. Building the dialog needs both. One test repeats this sequence by
    // hand in order to change a text between the two steps.
    dialog->Load(1);
    CommitQueuedLoads(Manager());
    dialog->Load(2);
    CommitQueuedLoads(Manager());
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    dialog->OnShow();
    dialog->SetOffset({0.0f, 0.0f});
  }
  // Frames of 20 ms until the condition holds; false when it never does.
  template <class Condition>
  bool RunUntil(Condition condition, int frames = 1000)
  {
    // The condition is tested before each update, so one that already holds costs no time, and
    // once more after the last. The default of 1000 frames is 20 s of dialog time.
    for (int frame = 0; frame < frames; ++frame) {
      if (condition())
        return true;
      dialog->Update(0.02f);
    }
    return condition();
  }
  void Run(float seconds)
  {
    // Time is summed in floating point, so the number of frames can be one off. Tests keep clear
    // of exact limits for that reason, such as 0.9 s and then 1.1 s around a limit of one second.
    for (float t = 0.0f; t < seconds; t += 0.02f)
      dialog->Update(0.02f);
  }
  // The "get" answered with a box holding these gems.
  void AnswerWithBox(const char* id, int gems)
  {
    Tools::RewardAnswer reward{"Gems"};
    reward.change = gems;
    // The answer has to be in the wallet before the handler runs, because the handler collects it.
    // Whether the box then opens at once depends on the dialog: a busy wallet or a turning pie
    // holds it back.
    wallet.rewards = Tools::WriteRewardAnswer({reward});
    wallet.id = id;
    dialog->OnGetAnswer();
  }
  std::string RewardsText() const
  {
    // An empty list, an object that is no text and a text without words all read as an empty
    // string, so a failed check shows a difference instead of crashing.
    const std::vector<IObject*>& list = dialog->GetTextList(Dialog::Rewards);
    auto* text = list.empty() ? nullptr : dynamic_cast<L::CTextObject*>(list.front());
    return text && text->GetText() ? text->GetText() : "";
  }
  static std::string Playing(IObject* object)
  {
    // Looks at track 0 only, and gives an empty name when the object has no skeleton or nothing
    // plays.
    Ulmara::CSpineAnimation* animation = AnimationOf(object);
    const Platform::Spine::TrackEntry* entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
    return entry && entry->animation ? entry->animation->Name() : "";
  }

  // Wallet and host come before the dialog, which keeps pointers to them, so they are destroyed
  // after it.
  LootboxWallet wallet;
  LootboxHost host;
  std::unique_ptr<Dialog> dialog;
};

class LootBoxIntroDialogTest : public LootBoxDialogFixture {
protected:
  void SetUp() override { SetUpScreen(true); }
  // Without the pie's layout the waiting pie has nothing to turn.
  void SetUpScreen(bool withPie, std::vector<Tools::SLayoutObject> cardPictures = {})
  {
    ResultScreenFixture::SetUp();
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    // These lengths set the pace of the tests. "open" runs for one second with its "explosion" at
    // 0.5 s, which separates the start of the opening from its effect.
    LoadSpineResource(TestDir(), "Box",
                      {{"popup", 1.0f}, {"open", 1.0f, {{0.5f, "explosion"}}}, {"jump", 0.5f}});
    LoadSpineResource(TestDir(), "Bg", {{"animation", 1.0f}, {"more_bokech", 1.0f}, {"darkening_background", 1.0f}});
    LoadSpineResource(TestDir(), "Card", {{"appear", 0.5f}, {"floating", 1.0f}, {"appear_exchange", 0.5f},
                                          {"floating_exchange", 1.0f}, {"get_diamonds_exchange", 0.5f},
                                          {"floating_exchanged_diamonds", 1.0f}, {"appear_diamonds", 0.5f},
                                          {"floating_diamonds", 1.0f}});
    // The pie's turn of 0.5 s is what an answer has to wait for before it takes effect.
    LoadSpineResource(TestDir(), "Pie", {{"pie", 0.5f}, {"plate", 0.3f}});
    WriteWheel(TestDir());
    Manager()->AddResourceList("Wheel-spine.res", nullptr);
    // The wheel is read from the files just written and loaded on the spot, so a mistake in them
    // stops the set-up here and not in some later check.
    Ulmara::CResourceBase* wheel = Manager()->FindResource("SpineAnim:Wheel");
    wheel->BeginLoad();
    wheel->EndLoad();
    ASSERT_TRUE(wheel->IsLoaded());
    // Listed from the inside out: the box screen uses the card layout and the intro uses the box
    // screen.
    std::vector<std::pair<std::string, std::vector<Tools::SLayoutObject>>> layouts = {
        {"LootCard", CardLayout(std::move(cardPictures))},
        {"LootBoxParticipation", ParticipationLayout()},
        {"LootBoxIntro", IntroLayout()}};
    // Without this entry the dialog has no pie to draw, which is all that differs in
    // LootBoxWithoutPieTest.
    if (withPie)
      layouts.insert(layouts.begin(), {CPieLoading::kName,
                                       {Spine(ButtonLayouts::Child("SpineAnim", 9, "Pie", {}), "SpineAnim:Pie")}});
    Prepare(layouts);
    MakeDialog();
  }
};

class LootBoxWithoutPieTest : public LootBoxIntroDialogTest {
protected:
  void SetUp() override { SetUpScreen(false); }
};

TEST_F(LootBoxIntroDialogTest, TheIntroAsksForABoxAndTheWheelStepsBackOnEachNewLoot)
{
  Open();
  ASSERT_EQ(wallet.Sent("get").size(), 1u);
  EXPECT_EQ(wallet.Sent("get")[0].attempts, Dialog::kGetAttempts);
  EXPECT_EQ(dialog->GetPhase(), Dialog::Intro);
  Dialog::CWheel* wheel = dialog->GetWheel();
  ASSERT_NE(wheel, nullptr);
  // The wheel begins at its last position and counts down, one step for each "new_loot".
  EXPECT_EQ(wheel->GetPrizePosition(), 9);
  EXPECT_EQ(RewardsText(), "LOOTBOX_FIND_7") << "kind 7 before any new_loot; no dictionary has it";
  for (int list : {Dialog::Guaranteed, Dialog::Conversion})
    for (IObject* text : dialog->GetTextList(list))
      EXPECT_EQ(text->GetRenderer(), &dialog->GetIconRenderer()) << "the gem letters show their icon";

  // Kinds 1 and 6 carry the gem amounts, each as a clone drawn by its own user object.
  ASSERT_EQ(wheel->GetGemsTexts().size(), 2u);
  // One text in the layout becomes two clones with different amounts.
  EXPECT_EQ(wheel->GetGemsTexts()[0]->text, "300");
  EXPECT_EQ(wheel->GetGemsTexts()[1]->text, "1000");
  EXPECT_EQ(wheel->GetUserObjects().size(), 3u);
  for (int frame = 0; frame < Dialog::CWheel::kFrames; ++frame) {
    Platform::Spine::RegionAttachment* attachment = wheel->GetFrameAttachment(frame);
    ASSERT_NE(attachment, nullptr) << frame;
    EXPECT_NE(attachment->OwnPage(), nullptr) << "each frame changes its own picture";
  }

  // Halfway through each turn the wheel fires "new_loot".
  Run(0.6f);
  EXPECT_EQ(wheel->GetPrizePosition(), 8);
  EXPECT_EQ(RewardsText(), "LOOTBOX_FIND_6");
  EXPECT_EQ(Playing(dialog->GetObject("LootBox_Animation")), "jump");
  std::vector<int> positions;
  for (int turn = 0; turn < 9; ++turn) {
    // The first run ended at 0.6 s, 0.1 s after the event. Whole seconds keep that distance, so
    // each run holds exactly one event. From 8 the position falls to 0 and then wraps to 9.
    Run(1.0f);
    positions.push_back(wheel->GetPrizePosition());
  }
  EXPECT_EQ(positions, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 9}));
}

TEST_F(LootBoxIntroDialogTest, TheClipIsTakenOnceAndTheFramesGetTheirAtlasRegionsBack)
{
  Open();
  Dialog::CWheel* wheel = dialog->GetWheel();
  ASSERT_TRUE(wheel->IsClipDone());
  // Copied by value before the dialog moves, so the loop compares with the old rectangle. The clip
  // must not follow the later offset.
  const SScissorRect first = wheel->GetDelegates().front()->clip;
  dialog->SetOffset({0.3f, 0.2f});
  for (const auto& delegate : wheel->GetDelegates()) {
    EXPECT_FLOAT_EQ(delegate->clip.centreX, first.centreX);
    EXPECT_FLOAT_EQ(delegate->clip.centreY, first.centreY);
  }

  // Fetched while the wheel exists and read after Clear has removed it: the attachment belongs to
  // the skeleton and outlives the wheel, so a picture left on it would still be drawn.
  Platform::Spine::RegionAttachment* attachment = wheel->GetFrameAttachment(0);
  dialog->Clear();
  EXPECT_EQ(dialog->GetWheel(), nullptr);
  EXPECT_EQ(attachment->OwnPage(), nullptr) << "the skeleton draws with the atlas again";
  ASSERT_NE(attachment->region, nullptr);
  EXPECT_EQ(attachment->region->name, "icon");
}

TEST_F(LootBoxIntroDialogTest, AGemTextOnItsSlotTakesAngleZero)
{
  Open();
  IObject* wheelObject = dialog->GetObject("Wheel_Animation");
  IObject* gemsText = dialog->GetTextList(Dialog::GemsAmount).front();
  Ulmara::CSpineAnimation* animation = AnimationOf(wheelObject);
  float angle = 0.0f;
  Vector2 position, scale, size;
  Ulmara::RGBA colour;
  animation->GetSlotGeometry(*animation->FindSlot("itemframe1"), angle, position, scale, size, colour);
  // Puts the text exactly on the slot, so the distance between them is 0 and the direction from
  // one to the other is undefined. An angle found by dividing by that distance would be NaN.
  PlaceLayoutObject(gemsText, position);
  const std::array<IObject*, Dialog::kIcons> icons{};
  // A second wheel built directly on the dialog's objects, because the dialog made its own before
  // the text was moved. It gets no icons, as only the gem texts matter here.
  Dialog::CWheel wheel(wheelObject, icons, gemsText, nullptr, nullptr, [](IObject*, const char*, float) {});
  ASSERT_EQ(wheel.GetGemsTexts().size(), 2u);
  for (const auto& record : wheel.GetGemsTexts()) {
    EXPECT_NEAR(record->distance, 0.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(record->angle));
    EXPECT_NEAR(record->angle, 0.0f, 1e-3f);
  }
}

TEST_F(LootBoxIntroDialogTest, AGetAnswerOpensTheBoxOnlyWithBothRewardsAndId)
{
  struct Case {
    const char* rewards;
    const char* id;
    bool opens;
  };
  Tools::RewardAnswer gems{"Gems"};
  gems.change = 5;
  const std::string reward = Tools::WriteRewardAnswer({gems});
  // The cases point into the reward string above, which therefore has to stay alive and unchanged
  // for the whole loop.
  for (const Case& c : {Case{reward.c_str(), "box-1", true}, Case{reward.c_str(), "", false}, Case{"", "box-1", false}}) {
    // Lets one dialog serve all three cases. Each sets the full answer anew, since the wallet's is
    // emptied when taken.
    dialog->Clear();
    Open();
    wallet.rewards = c.rewards;
    wallet.id = c.id;
    dialog->OnGetAnswer();
    // Half an answer counts as no box: the intro stays, but the request is settled all the same.
    EXPECT_EQ(dialog->IsOpeningPending(), c.opens) << c.id << " " << c.rewards;
    EXPECT_EQ(dialog->IsNoBoxWaiting(), !c.opens);
    EXPECT_EQ(dialog->GetPhase(), c.opens ? Dialog::Loading : Dialog::Intro);
    EXPECT_FALSE(dialog->IsRequestInFlight());
  }
}

TEST_F(LootBoxIntroDialogTest, UnlockChecksTheSessionIntegrityAndInternetBeforeBuying)
{
  Open();
  // Opening has already sent a request; without this the check that nothing was sent would count
  // it.
  wallet.sent.clear();
  // All obstacles are set up together and removed one at a time, so each press shows which check
  // comes first: session, then integrity, then connection. The first that fails ends the press, so
  // the others show no dialog.
  host.session = false;
  host.failureStatus = 16;
  host.integrityProblem = true;
  host.internet = false;
  dialog->OnUnlock();
  EXPECT_EQ(host.sessionShown, 1);
  EXPECT_EQ(host.integrityShown + host.noInternetShown, 0);

  host.session = true;
  dialog->OnUnlock();
  EXPECT_EQ(host.integrityShown, 1);
  EXPECT_EQ(host.noInternetShown, 0);

  host.integrityProblem = false;
  dialog->OnUnlock();
  EXPECT_EQ(host.noInternetShown, 1);
  EXPECT_EQ(host.withCallback, 1) << "its retry starts the offline second again";
  EXPECT_TRUE(wallet.sent.empty());

  // Online, the dialog asks whether a box waits before it buys.
  host.internet = true;
  // Settles the request sent by Open, so that unlocking has to send a new one. The handler accepts
  // a null request.
  dialog->OnGetFailed(nullptr, false);
  dialog->OnUnlock();
  EXPECT_TRUE(dialog->IsWaitingToBuy());
  ASSERT_EQ(wallet.Sent("get").size(), 1u);
  EXPECT_EQ(wallet.Sent("get")[0].attempts, Dialog::kGetAttempts);
}

TEST_F(LootBoxIntroDialogTest, AFinishedLootBoxPurchaseAsksWithoutAttemptLimit)
{
  Open();
  // Answers the opening request with no box, so the request counted below can only come from the
  // purchase.
  dialog->OnGetAnswer();
  wallet.sent.clear();
  ASSERT_EQ(host.listeners.size(), 1u);
  // The third argument must be 1 and the fourth 0. This call has another third argument and the
  // next another fourth, so neither may ask for a box.
  host.listeners[0]->OnPurchaseFinished(0, 0, 2, 0);
  host.listeners[0]->OnPurchaseFinished(0, 0, 1, 1);
  EXPECT_TRUE(wallet.sent.empty()) << "only a finished loot-box purchase";
  host.listeners[0]->OnPurchaseFinished(0, 0, 1, 0);
  ASSERT_EQ(wallet.Sent("get").size(), 1u);
  // -1 means no limit: after a purchase the dialog keeps asking, whereas the opening request gives
  // up after kGetAttempts.
  EXPECT_EQ(wallet.Sent("get")[0].attempts, -1);
  EXPECT_TRUE(dialog->IsWalletBusy());
  EXPECT_EQ(dialog->GetButton(Dialog::CloseButton)->m_state, Hidden);

  // The box is opened once the wallet has its answers.
  AnswerWithBox("box-9", 3);
  EXPECT_FALSE(dialog->IsOpeningPending());
  host.listeners[0]->OnAnswersArrived();
  EXPECT_TRUE(dialog->IsOpeningPending());
  EXPECT_FALSE(dialog->IsWalletBusy());
}

TEST_F(LootBoxIntroDialogTest, OfflineWithTheWalletDisabledTheNoInternetDialogShowsAfterOneSecond)
{
  host.internet = false;
  Open();
  Run(0.9f);
  EXPECT_EQ(host.noInternetShown, 0);
  // Brings the total to 1.1 s, just past the one second that the dialog waits.
  Run(0.2f);
  EXPECT_GE(host.noInternetShown, 1);
  // The enabled wallet watches the connection itself.
  wallet.enabled = true;
  // The dialog may have been shown more than once by now, so the check is that the number no
  // longer grows.
  const int shown = host.noInternetShown;
  Run(2.0f);
  EXPECT_EQ(host.noInternetShown, shown);
}

TEST_F(LootBoxIntroDialogTest, AThirdFailedGetWhileWaitingToBuyEndsTheWaitWithTheErrorDialog)
{
  Open();
  dialog->OnUnlock();
  ASSERT_TRUE(dialog->IsWaitingToBuy());
  // The attempt number comes from the request, not from the number of calls. Attempts 1 and 2
  // leave the player waiting without any message.
  for (int attempt : {1, 2}) {
    FailedRequest request(attempt);
    dialog->OnGetFailed(&request, false);
    EXPECT_TRUE(dialog->IsWaitingToBuy()) << attempt;
  }
  EXPECT_EQ(host.timeoutShown, 0);
  FailedRequest third(3);
  dialog->OnGetFailed(&third, false);
  EXPECT_FALSE(dialog->IsWaitingToBuy());
  EXPECT_EQ(host.timeoutShown, 1) << "online: the time-out dialog";
  EXPECT_EQ(dialog->GetFailedAttempts(), 3);
}

TEST_F(LootBoxIntroDialogTest, ABoxPopsUpGrowingOpensWithItsEffectsAndRevealsItsRewards)
{
  Open();
  IObject* box = dialog->GetObject("LootBox_Animation");
  // A copy of the scale before the pop-up, against which the growth to 1.6 times is measured.
  const Vector2 base = box->GetScale();
  AnswerWithBox("box-3", 25);
  ASSERT_EQ(dialog->GetPhase(), Dialog::Loading);
  // Everything is loaded already: the asset module's frame finds nothing to do.
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetBox()->IsScaling(); }));
  // The condition is first seen after a frame that may already have grown the box a little, hence
  // the tolerance of a tenth.
  EXPECT_NEAR(box->GetScale().x, base.x, 0.1f * base.x) << "the pop-up starts at the base scale";

  IObject* openEffect = dialog->GetObject("LootBox_Open_Effect");
  ASSERT_TRUE(RunUntil([&] { return Playing(box) == "open"; }));
  EXPECT_FLOAT_EQ(box->GetScale().x, base.x * 1.6f);
  EXPECT_FLOAT_EQ(box->GetScale().y, base.y * 1.6f);
  // The effect belongs to the "explosion" event half a second into "open", not to the start of
  // that animation, so it must still be hidden here.
  EXPECT_FALSE(openEffect->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return openEffect->IsVisible(); }));
  EXPECT_EQ(dialog->GetPhase(), Dialog::Participation) << "the explosion comes before the reveal";
  EXPECT_FLOAT_EQ(box->GetScale().x, base.x * 1.6f) << "the box keeps its grown size";

  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Revealed; }));
  EXPECT_FALSE(box->IsVisible());
  // The box is consumed once, under the id that came with the answer, and the request is out by
  // the time the reveal starts.
  ASSERT_EQ(wallet.Sent("consume").size(), 1u);
  EXPECT_EQ(wallet.Sent("consume")[0].id, "box-3");
  EXPECT_EQ(dialog->GetRewardsHelper().GetGemTotal(), 25);
  EXPECT_TRUE(dialog->GetObject("LootBox_Confetti_Effect")->IsVisible());
  EXPECT_FALSE(dialog->IsWarningNeeded());
}

TEST_F(LootBoxIntroDialogTest, TheRevealEndsOnceTheGemCardIsThereAndThenTheDialogMayClose)
{
  Open();
  AnswerWithBox("box-4", 40);
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Revealed; }));
  EXPECT_EQ(dialog->GetButton(Dialog::CloseButton)->m_state, Hidden) << "not while the cards come";
  const CRewardsLayout::CLayout* card = dialog->GetRewardsLayout()->FindLayout(1, 1);
  ASSERT_NE(card, nullptr);

  // The gem effect waits for the card: when it runs, the card has both appeared and finished.
  ASSERT_TRUE(RunUntil([&] { return dialog->AreGemEffectsRunning(); }));
  EXPECT_TRUE(card->HasAppeared());
  EXPECT_TRUE(card->HasFinished());
  IObject* gems = nullptr;
  // Six gem effects exist, one for each count and place, and a single reward may start just one of
  // them.
  for (IObject* effect : dialog->GetGemEffects())
    if (effect->IsVisible()) {
      EXPECT_EQ(gems, nullptr) << "only the effect of card 1 of 1";
      gems = effect;
    }
  ASSERT_NE(gems, nullptr);
  EXPECT_STREQ(gems->GetName(), "Gems11");

  auto* hud = dynamic_cast<CHUD*>(game->GetHUD());
  ASSERT_NE(hud, nullptr);
  // The gems reach the HUD as pending while the effect still runs; the wait for the effect's end
  // comes afterwards.
  ASSERT_TRUE(RunUntil([&] { return dialog->AreGemsCounted(); }));
  EXPECT_EQ(hud->GetPendingGems(), 40);
  ASSERT_TRUE(RunUntil([&] { return !dialog->AreGemEffectsRunning(); }));
  EXPECT_FALSE(gems->IsVisible());
  // The close button comes back only after the gem effect is over, so the player cannot leave in
  // the middle of the reveal.
  ASSERT_TRUE(RunUntil([&] { return dialog->GetButton(Dialog::CloseButton)->m_state == Available; }));
  EXPECT_TRUE(dialog->GetButton(Dialog::CloseButton)->IsVisible());
  EXPECT_FALSE(dialog->GetButton(Dialog::TryAgainButton)->IsVisible()) << "no \"Lootbox\" offer to buy again";
  EXPECT_EQ(dialog->GetPhase(), Dialog::Revealed);
  EXPECT_FALSE(dialog->IsWarningNeeded());
  // The title has faded in, in its own colour.
  const Ulmara::RGBA title = dialog->GetTextList(Dialog::YouWin)[1]->GetColor();
  EXPECT_EQ((std::vector<int>{title.r, title.g, title.b, title.a}), (std::vector<int>{255, 214, 90, 255}));
}

TEST_F(LootBoxIntroDialogTest, ThePieWaitsForTheAnswerAndRunsWhatWaitedAtTheEndOfItsTurn)
{
  struct Case {
    bool box;
    int action;
  };
  for (const Case& c : {Case{true, Dialog::CPieLoadingControl::OpenAction},
                        Case{false, Dialog::CPieLoadingControl::PurchaseAction}}) {
    SCOPED_TRACE(c.box);
    dialog->Clear();
    Open();
    // The request from Open has no answer yet, so the press can only show the pie and note the
    // wish to buy.
    dialog->OnUnlock();
    Dialog::CPieLoadingControl* pie = dialog->GetPieControl();
    ASSERT_TRUE(pie->IsShown());
    EXPECT_TRUE(dialog->IsWaitingToBuy());
    for (int slot : {Dialog::UnlockButton, Dialog::CloseButton})
      EXPECT_EQ(dialog->GetButton(slot)->m_state, Hidden) << slot;
    dialog->OnUnlock();
    EXPECT_TRUE(pie->IsShown()) << "a second press changes nothing";

    if (c.box)
      AnswerWithBox("box-5", 10);
    else
      dialog->OnGetAnswer();
    // The answer is kept as a pending action and the pie is sped up; the action runs when the turn
    // ends. A box leads to opening it, and no box leads to the purchase.
    EXPECT_EQ(pie->GetPendingAction(), c.action);
    EXPECT_FLOAT_EQ(pie->GetPie().m_fSpeed, Dialog::CPieLoadingControl::kFinishSpeed);
    EXPECT_FALSE(dialog->IsOpeningPending()) << "not before the pie's turn ends";
    EXPECT_EQ(dialog->GetPhase(), Dialog::Intro);
    // 0.5 s at triple speed is about 0.17 s, or nine frames, so the limit of 50 frames leaves
    // ample room.
    ASSERT_TRUE(RunUntil([&] { return !pie->IsShown(); }, 50)) << "half a second at three times the speed";
    EXPECT_EQ(pie->GetPendingAction(), Dialog::CPieLoadingControl::NoAction);
    EXPECT_FALSE(dialog->IsWaitingToBuy());
    EXPECT_EQ(dialog->IsOpeningPending(), c.box);
    EXPECT_EQ(dialog->GetPhase(), c.box ? Dialog::Loading : Dialog::Intro);
    EXPECT_EQ(dialog->GetButton(Dialog::UnlockButton)->m_state, Available);
  }
}

TEST_F(LootBoxWithoutPieTest, WhatWaitedForThePieRunsAtOnceWhenItsLayoutIsMissing)
{
  for (const bool box : {true, false}) {
    SCOPED_TRACE(box ? "a box waits" : "no box");
    dialog->Clear();
    Open();
    dialog->OnUnlock();
    Dialog::CPieLoadingControl* pie = dialog->GetPieControl();
    ASSERT_NE(pie, nullptr);
    // The control exists and keeps its state even with no skeleton behind it, so the code that
    // shows and finishes the pie needs no special case.
    EXPECT_EQ(pie->GetPie().GetSpine(), nullptr);
    ASSERT_TRUE(pie->IsShown()) << "shown, drawing nothing";
    EXPECT_TRUE(dialog->IsWaitingToBuy());
    if (box)
      AnswerWithBox("box-7", 10);
    else
      dialog->OnGetAnswer();
    // A single frame is enough: with no animation there is no end of turn to wait for, and waiting
    // for one would leave the player stuck.
    dialog->Update(0.02f);
    EXPECT_FALSE(pie->IsShown()) << "no turn to wait for";
    EXPECT_EQ(pie->GetPendingAction(), Dialog::CPieLoadingControl::NoAction);
    EXPECT_FALSE(dialog->IsWaitingToBuy());
    EXPECT_EQ(dialog->IsOpeningPending(), box);
    EXPECT_EQ(dialog->GetPhase(), box ? Dialog::Loading : Dialog::Intro);
    if (!box) {
      EXPECT_EQ(dialog->GetButton(Dialog::UnlockButton)->m_state, Available);
    }
  }
}

TEST_F(LootBoxIntroDialogTest, AnotherDialogHidesThePieUntilItClosesUnlessTheWalletIsBusy)
{
  Open();
  dialog->OnUnlock();
  Dialog::CPieLoadingControl* pie = dialog->GetPieControl();
  // The argument and the event live only for this call, so the dialog has to read them inside
  // OnEvent.
  auto send = [&](EUserEventType type, int kind) {
    CDialogArg arg;
    arg.m_iDialogId = kind;
    Ulmara::SEvent event{int(type), &arg};
    dialog->OnEvent(&event);
  };
  send(EUserEventType::DialogLoaded, EDialogID::CurrencyNoInternet);
  EXPECT_FALSE(pie->IsShown());
  EXPECT_TRUE(dialog->IsPieHiddenByDialog());
  // Hiding the pie does not end the wait, so the buttons stay locked behind the other dialog.
  EXPECT_EQ(dialog->GetButton(Dialog::UnlockButton)->m_state, Hidden) << "still waiting";
  send(EUserEventType::DialogClosed, EDialogID::LootBoxIntro);
  EXPECT_FALSE(pie->IsShown()) << "its own closing is not another dialog's";
  send(EUserEventType::DialogClosed, EDialogID::CurrencyNoInternet);
  EXPECT_TRUE(pie->IsShown());
  EXPECT_FALSE(dialog->IsPieHiddenByDialog());

  // Finishing, it comes back at its finishing speed; with the wallet busy it stops.
  dialog->OnGetAnswer();
  // A dialog that comes and goes while the pie finishes must not slow it to its normal speed or
  // lose the pending purchase.
  send(EUserEventType::DialogLoaded, EDialogID::CurrencyTimeout);
  send(EUserEventType::DialogClosed, EDialogID::CurrencyTimeout);
  EXPECT_FLOAT_EQ(pie->GetPie().m_fSpeed, Dialog::CPieLoadingControl::kFinishSpeed);
  send(EUserEventType::DialogLoaded, EDialogID::CurrencyTimeout);
  // The purchase ends while the pie is hidden and makes the wallet busy. When the other dialog
  // closes, the pie therefore stays away, the pending action is dropped and the unlock button
  // works again.
  host.listeners[0]->OnPurchaseFinished(0, 0, 1, 0);
  ASSERT_TRUE(dialog->IsWalletBusy());
  send(EUserEventType::DialogClosed, EDialogID::CurrencyTimeout);
  EXPECT_FALSE(pie->IsShown());
  EXPECT_EQ(pie->GetPendingAction(), Dialog::CPieLoadingControl::NoAction);
  EXPECT_EQ(dialog->GetButton(Dialog::UnlockButton)->m_state, Available);
}

TEST_F(LootBoxIntroDialogTest, APhraseTextInTheParticipationLayoutGetsItsWordsAndGivesThemBack)
{
  Ulmara::CResourceDictionary* words = LoadDictionary("LootBoxWords", {{"LOOTBOX_YOU_WIN", "You win!"}});
  // Unloaded on purpose, so that the words can only appear if the dialog itself asks for the
  // dictionary.
  words->Unload();
  ASSERT_FALSE(words->IsLoaded());
  dialog->Load(1);
  CommitQueuedLoads(Manager());
  // The screen reads its words from a dictionary only the layouts name.
  L::CTextObject* youWin = nullptr;
  // The title sits one level down, in a layout embedded in the intro, so the search goes through
  // the layout of each scene object. The exact name keeps "YouWinLatin" out.
  for (IObject* root : dialog->GetLayout()->GetRoot()->GetChildren())
    if (auto* scene = dynamic_cast<L::CSceneObject*>(root); scene && scene->GetLayout())
      for (IObject* child : scene->GetLayout()->GetRoot()->GetChildren())
        if (child->GetName() && std::string(child->GetName()) == "YouWin")
          youWin = dynamic_cast<L::CTextObject*>(child);
  ASSERT_NE(youWin, nullptr);
  // Changed after the layouts are there but before the second load step and the build, so the
  // dialog finds the phrase text as if the layout had named it.
  youWin->SetTextSource(new L::CPhraseText(words, "LOOTBOX_YOU_WIN"));
  dialog->Load(2);
  CommitQueuedLoads(Manager());
  ASSERT_TRUE(dialog->BuildFromLayout());
  dialog->m_bOpen = true;
  EXPECT_EQ(words->m_iRequestCount, 0) << "the title shows with the reveal only";
  AnswerWithBox("box-2", 5);
  // The request comes with the answer, ahead of the reveal, so that the words are ready when the
  // title fades in. Releasing the layout must give back exactly this one request.
  EXPECT_EQ(words->m_iRequestCount, 1);
  CommitQueuedLoads(Manager());
  ASSERT_TRUE(words->IsLoaded());
  ASSERT_NE(youWin->GetText(), nullptr);
  EXPECT_STREQ(youWin->GetText(), "You win!");
  dialog->ReleaseLayout();
  EXPECT_EQ(words->m_iRequestCount, 0);
}

TEST_F(LootBoxIntroDialogTest, OutsideTheScriptLanguagesTheFirstYouWinAndMysteryTextsNeverShow)
{
  Open();
  // In layout order: the first is the Latin variant, the second the one for other languages.
  const std::vector<IObject*>& mystery = dialog->GetTextList(Dialog::MysteryBox);
  ASSERT_EQ(mystery.size(), 2u);
  EXPECT_FALSE(mystery[0]->IsVisible());
  EXPECT_TRUE(mystery[1]->IsVisible());
}

// The box's skeleton shows on the intro and while the box opens: each of
// the two holds it, and it is given back with the last of them.
TEST_F(LootBoxIntroDialogTest, EachScreenHoldsItsResourcesOnlyWhileItMayShow)
{
  // Supplies a running "Lootbox" offer; the button to try again stays hidden without one.
  RvsOfflineBackend backend("loot_box_groups");
  backend.Add(7, RvsUsableDescriptor("Lootbox"));
  Ulmara::CResourceBase* box = Manager()->FindResource("SpineAnim:Box");
  // Counts are compared with this start value, as the fixture may hold the skeleton too. The intro
  // adds one, the answer a second, the faded intro takes one back, and the release returns to the
  // start.
  const int base = box->m_iRequestCount;
  // One flag for each group, in the order intro, wheel, box opening, reveal.
  auto loaded = [&] {
    std::vector<bool> groups;
    for (int group = 0; group < Dialog::kResourceGroups; ++group)
      groups.push_back(dialog->GetResourceGroup(group).loaded);
    return groups;
  };
  Open();
  EXPECT_EQ(loaded(), (std::vector<bool>{true, true, false, false})) << "the intro and its wheel";
  EXPECT_EQ(box->m_iRequestCount, base + 1);
  AnswerWithBox("box-8", 40);
  EXPECT_EQ(loaded(), (std::vector<bool>{true, true, true, true})) << "the box and the reveal come with the opening";
  EXPECT_EQ(box->m_iRequestCount, base + 2);
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Participation; }));
  EXPECT_EQ(loaded(), (std::vector<bool>{false, true, true, true})) << "the intro has faded";
  EXPECT_EQ(box->m_iRequestCount, base + 1);

  ASSERT_TRUE(RunUntil([&] { return dialog->GetButton(Dialog::TryAgainButton)->m_state == Available; }));
  dialog->OnTryAgain();
  // The intro is loaded again while the reveal is still on screen, so for a while all four groups
  // are held.
  EXPECT_EQ(loaded(), (std::vector<bool>{true, true, true, true}));
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Intro; }));
  EXPECT_EQ(loaded(), (std::vector<bool>{true, true, false, false})) << "back on the intro";
  EXPECT_EQ(box->m_iRequestCount, base + 1);
  dialog->ReleaseLayout();
  EXPECT_EQ(loaded(), std::vector<bool>(4, false));
  EXPECT_EQ(box->m_iRequestCount, base);
}

TEST_F(LootBoxIntroDialogTest, TheGemLettersArePlacedForTheScriptOfTheSavedLanguage)
{
  struct Case {
    Zarn::ELanguage language;
    float lx, ly, mx, my;
  };
  // The language is global, so it is kept here and put back after the loop.
  const Zarn::ELanguage saved = Zarn::g_CurrentLanguage;
  for (const Case& c : {Case{Zarn::LANG_US, 0.04f, 0.19f, 0.04f, 0.19f}, Case{Zarn::LANG_JP, -0.04f, 0.25f, 0.09f, 0.25f},
                        Case{Zarn::LANG_ZH_HANT, 0.02f, 0.25f, 0.09f, 0.23f},
                        Case{Zarn::LANG_KO, -0.02f, 0.12f, -0.02f, 0.12f}}) {
    SCOPED_TRACE(int(c.language));
    Zarn::g_CurrentLanguage = c.language;
    // The dialog is built again for each language, because the letters are placed while it opens.
    dialog->Clear();
    Open();
    ASSERT_NE(dialog->GetImageBinder(), nullptr);
    const auto& bindings = dialog->GetImageBinder()->GetBindings();
    // The letters l and m in a text stand for the gem icon at two scales. In the first and last
    // case they share one offset, while the two in between move each letter separately.
    ASSERT_EQ(bindings.size(), 2u);
    const Ulmara::ImageBinder::SBinding& l = bindings.at('l');
    const Ulmara::ImageBinder::SBinding& m = bindings.at('m');
    EXPECT_EQ(l.resource, Dialog::kGemsIcon);
    EXPECT_FLOAT_EQ(l.scale, 1.0f);
    EXPECT_FLOAT_EQ(m.scale, 0.95f);
    EXPECT_FLOAT_EQ(l.offsetX, c.lx);
    EXPECT_FLOAT_EQ(l.offsetY, c.ly);
    EXPECT_FLOAT_EQ(m.offsetX, c.mx);
    EXPECT_FLOAT_EQ(m.offsetY, c.my);
  }
  Zarn::g_CurrentLanguage = saved;
  dialog->Clear();
  EXPECT_EQ(dialog->GetImageBinder(), nullptr);
}

TEST_F(LootBoxIntroDialogTest, TryAgainWhileTheOfferRunsTurnsTheWheelAgain)
{
  RvsOfflineBackend backend("loot_box_try_again");
  // With this offer running the dialog lets the player buy again after the reveal.
  backend.Add(7, RvsUsableDescriptor("Lootbox"));
  Open();
  AnswerWithBox("box-6", 40);
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Revealed; }));
  CButton* tryAgain = dialog->GetButton(Dialog::TryAgainButton);
  ASSERT_TRUE(RunUntil([&] { return tryAgain->m_state == Available; }));
  EXPECT_TRUE(tryAgain->IsVisible());
  const CRewardsLayout::CLayout* card = dialog->GetRewardsLayout()->FindLayout(1, 1);
  ASSERT_TRUE(card->GetRoot()->IsVisible());

  dialog->OnTryAgain();
  EXPECT_EQ(dialog->GetPhase(), Dialog::Returning);
  // A second press during the return must not start it over.
  dialog->OnTryAgain();
  EXPECT_EQ(dialog->GetPhase(), Dialog::Returning) << "only from the reveal";
  // As after an answer, the phase waits until no asynchronous load is pending.
  Manager()->ClearAsyncPending();
  dialog->Update(0.02f);
  EXPECT_EQ(dialog->GetWheel()->GetPrizePosition(), Dialog::CWheel::kStartPosition);
  EXPECT_FALSE(card->GetRoot()->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Intro; }));
  EXPECT_FALSE(dialog->IsOpeningPending());
  for (int slot : {Dialog::UnlockButton, Dialog::HelpButton, Dialog::CloseButton})
    EXPECT_EQ(dialog->GetButton(slot)->m_state, Available) << slot;
  EXPECT_EQ(tryAgain->m_state, Hidden);
  const Vector2 scale = dialog->GetObject("LootBox_Animation")->GetScale();
  // The opening left the box at 1.6 times its base scale, which would carry over into the intro.
  EXPECT_NEAR(scale.x, dialog->GetBox()->GetBaseScale().x, 1e-4f) << "the box is small again";
  // The wheel turns as before.
  const int position = dialog->GetWheel()->GetPrizePosition();
  Run(1.0f);
  // One step down with a wrap: from 5 to 4, and from 0 to (0 + 10 - 1) % 10 = 9. Adding the frame
  // count first keeps the left side of % from being negative.
  EXPECT_EQ(dialog->GetWheel()->GetPrizePosition(), (position + Dialog::CWheel::kFrames - 1) % Dialog::CWheel::kFrames);
}

// Where the player is when a box holding restaurant 2's oven opens, and
// whether the warning follows the reveal.
struct LootBoxWarningCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
  const char* where;
  int screen;
  int levelPhase;
  // The restaurant being played; the oven is for restaurant 2, so only that number can lead to a
  // warning.
  int played;
  bool ovenMaxed; // the box gives its gems instead
  bool warned;
};

// Restaurant 2, open, with its oven pictured on the cards and the configs
// and item catalogue the appliance tool reads.
class LootBoxWarningTest : public LootBoxIntroDialogTest,
                           public testing::WithParamInterface<LootBoxWarningCase> {
protected:
  void SetUp() override
  {
    SetUpScreen(true, {ButtonLayouts::Child("Sprite2D", 1, "Oven02",
                                            {{"LootBoxRewardType", "string", "Apparatus"},
                                             {"PlaceNR", "int", "2"},
                                             {"Apparatus_Loc02", "string", "Oven"}})});
    for (int r : {1, 2})
      RewardsSupport::WriteRestaurantConfigs(r, [this](const std::string& name, const std::string& text) {
        WriteXml(name.c_str(), name + ".xml", text);
      });
    Currency::BuildItemCatalog(kLocationCount);
    // An access value of 0 marks the restaurant as open.
    game->GetSaveData()->Location(2)->access = 0;
  }
  void TearDown() override
  {
    LootBoxIntroDialogTest::TearDown();
    // The catalogue is global and would otherwise stay filled for later tests.
    Currency::ItemCatalog().clear();
  }
  int WarningsShown() const
  {
    // Ids and values run in parallel: entry i counts when it asks to show a dialog and its value
    // is the warning's id.
    int shown = 0;
    for (size_t i = 0; i < events.ids.size(); ++i)
      shown += events.ids[i] == int(EUserEventType::ShowDialog) && events.values[i] == EDialogID::LootBoxWarning;
    return shown;
  }
};

TEST_P(LootBoxWarningTest, AnOvenForTheRestaurantOfTheRunningLevelWarnsAtTheEndOfTheReveal)
{
  const LootBoxWarningCase& c = GetParam();
  // An oven already at its highest level cannot be improved, so the box gives its gem value
  // instead.
  if (c.ovenMaxed)
    CRewardsTools::SetSavedApparatusLevel(2, 0, GetApparatusMaxLevel(2, 0), 1, *game->GetSaveData());
  Open();
  game->m_iCurrentAppStateKind = c.screen;
  game->m_iLevelPhase = c.levelPhase;
  game->m_iCurrentLocation = c.played;
  Tools::RewardAnswer oven{"Apparatus"};
  // Names item 0 of restaurant 2, as the checks on the parsed reward confirm. The 30 gems count
  // only when the oven is exchanged.
  oven.subset = {"D:2:I:0"};
  oven.gemsEquivalent = 30;
  wallet.rewards = Tools::WriteRewardAnswer({oven});
  wallet.id = "box-oven";
  dialog->OnGetAnswer();
  Manager()->ClearAsyncPending();
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPhase() == Dialog::Revealed; }));
  const SReward& reward = dialog->GetRewardsHelper().GetReward(0);
  EXPECT_EQ(reward.restaurant, 2);
  EXPECT_EQ(reward.index, 0);
  EXPECT_EQ(dialog->GetRewardsHelper().GetTool(RewardApparatus).IsExchanged(reward), c.ovenMaxed);
  EXPECT_EQ(WarningsShown(), 0) << "not while the cards come";
  // An exchanged card turns into gems when the player taps it.
  const CRewardsLayout::CLayout* card = dialog->GetRewardsLayout()->FindLayout(1, 1);
  ASSERT_TRUE(RunUntil([&] { return card->HasAppeared(); }));
  // Sent in every case; where nothing is exchanged it brings no gems and the total stays 0.
  dialog->OnPointerDown({0.0f, 0.0f});

  ASSERT_TRUE(RunUntil([&] { return dialog->GetButton(Dialog::CloseButton)->m_state == Available; }));
  EXPECT_EQ(WarningsShown(), c.warned ? 1 : 0);
  EXPECT_EQ(dialog->GetRewardsHelper().GetGemTotal(), c.ovenMaxed ? 30 : 0);
}

// The first case meets all conditions for the warning: game screen, level phase 0, restaurant 2
// and an oven that is kept. Each of the others changes one of these, so a failure points at the
// condition that is no longer respected.
INSTANTIATE_TEST_SUITE_P(
    Where, LootBoxWarningTest,
    testing::Values(LootBoxWarningCase{"RunningLevelOfRestaurant2", GameScreen, 0, 2, false, true},
                    LootBoxWarningCase{"RunningLevelOfRestaurant1", GameScreen, 0, 1, false, false},
                    LootBoxWarningCase{"LevelOfRestaurant2Ended", GameScreen, 1, 2, false, false},
                    LootBoxWarningCase{"Restaurant2OutsideALevel", LocationScreen, 0, 2, false, false},
                    LootBoxWarningCase{"OvenExchangedForGems", GameScreen, 0, 2, true, false}),
    [](const testing::TestParamInfo<LootBoxWarningCase>& info) { return std::string(info.param.where); });

} // namespace LootBoxIntroTesting
