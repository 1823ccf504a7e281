/*
 * Tests the promo-code dialogs in three settings: over a fake wallet that notes each redeem call,
 * over a render scene that shows how the text box is drawn, and over the real wallet talking to a
 * loopback server. Typed text and keyboard changes arrive as dispatcher events, and the entry acts
 * on them in its Update, so tests send an event, run a frame and then look. The announced code and
 * an unclaimed reward live in the game's save, reached through Words(), and this is how a reward
 * passes from one dialog to the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Currency/Status.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/System/DataFolder.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovHostPinger.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Dialogs/Wallet/ovRedeemCodeTexture.h"
#include "Src/Dialogs/Wallet/ovRedeemEnterCodeDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemPasteButton.h"
#include "Src/Dialogs/Wallet/ovRedeemErrorDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemRewardDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemWords.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Currency/WalletTestServer.h"
#include "Tests/Ovenfly/CodeFontSupport.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/ZTextConvert.h"
#include "ZarN/ZTextInput.h"

namespace {

using namespace WalletDialogsSupport;

// Gives an empty string for a null object, an object that is not a text and a text without
// content, so string comparisons never meet a null pointer.
const char* RedeemShownText(IObject* object)
{
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

// Common ground of all the tests below: opens the entry, plays the on-screen keyboard and reads
// both copies of the typed text, the dialog's and the input box's.
class RedeemDialogsTest : public WalletDialogsFixture {
protected:
  void TearDown() override
  {
    // The server time and the input text outlive a single test, so both are put back before the
    // dialogs are torn down.
    Platform::Companion::Communicator::SetServerTimeForTests(std::nullopt);
    Zarn::SetTextInputText("");
    WalletDialogsFixture::TearDown();
  }
  CRedeemEnterCodeDialog& Entry() { return Dialog<CRedeemEnterCodeDialog>(EDialogID::RedeemEnterCode); }
  // Opened and past its first frame.
  CRedeemEnterCodeDialog& OpenEntry()
  {
    // The first frame is part of opening: this is where an unclaimed reward makes the entry close
    // itself.
    manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
    Entry().Update(0.01f);
    return Entry();
  }
  // Sends the whole text of the box, as the event carries it, not one more keystroke. A second
  // call therefore replaces the first text.
  void Type(const std::string& text)
  {
    CStringArg arg(text.c_str());
    dispatcher.Send(int(EUserEventType::OSKTextChanged), &arg);
  }
  // Reads the text input's own line. The dialog must write its cut text back there, or the player
  // would go on editing text the dialog has already dropped.
  static std::string BoxText()
  {
    char line[Zarn::kTextInputLineSize];
    Zarn::ReadTextInputLine(line);
    return line;
  }
  // Makes a new view on each call. Values set through one are seen through the next, because they
  // are kept in the game and not in this object.
  CRedeemWords Words() { return CRedeemWords(game.get()); }
};

TEST_F(RedeemDialogsTest, TheCodeEntrysOkAndCloseAreDrawnOnceOpen)
{
  CRedeemEnterCodeDialog& entry = OpenEntry();
  for (const char* button : {"Ok", "Close"})
    EXPECT_TRUE(ButtonLayouts::FaceShown(entry.GetLayout(), button)) << button;
}

TEST_F(RedeemDialogsTest, TypingKeepsFiftyCharactersAndTheBoxGetsTheCutText)
{
  auto& entry = OpenEntry();
  EXPECT_EQ(entry.GetCodeText(), "Enter code") << "the placeholder while nothing is typed";
  // 60 characters go in and 50 remain, both in the dialog and in the input box.
  Type(std::string(60, 'K'));
  EXPECT_EQ(entry.GetCodeText(), std::string(50, 'K'));
  EXPECT_EQ(BoxText(), std::string(50, 'K'));
  EXPECT_TRUE(entry.GetDeleteButton()->IsVisible());
  // Without a line feed nothing is submitted, however long the text is.
  EXPECT_TRUE(wallet.redeems.empty());
}

TEST_F(RedeemDialogsTest, ATrailingLineFeedSubmitsTheCodeWithoutIt)
{
  auto& entry = OpenEntry();
  // Both line feeds are cut from the text, yet they lead to one submit, not two.
  Type("SPRING24\n\n");
  EXPECT_EQ(entry.GetCodeText(), "SPRING24");
  EXPECT_EQ(BoxText(), "SPRING24");
  entry.Update(0.01f);
  ASSERT_EQ(wallet.redeems.size(), 1u);
  EXPECT_EQ(wallet.redeems[0].type, "validate");
  EXPECT_EQ(wallet.redeems[0].code, "SPRING24");
  EXPECT_EQ(wallet.redeems[0].attempts, 2);
  EXPECT_TRUE(wallet.redeems[0].persistent);
  // The validate call passes a delegate because its answer decides what the dialog does next. The
  // later "used" report passes none.
  EXPECT_NE(wallet.redeems[0].delegate, nullptr);
  EXPECT_TRUE(entry.IsWaitingForAnswer());
  EXPECT_EQ(wallet.answersCleared, 1);
  // The typed code must not appear in any log line.
  for (const std::string& line : HUDTest::LoggedLines())
    EXPECT_EQ(line.find("SPRING24"), std::string::npos) << line;
}

TEST_F(RedeemDialogsTest, TheWalletDecidesWhetherASubmitIsSent)
{
  // A session without an integrity problem sends the code. Without a session the timeout notice is
  // shown instead, and with an integrity problem the integrity notice is shown, even though a
  // session exists.
  const struct {
    bool session, integrity;
    size_t sent;
    int timeouts, integrityShown;
  } cases[] = {{true, false, 1, 0, 0}, {false, false, 0, 1, 0}, {true, true, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session * 10 + c.integrity);
    // Assigned in place, so the dialogs go on using the same host object while its counters start
    // from zero.
    wallet = FakeWalletHost{};
    wallet.session = c.session;
    wallet.integrityProblem = c.integrity;
    auto& entry = OpenEntry();
    Type("CODE\n");
    entry.Update(0.01f);
    EXPECT_EQ(wallet.redeems.size(), c.sent);
    EXPECT_EQ(wallet.timeoutShown, c.timeouts);
    EXPECT_EQ(wallet.integrityShown, c.integrityShown);
    // Closes the entry and any notice, so that the next case opens a new entry that is not waiting
    // for an answer.
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(RedeemDialogsTest, ThePlaceholderBlinksAndSendsNothing)
{
  auto& entry = OpenEntry();
  Ulmara::Layout::CLayout2D* layout = entry.GetLayout();
  IObject* box = layout->FindObject("root/Box");
  ASSERT_NE(box, nullptr);
  const Vector2 ok = entry.GetOkButton()->GetCenter();
  // Presses and releases Ok while the box still shows the placeholder. That starts four blink
  // steps instead of a submit.
  entry.GetOkButton()->OnPointerDown(ok);
  EXPECT_TRUE(entry.OnPointerUp(ok));
  EXPECT_EQ(entry.GetBlinkStepsLeft(), 4);
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 255) << "the first step waits 0.5 s";
  // The steps fall at 0.5, 0.75, 1.0 and 1.25 s, so five frames of 0.25 s use them all up. These
  // frame lengths add up exactly in floating point, so no step slips into the next frame.
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 0);
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 255);
  entry.Update(0.25f);
  entry.Update(0.25f);
  EXPECT_EQ(entry.GetBlinkStepsLeft(), 0);
  EXPECT_EQ(box->GetAlphaI(), 255) << "the last step leaves it shown";
  EXPECT_TRUE(wallet.redeems.empty());
}

TEST_F(RedeemDialogsTest, AnUnclaimedStoredRewardClosesTheEntryAndOpensTheRewardAtOnce)
{
  CRedeemWords::SReward stored;
  // The save holds type and campaign as numbers. The reward dialog must get them back as names:
  // type 1 becomes "Coins" and campaign 1 becomes "Common".
  stored.coins = 100;
  stored.type = 1;
  stored.campaign = 1;
  Words().SetReward(stored);
  manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
  Entry().Update(0.01f);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemEnterCode));
  EXPECT_TRUE(Posted(EDialogID::RedeemReward));
  const auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward).GetReward();
  EXPECT_EQ(reward.coins, 100);
  EXPECT_EQ(reward.type, "Coins");
  EXPECT_EQ(reward.campaign, "Common");
}

TEST_F(RedeemDialogsTest, ACodeListIsStoredOnlyInsideItsCampaignAndWithoutAnUnclaimedReward)
{
  // Sets the clock the end times are compared with: 2000 is still to come and 900 is over.
  Platform::Companion::Communicator::SetServerTimeForTests(1000);
  // The first two cases are stored. The longer code is cut to 20 characters, and its campaign name
  // maps to 2. The others fail through an ended campaign, an empty code, an end that is no number,
  // or a reward of 5 coins still waiting.
  const struct {
    const char* end;
    const char* name;
    const char* code;
    int32_t rewardCoins;
    int32_t campaign;
    const char* stored;
  } cases[] = {{"2000", "Common", "SUMMER", 0, 1, "SUMMER"},
               {"2000", "Sodaglow", "FIZZ-THE-LONGEST-CODE-EVER", 0, 2, "FIZZ-THE-LONGEST-COD"},
               {"900", "Common", "SUMMER", 0, 0, ""},
               {"2000", "Common", "", 0, 0, ""},
               {"soon", "Common", "SUMMER", 0, 0, ""},
               {"2000", "Common", "SUMMER", 5, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CRedeemWords::SReward reward;
    reward.coins = c.rewardCoins;
    Words().SetReward(reward);
    // An older announcement is in place before each answer, so a rejected list must clear it and
    // not merely leave it alone.
    Words().SetAnnouncedCode(1, 5000, "OLD");
    wallet.answers = {{"end", c.end}, {"name", c.name}, {"code", c.code}};
    Entry().OnCodesAnswer();
    EXPECT_EQ(Words().GetCampaign(), c.campaign);
    EXPECT_EQ(Words().GetCode(), c.stored);
    EXPECT_TRUE(wallet.answers.empty()) << "the stored answers are cleared";
  }
}

// "Expired" and "Used" close the entry and forget the announced code. "Version" and "Unknown" keep
// both, so the player can go on from there.
TEST_F(RedeemDialogsTest, RefusalsOpenTheirDialogs)
{
  const struct {
    const char* error;
    int opened;
    bool entryOpen;
    bool codeKept;
  } cases[] = {{"Version", EDialogID::UpdateRequired, true, true},
               {"Expired", EDialogID::RedeemError, false, false},
               {"Used", EDialogID::RedeemError, false, false},
               {"Unknown", EDialogID::RedeemError, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Words().SetAnnouncedCode(1, 5000, "SUMMER");
    auto& entry = OpenEntry();
    Type("WRONG\n");
    entry.Update(0.01f);
    ASSERT_TRUE(entry.IsWaitingForAnswer());
    wallet.answers = {{"error", c.error}};
    entry.OnValidateAnswer();
    EXPECT_FALSE(entry.IsWaitingForAnswer());
    EXPECT_TRUE(Posted(c.opened));
    // Posted looks at the collected events, so they are emptied. Otherwise the next case could
    // pass on a dialog opened in this one.
    events.ids.clear();
    events.values.clear();
    EXPECT_EQ(manager->IsDialogOpen(EDialogID::RedeemEnterCode), c.entryOpen);
    EXPECT_EQ(Words().GetCode().empty(), !c.codeKept);
    if (c.opened == EDialogID::RedeemError) {
      EXPECT_EQ(Dialog<CRedeemErrorDialog>(EDialogID::RedeemError).GetError(), c.error);
    }
    EXPECT_FALSE(Words().HasUnclaimedReward()) << "a refusal changes no balance";
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(RedeemDialogsTest, ARewardAnsweredAfterTheEntryClosedIsOfferedAtTheNextOpening)
{
  wallet.answers = {{"type", "Coins_Gems"}, {"name", "Sodaglow"}, {"coins", "40"}, {"gems", "3"}, {"id", "77"}};
  // The answer comes while the entry is not open. The reward is saved rather than shown, and the
  // opening further down offers it.
  Entry().OnValidateAnswer();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemReward));
  const CRedeemWords::SReward stored = Words().GetReward();
  EXPECT_EQ(stored.coins, 40);
  EXPECT_EQ(stored.gems, 3);
  EXPECT_EQ(stored.id, 77);
  // "Coins_Gems" is stored as 3 and the campaign name as 2. Fields the answer does not carry, such
  // as the restaurant, become -1.
  EXPECT_EQ(stored.type, 3);
  EXPECT_EQ(stored.campaign, 2);
  EXPECT_EQ(stored.restaurant, -1);

  manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
  Entry().Update(0.01f);
  ASSERT_TRUE(Posted(EDialogID::RedeemReward));
  manager->ShowDialog(EDialogID::RedeemReward, false, 0);
  auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
  Ulmara::Layout::CLayout2D* layout = reward.GetLayout();
  // With both currencies in the reward, the combined text is used and the single coins text is
  // hidden.
  EXPECT_STREQ(RedeemShownText(layout->FindObject("root/BothText")), "3 gems and 40 coins");
  EXPECT_FALSE(layout->FindObject("root/CoinsText")->IsVisible());
  EXPECT_TRUE(layout->FindObject("root/PartnerOnly")->IsVisible());
}

// The save receives the full amounts at the tap. The HUD alone counts up, from a pending amount
// that shrinks frame by frame, so leaving early loses nothing.
TEST_F(RedeemDialogsTest, ClaimingCountsTheCurrenciesUpReportsTheUseAndForgetsTheReward)
{
  CRedeemWords::SReward stored;
  stored.coins = 300;
  stored.gems = 60;
  stored.id = 9;
  Words().SetReward(stored);
  SSaveDataView* save = game->GetSaveView();
  const uint32_t coins = save->Coins(), gems = save->Gems();
  auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
  // The fields are type, campaign, coins and gems, followed by the item's restaurant and level,
  // with its save index last. The item fields are -1 or 0 here because this reward is currency
  // only.
  reward.SetReward({"Coins_Gems", "Common", 300, 60, -1, -1, 0, -1});
  Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
  Tap(reward, reward.GetClaimButton());
  EXPECT_EQ(save->Coins(), coins + 300);
  EXPECT_EQ(save->Gems(), gems + 60);
  EXPECT_EQ(hud->GetPendingCoins(), 300);
  hud->Update(1.0f);
  // One update takes a thirtieth plus one: 300 / 30 + 1 = 11 leaves 289 coins, and 60 / 30 + 1 = 3
  // leaves 57 gems.
  EXPECT_EQ(hud->GetPendingCoins(), 300 - (300 / 30 + 1));
  EXPECT_EQ(hud->GetPendingGems(), 60 - (60 / 30 + 1));
  ASSERT_EQ(wallet.redeems.size(), 1u);
  EXPECT_EQ(wallet.redeems[0].type, "used");
  // The "used" report names the reward by its stored id, not by the code the player typed.
  EXPECT_EQ(wallet.redeems[0].code, "9");
  EXPECT_TRUE(wallet.redeems[0].persistent);
  EXPECT_EQ(wallet.redeems[0].delegate, nullptr);
  EXPECT_FALSE(Words().HasUnclaimedReward());
  EXPECT_EQ(Words().GetReward().id, 0);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemReward));
}

TEST_F(RedeemDialogsTest, AnItemGetsItsLevelAndAClosedRestaurantEntersTheGiftRingOnce)
{
  const int restaurant = 3;
  SLocationSave* block = game->GetLocationSave(restaurant);
  // Any access other than 0 means the restaurant is not open. That is why the gift goes into the
  // ring and a notice is shown.
  block->access = 1;
  // Frees every entry and then occupies the first one with another item, so the gift has to land
  // in entry 1.
  for (auto& entry : block->apparatus)
    entry.saveIndex = -1;
  block->apparatus[0].saveIndex = 2;
  CIntArrayInfoSaver* saver = game->GetInfoSaver();
  // The second claim gives the same item at level 3. It must raise the entry it already has and
  // must not add a second ring entry.
  for (int claim = 0; claim < 2; ++claim) {
    SCOPED_TRACE(claim);
    auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
    reward.SetReward({"Loc03_ColaDispenser", "Common", 0, 0, restaurant, 2 + claim, 1, 4});
    Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
    Tap(reward, reward.GetClaimButton());
    EXPECT_EQ(block->apparatus[1].saveIndex, 4) << "the first free entry";
    EXPECT_EQ(block->apparatus[1].level, 2 + claim);
    EXPECT_TRUE(Posted(EDialogID::RedeemError));
    EXPECT_EQ(Dialog<CRedeemErrorDialog>(EDialogID::RedeemError).GetError(), CRedeemErrorDialog::kGiftClaimed);
    manager->CloseAllDialogs(true, true);
  }
  int entries = 0;
  // Adds 1 for each ring slot that holds this restaurant; the comparison counts as 0 or 1.
  for (size_t slot = 0; slot < CIntArrayInfoSaver::kGiftRingSlots; ++slot)
    entries += saver->GiftRingGroup().Get(CIntArrayInfoSaver::kGiftRingFirst + slot) == restaurant;
  EXPECT_EQ(entries, 1);
}

// Numbers that belong to no restaurant give a log line and no gift notice, but the reward is still
// reported as used, so it is not offered again.
TEST_F(RedeemDialogsTest, ALocationOutsideTheGameWritesNothing)
{
  for (int restaurant : {0, 41, 1000}) {
    SCOPED_TRACE(restaurant);
    // Emptied for each case, so the line found below must come from this claim.
    HUDTest::LoggedLines().clear();
    auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
    reward.SetReward({"Loc03_Cola", "Common", 0, 0, restaurant, 2, 2, 4});
    Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
    Tap(reward, reward.GetClaimButton());
    EXPECT_FALSE(Posted(EDialogID::RedeemError)) << "no gift notice";
    EXPECT_EQ(wallet.redeems.back().type, "used") << "the reward is still used";
    bool logged = false;
    for (const std::string& line : HUDTest::LoggedLines())
      logged = logged || line.find("does not have") != std::string::npos;
    EXPECT_TRUE(logged);
    manager->CloseAllDialogs(true, true);
  }
}

// An object of the paste bubble's own copy of its nested layout.
IObject* RedeemPasteObject(CRedeemEnterCodeDialog& entry, const char* name)
{
  // Each step may fail: a missing object or one of another type gives null, and so does a scene
  // without a layout. Callers assert on the result.
  auto* paste = dynamic_cast<Ulmara::Layout::CSceneObject*>(entry.GetLayout()->FindObject("root/Paste"));
  Ulmara::Layout::CLayout2D* layout = paste ? paste->GetLayout() : nullptr;
  return layout ? layout->FindObject((std::string("root/") + name).c_str()) : nullptr;
}

TEST_F(RedeemDialogsTest, ThePasteBubbleWidensToATitleWiderThanTheGapOfItsSides)
{
  auto& entry = OpenEntry();
  CRedeemPasteButton* paste = entry.GetPasteButton();
  ASSERT_NE(paste, nullptr);
  // The sides leave a gap from -0.1 to 0.1, which is 0.2 wide. The title widths below are measured
  // against it.
  EXPECT_FLOAT_EQ(paste->GetLeftInnerEdge(), -0.1f);
  EXPECT_FLOAT_EQ(paste->GetRightInnerEdge(), 0.1f);
  IObject* left = RedeemPasteObject(entry, "LeftSide");
  IObject* right = RedeemPasteObject(entry, "RightSide");
  IObject* centre = RedeemPasteObject(entry, "Face");
  ASSERT_TRUE(left && right && centre);
  // Kept from before the widening, because the tap area must grow with the picture. Corner 0 is on
  // the left edge and corner 1 on the right.
  const float quadLeft = paste->GetHitQuads().front().corners[0].x;
  const float quadRight = paste->GetHitQuads().front().corners[1].x;

  paste->FitToTitle(0.15f);
  EXPECT_FLOAT_EQ(left->GetPosition().x, -0.12f) << "a title inside the gap changes nothing";
  EXPECT_FLOAT_EQ(centre->GetScale().x, 1.0f);

  // 0.3 is 0.1 wider than the gap, so each side moves out by 0.05, from 0.12 to 0.17. The face is
  // stretched by 0.3 / 0.2 = 1.5.
  paste->FitToTitle(0.3f);
  EXPECT_FLOAT_EQ(left->GetPosition().x, -0.17f);
  EXPECT_FLOAT_EQ(right->GetPosition().x, 0.17f);
  EXPECT_FLOAT_EQ(centre->GetScale().x, 1.5f);
  EXPECT_FLOAT_EQ(paste->GetHitQuads().front().corners[0].x, quadLeft - 0.05f);
  EXPECT_FLOAT_EQ(paste->GetHitQuads().front().corners[1].x, quadRight + 0.05f);
}

// The box's sprite shows "RT_Text", into which the typed code and its caret
// are drawn with the first font that draws glyphs.
TEST_F(RedeemDialogsTest, TheTypedCodeAndItsCaretAreDrawnIntoTheBoxsPicture)
{
  // The helper below creates the text services and releases them at the end, which would clash
  // with services somebody else had made.
  ASSERT_EQ(Zarn::Text::g_pTextServices, nullptr);
  // Ties the services to the scope of the test. The font member is built before the constructor
  // body adds it, and the destructor body releases the services before the font is destroyed, so
  // the services do not hold a dead font.
  struct SFontServices {
    SFontServices() { Zarn::Text::CreateTextServices()->GetFonts()->Add(CRedeemCodeTexture::kFontName, font.get()); }
    ~SFontServices() { Zarn::Text::ReleaseTextServices(); }
    std::unique_ptr<Zarn::Font::ZarnVectorFont> font = MakeCodeFont("redeem_code_box");
  } services;

  auto& entry = OpenEntry();
  const CRedeemCodeTexture* picture = entry.GetCodeTexture();
  ASSERT_NE(picture, nullptr);
  auto* box = dynamic_cast<Ulmara::Layout::CSpriteObject*>(entry.GetTextBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetImageSource()->GetBoundResource(), Manager()->FindResource("RT_Text"));
  EXPECT_EQ(picture->GetWidth(), 256) << "64 pixels high, as wide as the box is to its height";
  const int placeholder = picture->GetTextEnd();
  EXPECT_GT(placeholder, 0) << "the placeholder is drawn while nothing is typed";

  Type("AB");
  entry.Update(0.01f);
  const int typed = picture->GetTextEnd();
  EXPECT_GT(typed, 0);
  // "AB" takes less room than the placeholder "Enter code", which shows that the picture was drawn
  // anew and not drawn over.
  EXPECT_LT(typed, placeholder);
  CIntArg shown(1);
  dispatcher.Send(int(EUserEventType::OSKVisibilityChanged), &shown);
  // A frame long enough for the keyboard change to take effect. From then on the shown text
  // carries the caret as a trailing "|".
  entry.Update(0.2f);
  EXPECT_EQ(entry.GetCodeText(), "AB|");
  EXPECT_GT(picture->GetTextEnd(), typed) << "the caret is drawn too";

  // Closes the entry while the font still exists; the services are released when this scope ends.
  entry.Close(true);
}

// A dialog loaded over the entry (a wallet notice) unloads whatever nobody
// asked for; the box's picture is asked for while the entry has it.
TEST_F(RedeemDialogsTest, TheBoxsPictureOutlivesTheUnloadingOfUnusedResources)
{
  OpenEntry();
  Ulmara::CResourceBase* picture = Manager()->FindResource(CRedeemCodeTexture::kResourceName);
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->m_iRequestCount, 0) << "unloaded with the unused";
  Manager()->UnloadUnused();
  // The same pointer must come back, since the box's sprite goes on using that resource.
  EXPECT_EQ(Manager()->FindResource(CRedeemCodeTexture::kResourceName), picture);
  Entry().Close(true);
}

// The entry over a scene with the dialogs' layer, which its "TextBoxNode"
// joins while it is open.
class RedeemTextBoxTest : public RedeemDialogsTest {
protected:
  void SetUp() override
  {
    RedeemDialogsTest::SetUp();
    // The layer has to exist before an entry opens, because the entry puts its node there.
    render.GetSceneManager().InsertLayerAfter("GameDialogsHUD", Ulmara::CSceneManager::kDefaultLayer);
    Ulmara::g_pRenderModule = &render;
  }
  void TearDown() override
  {
    // The dialogs are torn down while the render module can still be reached, and the global
    // pointer is cleared afterwards, before the member it points to is destroyed.
    RedeemDialogsTest::TearDown();
    Ulmara::g_pRenderModule = nullptr;
  }
  // The real shade in place of the logged part.
  void AddParts(SGameParts& parts) override
  {
    parts.screenShade = [](CGameData&) -> IGamePart* { return new CShadeNode(); };
  }
  bool NodeInLayer(const char* name)
  {
    // Needs the layer added in SetUp, as the lookup result is used without a check. Entries
    // without a node are skipped.
    for (const auto& entry : render.GetSceneManager().FindLayer("GameDialogsHUD")->entries)
      if (entry.node && entry.node->m_sName == name)
        return true;
    return false;
  }
  void SetKeyboard(bool shown)
  {
    CIntArg arg(shown ? 1 : 0);
    dispatcher.Send(int(EUserEventType::OSKVisibilityChanged), &arg);
  }
  CShadeNode& Shade() { return *dynamic_cast<CShadeNode*>(game->GetScreenShade()); }
  IObject* Find(const char* path) { return Layout()->FindObject(path); }
  // Takes the layout from the resource and not from the dialog, so a test can move objects before
  // the entry opens.
  Ulmara::Layout::CLayout2D* Layout()
  {
    return dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("RedeemEnterCode"))->GetLayout();
  }

  Ulmara::CRenderModule render;
};

// The box, the delete button and the paste bubble are hidden as single objects and drawn as a
// group. The group is drawn either by the substitute, at the box's place in the layout, or by the
// node above the shade, and the test checks that the two take turns.
TEST_F(RedeemTextBoxTest, TheTextBoxGroupIsDrawnInItsPlaceAndOverTheShadeWhileTheKeyboardIsUp)
{
  auto& entry = OpenEntry();
  IObject* box = entry.GetTextBox();
  ASSERT_NE(box, nullptr);
  const std::vector<IObject*> group{Find("root/Delete"), Find("root/Paste"), box};
  for (IObject* object : group) {
    ASSERT_NE(object, nullptr);
    EXPECT_NE(std::find(entry.GetTextBoxGroup().begin(), entry.GetTextBoxGroup().end(), object),
              entry.GetTextBoxGroup().end())
        << object->GetName();
    EXPECT_FALSE(object->IsVisible()) << object->GetName() << " is drawn through the group only";
  }
  EXPECT_EQ(entry.GetTextBoxGroup().size(), group.size());
  Ulmara::Layout::CUserObject* substitute = entry.GetSubstitute();
  ASSERT_NE(substitute, nullptr);
  EXPECT_STREQ(substitute->GetName(), "Box.Substitute");
  // Directly after the box among the root's children, so the group keeps the box's place in the
  // drawing order.
  EXPECT_EQ(Layout()->GetRoot()->IndexOfChild(substitute), Layout()->GetRoot()->IndexOfChild(box) + 1);
  ASSERT_NE(entry.GetTextBoxNode(), nullptr);
  EXPECT_TRUE(NodeInLayer(CRedeemEnterCodeDialog::kTextBoxNodeName));

  // Each keyboard state applies once the debounce has run out.
  const struct {
    bool keyboard;
    float first, second;
  } steps[] = {{true, 0.1f, 0.1f}, {false, 0.1f, 0.1f}, {true, 0.05f, 0.2f}};
  bool onTop = false;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keyboard);
    SetKeyboard(step.keyboard);
    entry.Update(step.first);
    EXPECT_EQ(entry.GetTextBoxNode()->IsDrawn(), onTop) << "not before the debounce";
    entry.Update(step.second);
    onTop = step.keyboard;
    EXPECT_EQ(entry.GetTextBoxNode()->IsDrawn(), onTop);
    EXPECT_EQ(substitute->IsVisible(), !onTop);
    EXPECT_EQ(Shade().m_bShown, onTop);
    EXPECT_EQ(Shade().GetHoleMin().x, Shade().GetHoleMax().x) << "the shade has no hole";
  }

  // Closed while the keyboard is up, so closing itself has to take down the shade and remove the
  // node.
  entry.Close(true);
  EXPECT_FALSE(Shade().m_bShown);
  EXPECT_FALSE(NodeInLayer(CRedeemEnterCodeDialog::kTextBoxNodeName));
}

// A dialog loaded on top must not stand behind the shade. The event alone gives the drawing back
// to the substitute, without waiting for a further frame.
TEST_F(RedeemTextBoxTest, ADialogShownOverTheEntryTakesTheShadeAndTheNodeDown)
{
  auto& entry = OpenEntry();
  SetKeyboard(true);
  entry.Update(0.2f);
  ASSERT_TRUE(Shade().m_bShown);
  dispatcher.Send(int(EUserEventType::DialogLoaded));
  EXPECT_FALSE(Shade().m_bShown);
  EXPECT_FALSE(entry.GetTextBoxNode()->IsDrawn());
  EXPECT_TRUE(entry.GetSubstitute()->IsVisible());
}

// A box laid out lower than the keyboard allows stands at its lowest place
// with everything that belongs to it, the tap zone included.
TEST_F(RedeemTextBoxTest, ABoxBelowItsLowestPlaceIsRaisedWithItsGroup)
{
  // kRise is how far the box must climb from -0.95 to its lowest allowed place; everything in its
  // group has to move by the same amount.
  constexpr float kLow = -0.95f, kRise = CRedeemEnterCodeDialog::kLowestBoxY - kLow;
  Ulmara::Layout::IObject* box = Find("root/Box");
  Ulmara::Layout::IObject* zone = Find("root/Zone");
  ASSERT_TRUE(box && zone);
  // Moved before OpenEntry, because the entry raises the box while it opens.
  PlaceLayoutObject(box, {0.0f, kLow});
  PlaceLayoutObject(zone, {0.0f, kLow});
  const float deleteY = Find("root/Delete")->GetPosition().y;
  const float pasteY = Find("root/Paste")->GetPosition().y;

  auto& entry = OpenEntry();
  EXPECT_NEAR(box->GetPosition().y, CRedeemEnterCodeDialog::kLowestBoxY, 1e-5f);
  EXPECT_NEAR(Find("root/Delete")->GetPosition().y, deleteY + kRise, 1e-5f);
  EXPECT_NEAR(Find("root/Paste")->GetPosition().y, pasteY + kRise, 1e-5f);
  // The zone spans 0.1 each side of the box: a tap just above the raised
  // box's lower edge opens the keyboard, one just below it does not.
  const float bottom = entry.m_offset.y + CRedeemEnterCodeDialog::kLowestBoxY - 0.1f;
  EXPECT_FALSE(entry.OnPointerDown({entry.m_offset.x, bottom - 0.01f}));
  EXPECT_TRUE(entry.OnPointerDown({entry.m_offset.x, bottom + 0.01f})) << "dialog offset " << entry.m_offset.y;
  entry.Close(true);
  EXPECT_NEAR(box->GetPosition().y, CRedeemEnterCodeDialog::kLowestBoxY, 1e-5f) << "it stays raised";
}

// The promo-code dialogs over the game's own wallet, logged in to the
// loopback wallet server, which answers their "redeem" commands.
class RedeemOverWalletServer : public RedeemDialogsTest {
protected:
  // Used for the server and written into the settings file, so that both sides sign with the same
  // key.
  static constexpr const char* kKey = "Kq3vT8mZp1Lx7Rb2";
  using Answer = std::function<void(const std::string& request, Tools::SWalletResponse& answer)>;

  // The base fixture builds the game and its wallet first. After that come the settings, the
  // server's plan, the account in the save and the connection, and the login is awaited, so each
  // test starts with a session.
  void SetUp() override
  {
    RedeemDialogsTest::SetUp();
    Platform::Companion::Communicator::SetServerTimeForTests(1000);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Platform::System::SetDataFolder(MakeTestDir("redeem_server_" + name) + "/");
    std::ofstream(Platform::System::GetDataFolder() + "online.json")
        << "{\"walletAddress\":\"" << server.Address() << "\",\"signingKey\":\"" << kKey
        << "\",\"probeHosts\":[\"" << server.Address() << "\"],\"networkAvailable\":true}";
    // Answers each request in a message with the server's default answer plus a session and two
    // flags. If a test has set an answer and the message contains "redeem", that function may then
    // change the result.
    server.SetPlan([this](const SServedMessage& message) {
      std::string bytes;
      for (const std::string& id : message.requestIds) {
        Tools::SWalletResponse answer = server.AnswerTo(id);
        answer.sessionToken = Tools::SWalletToken{"session", "AB"};
        answer.flags = std::vector<std::string>{"passive", "enable-redeem"};
        {
          // AnswerRedeem takes the same lock, so a test can replace the function while the server
          // is answering.
          std::lock_guard lock(m_answerMutex);
          if (m_answer && message.bytes.find("redeem") != std::string::npos)
            m_answer(message.bytes, answer);
        }
        bytes += server.Write(answer);
      }
      return SServerReply{bytes};
    });
    // Takes the fake wallet away from each dialog that holds one, so that the dialogs work with
    // the game's own wallet.
    for (auto* node = manager->GetAllDialogs().head; node; node = node->next)
      if (auto* holder = dynamic_cast<CWalletHostHolder*>(node->payload))
        holder->SetWalletHost(nullptr);
    const std::string token = "player.AAEC";
    std::memcpy(data->Byte(273712), token.data(), token.size());
    // Bit 1 marks the account as set up, so the wallet logs in with the stored token instead of
    // migrating first.
    game->GetInfoSaver()->FlagWordGroup().Set(CIntArrayInfoSaver::kFlagWordIndex, 1);
    // The game's wallet was made before the settings: it probes the server
    // from now on.
    Currency::CHostPinger::SetHosts({server.Address()});
    Wallet().Connect();
    ASSERT_TRUE(Pump([this] { return !Wallet().GetSessionToken().empty(); }));
  }
  void TearDown() override
  {
    // The dialogs and the game go first, while their data folder is still set.
    RedeemDialogsTest::TearDown();
    Platform::System::SetDataFolder("");
  }
  CCurrencyManager& Wallet() { return *game->GetCurrencyManager(); }
  void AnswerRedeem(Answer answer)
  {
    std::lock_guard lock(m_answerMutex);
    m_answer = std::move(answer);
  }
  // Frames of the wallet and the entry until the condition holds.
  bool Pump(const std::function<bool()>& done)
  {
    // The limit is real time, because the answers come over sockets. Each pass gives the wallet
    // 0.05 s of game time and then sleeps for a millisecond so that the network can move on.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      Wallet().Update(0.05f);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Counts messages, not occurrences: a text found twice in one message adds 1.
  int Served(const std::string& text) const
  {
    int count = 0;
    for (const SServedMessage& message : server.Messages())
      count += message.bytes.find(text) != std::string::npos;
    return count;
  }

  // Declared before the server, so it is set up earlier and outlives it.
  WalletNetScope scope;
  WalletTestServer server{kKey, kWalletDeviceMs};

private:
  std::mutex m_answerMutex;
  Answer m_answer;
};

TEST_F(RedeemOverWalletServer, TheLoginAsksForTheCodeListAndItsAnswerIsStored)
{
  // Set only after SetUp has logged in, so the list is asked for again through the login notice
  // below.
  AnswerRedeem([](const std::string&, Tools::SWalletResponse& answer) {
    answer.extra = R"({"code":"SPRING24","end":"5000","name":"Common"})";
  });
  // The entry asks at every login it hears of.
  Wallet().NotifyLogin(currency::kStatusSucceeded);
  ASSERT_TRUE(Pump([this] { return Words().GetCode() == "SPRING24"; }));
  EXPECT_EQ(Words().GetCampaign(), 1);
  // At least one, because the login in SetUp may already have sent a "get" of its own.
  EXPECT_GE(Served("\"get\""), 1);
}

TEST_F(RedeemOverWalletServer, ASubmittedCodeIsValidatedAndItsRewardOffered)
{
  AnswerRedeem([](const std::string& request, Tools::SWalletResponse& answer) {
    // Other redeem messages, such as the request for the code list, keep the default answer and so
    // do not produce a reward.
    if (request.find("validate") != std::string::npos)
      answer.extra = R"({"type":"Coins","name":"Common","coins":"250","id":"31"})";
  });
  auto& entry = OpenEntry();
  Type("SPRING24\n");
  entry.Update(0.01f);
  ASSERT_TRUE(entry.IsWaitingForAnswer());
  ASSERT_TRUE(Pump([this] { return Words().HasUnclaimedReward(); }));
  EXPECT_EQ(Words().GetReward().coins, 250);
  EXPECT_EQ(Words().GetReward().id, 31);
  // The answer came through the wallet's frames alone. It ended the waiting and posted the reward
  // dialog without another frame of the entry.
  EXPECT_FALSE(entry.IsWaitingForAnswer());
  EXPECT_TRUE(Posted(EDialogID::RedeemReward));
  // The code went out in a single message although the wallet was pumped for many frames.
  EXPECT_EQ(Served("SPRING24"), 1);
}

TEST_F(RedeemOverWalletServer, AClaimedRewardReportsItsUseToTheServer)
{
  CRedeemWords::SReward stored;
  stored.coins = 300;
  stored.id = 9;
  Words().SetReward(stored);
  auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
  reward.SetReward({"Coins", "Common", 300, 0, -1, -1, 0, -1});
  Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
  Tap(reward, reward.GetClaimButton());
  EXPECT_FALSE(Words().HasUnclaimedReward());
  // An empty queue as well as the served message: the report must have been answered and removed,
  // not just sent.
  ASSERT_TRUE(Pump([this] { return Served("\"used\"") == 1 && Wallet().IsQueueEmpty(); }));
}

} // namespace
