/*
 * Follows the holiday bonus from the check that asks for the dialog to the tap on the present and
 * the payment of the gems. PrepareBonus sets up a layout, an occasion, the flags and a known
 * number of gems, and Open loads, builds and shows the dialog. The tap claims the bonus by
 * clearing the pending bit. The gems come later, driven by Update and the progress of the effect,
 * or at once if the effect has no emitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Events/ovHolidayDailyBonusDialog.h"
#include "Src/Dialogs/Events/ovOccasions.h"
#include "Src/Game/ovReturnRewards.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;

// Notes the dialogs closed.
class BonusTestDialogs : public ResultDialogs {
public:
  using ResultDialogs::ResultDialogs;
  // The request is only noted and nothing is closed, so a test can go on reading the dialog
  // afterwards.
  bool CloseDialog(int kind, bool) override
  {
    closed.push_back(kind);
    return true;
  }
  std::vector<int> closed;
};

Tools::SLayoutObject BonusPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  // A null part leaves the tag out, as for the pumpkin, which is marked by its occasion instead.
  if (part)
    more.push_back({"UI_HolidayDialogPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

std::vector<Tools::SLayoutObject> BonusLayout(const char* emitter)
{
  Tools::SLayoutObject present = BonusPart("Layout2D", 3, "Present", "Button_HappyBirthday");
  present.record = Tools::AssetRecord("Layout2D:HUDButton");
  Tools::SLayoutObject gems = BonusPart("Effect", 6, "Gems", "Animation_Gems");
  // The emitter name decides which way the gems are paid: "Spark" gives a running effect, while
  // "NoSuchEmitter" leaves the effect without one.
  gems.record = Tools::EffectRecord("Effect:Spark", emitter);
  Tools::SLayoutObject pumpkin =
      BonusPart("Sprite2D", 1, "Pumpkin", nullptr, {{"Occasion", "string", "Halloween"}, {"Size", "Vector2", "0.1;0.1"}});
  return {present, gems, pumpkin};
}

class HolidayDailyBonusTest : public ResultScreenFixture {
protected:
  void PrepareBonus(const char* emitter)
  {
    Prepare({{"HolidayDailyBonus", BonusLayout(emitter)}}, {}, [this](SGameParts& parts) {
      parts.dialogs = [this](CGameData&) -> IDialogManager* {
        bonusDialogs = new BonusTestDialogs(log, "Dialogs");
        // Three pointers lead to the same manager: the fixture's two, and bonusDialogs, which
        // gives access to the closed list.
        dialogs = helpDialogs = bonusDialogs;
        return bonusDialogs;
      };
    });
    m_shownLayout = "HolidayDailyBonus";
    game->GetOccasions().assign({"Birthday"});
    // A second bit is set beside the pending one, so that the claim can be shown to clear just its
    // own: the flags must read 1 afterwards.
    SetHolidayFlags(game.get(), kDailyPendingBit | 1);
    game->GetSaveView()->Gems() = 10;
    dialog = std::make_unique<CHolidayDailyBonusDialog>(game.get());
  }
  void TearDown() override
  {
    // The dialog was made with a pointer to the game, so it goes before the base fixture takes the
    // game down.
    dialog.reset();
    ResultScreenFixture::TearDown();
  }
  void Open()
  {
    dialog->Load(1);
    dialog->Load(2);
    ASSERT_TRUE(dialog->BuildFromLayout());
    // Set by hand because the test makes the dialog itself and no manager opens it. The events are
    // emptied after OnShow, so that only those from the tap onward are counted.
    dialog->m_bOpen = true;
    dialog->OnShow();
    events.ids.clear();
    events.values.clear();
  }
  void TapPresent()
  {
    CButton* present = dialog->GetPresentButton();
    ASSERT_NE(present, nullptr);
    const Vector2 at = present->GetCenter();
    // The press goes to the button but the release goes to the dialog, which is what carries out
    // the claim.
    ASSERT_TRUE(present->OnPointerDown(at));
    EXPECT_TRUE(dialog->OnPointerUp(at));
  }
  int ShowDialogEvents(int kind) const
  {
    int count = 0;
    // ids and values run in parallel, one entry per event. The comparison adds 1 for a ShowDialog
    // event of the wanted kind and 0 for any other.
    for (size_t i = 0; i < events.ids.size(); ++i)
      count += events.ids[i] == int(EUserEventType::ShowDialog) && events.values[i] == kind;
    return count;
  }
  int GemsEvent() const
  {
    // Gives the value of the first such event, or -1 if none was sent.
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == int(EUserEventType::EarnedGems))
        return events.values[i];
    return -1;
  }

  std::unique_ptr<CHolidayDailyBonusDialog> dialog;
  BonusTestDialogs* bonusDialogs = nullptr;
};

TEST_F(HolidayDailyBonusTest, TheCheckOpensTheDialogOnlyWhenNothingStandsInTheWay)
{
  PrepareBonus("Spark");
  // Each refused case changes one thing in the "due" case: the flag, the dialog already open, or
  // the occasion. An openDialog of 0 means that none is open.
  const struct {
    const char* what;
    int flags;
    int openDialog;
    const char* occasion;
    bool opens;
  } cases[] = {{"due", kDailyPendingBit, 0, "Birthday", true},
               {"no bonus bit", 1, 0, "Birthday", false},
               {"updates open", kDailyPendingBit, EDialogID::Updates, "Birthday", false},
               {"already open", kDailyPendingBit, EDialogID::HolidayDailyBonus, "Birthday", false},
               {"no titled occasion", kDailyPendingBit, 0, "DailyPending", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetHolidayFlags(game.get(), c.flags);
    bonusDialogs->open.clear();
    if (c.openDialog)
      bonusDialogs->open.insert(c.openDialog);
    game->GetOccasions().assign({c.occasion});
    events.ids.clear();
    events.values.clear();
    CHolidayDailyBonusDialog::CheckAndOpen(game.get());
    EXPECT_EQ(ShowDialogEvents(EDialogID::HolidayDailyBonus), c.opens ? 1 : 0);
    EXPECT_EQ(GetHolidayFlags(game.get()), c.flags) << "the bit stays until the bonus is claimed";
  }
}

TEST_F(HolidayDailyBonusTest, OccasionsHaveTitlesAndClearingThemKeepsThePendingBonus)
{
  PrepareBonus("Spark");
  EXPECT_EQ(OccasionTitle("ValentineDay"), "DIALOG_VALENTINE_DAY");
  EXPECT_EQ(OccasionTitle("Festa_della_Repubblica"), "DIALOG_ITALY_HOLIDAY");
  EXPECT_EQ(OccasionTitle("DailyPending"), "");
  EXPECT_EQ(OccasionTitle("Easter"), "");
  EXPECT_TRUE(IsGiftOccasion("Halloween"));
  EXPECT_FALSE(IsGiftOccasion("DailyPending"));
  EXPECT_FALSE(IsGiftOccasion("Easter"));
  // 0x7F sets the seven lowest bits, and after the clearing only the pending bit may be left.
  SetHolidayFlags(game.get(), 0x7F);
  ClearOccasionWelcomeBits();
  EXPECT_EQ(GetHolidayFlags(game.get()), kDailyPendingBit);
}

TEST_F(HolidayDailyBonusTest, TheTapReportsTheBonusAndTheGemsComeOnceAsTheEffectPassesSixtyPercent)
{
  PrepareBonus("Spark");
  Open();
  // The pumpkin belongs to Halloween while the occasion is Birthday. It must be hidden and also be
  // absent from the requested objects.
  EXPECT_FALSE(ObjectIn("HolidayDailyBonus", "Pumpkin")->IsVisible());
  for (IObject* requested : dialog->GetRequested())
    EXPECT_NE(std::string(requested->GetName()), "Pumpkin");
  TapPresent();
  EXPECT_TRUE(dialog->IsClaimed());
  EXPECT_EQ(GetHolidayFlags(game.get()), 1);
  const std::vector<std::string> daily = WalletFields("daily");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_NE(daily[0].find("\"usedBonus\""), std::string::npos) << daily[0];
  EXPECT_EQ(daily[0].find("timestamp"), std::string::npos) << daily[0];
  EXPECT_EQ(daily[0].find("daysStraight"), std::string::npos) << daily[0];
  // The claim alone pays nothing while the effect runs: the save still has the 10 gems from
  // PrepareBonus.
  EXPECT_EQ(int(game->GetSaveView()->Gems()), 10);
  // A second tap is not taken: the present takes no more input.
  EXPECT_FALSE(dialog->GetPresentButton()->m_bInputEnabled);

  auto* emitter = static_cast<Ulmara::Layout::CEffectObject*>(dialog->GetGemsEffect())->GetEmitter();
  ASSERT_NE(emitter, nullptr);
  float grantedAt = -1.0f;
  // The loop ends when the dialog asks to be closed, or after 2000 frames of 0.02 s, which is 40
  // seconds, if it never does.
  for (int frame = 0; frame < 2000 && bonusDialogs->closed.empty(); ++frame) {
    dialog->Update(0.02f);
    // Takes the progress of the first frame in which the gems are granted; -1 means not yet. One
    // frame can step a little past the threshold, so the check below allows up to 0.7.
    if (grantedAt < 0.0f && dialog->AreGemsGranted())
      grantedAt = emitter->GetProgress();
  }
  // Granted in the frame that passed 60 %.
  EXPECT_GT(grantedAt, CHolidayDailyBonusDialog::kGrantProgress);
  EXPECT_LT(grantedAt, 0.7f);
  // From 10 to 12 and no further, although frames go on after the grant. The event carries 1, so
  // its value is not the number of gems added.
  EXPECT_EQ(int(game->GetSaveView()->Gems()), 12);
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 1);
  EXPECT_EQ(GemsEvent(), 1);
  EXPECT_EQ(hud->GetPendingGems(), CHolidayDailyBonusDialog::kBonusGems);
  EXPECT_EQ(bonusDialogs->closed, std::vector<int>{EDialogID::HolidayDailyBonus});
  EXPECT_EQ(emitter->m_iState, Ulmara::MagicParticles::CEmitter::kStopped);
}

TEST_F(HolidayDailyBonusTest, WithoutAnEmitterTheGemsComeOnTheTapAndTheDialogClosesNext)
{
  PrepareBonus("NoSuchEmitter");
  Open();
  TapPresent();
  // With no progress to wait for, the gems are already in the save when the tap returns. Nothing
  // is left pending on the display, and the closing still waits for the next Update.
  EXPECT_EQ(int(game->GetSaveView()->Gems()), 12);
  EXPECT_EQ(GemsEvent(), 1);
  EXPECT_EQ(hud->GetPendingGems(), 0);
  EXPECT_TRUE(bonusDialogs->closed.empty());
  dialog->Update(0.02f);
  EXPECT_EQ(bonusDialogs->closed, std::vector<int>{EDialogID::HolidayDailyBonus});
}

} // namespace
