/*
 * Drives a CRewardsLayout through its whole cycle against small layouts, a font and a skeleton
 * built in code. Set-up loads these resources and hands each card slot to the layout, which passes
 * the slot's help button back through a callback. A test then calls SetCards, Appear, Run to let
 * time pass, and ExchangeNext for a tap, in that order. Results are read from the animation on
 * track 0, the visibility of roots and text groups, and the allDone counter, which the completion
 * callback raises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovRewardTextGroup.h"
#include "Src/Dialogs/LootBox/ovRewardsLayout.h"
#include "Framework/Text/ulResourceFont.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace ResultScreenTest;
namespace L = Ulmara::Layout;

Tools::SLayoutObject CardPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  // The part string, not the object name, tags the child with its role, so "NameLong" here is the
  // part "LongItemName_Text".
  more.push_back({"UI_LootBoxRewardsPart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4)
    object.textSource = Tools::SLayoutTextSource{};
  return object;
}

// A name text, measured in the box font.
Tools::SLayoutObject NamePart(const char* name, const char* part)
{
  // "Font:Box" has to match the font that SetUp prepares, since the choice between the short and
  // the long name rests on the width measured in it.
  return CardPart("Text", 4, name, part, {{"Asset", "Asset", "Font:Box"}, {"FontSize", "float", "4"}});
}

// One card: its animation, the texts, the name limit, a help frame and button.
std::vector<Tools::SLayoutObject> CardLayout()
{
  Tools::SLayoutObject animation = CardPart("SpineAnim", 9, "Collection", "LootCollection_Animation");
  animation.record = Tools::SpineAnimRecord("SpineAnim:Card", "", "");
  Tools::SLayoutObject help = CardPart("Layout2D", 3, "Help", "Help_Button", {{"Size", "Vector2", "0.1;0.1"}});
  help.record = Tools::AssetRecord("Layout2D:HUDButton");
  return {animation,
          CardPart("Text", 4, "Refilled", "Refilled_Text"),
          CardPart("Text", 4, "RefilledLong", "Refilled_Text_Long"),
          CardPart("Text", 4, "UsedIn", "UsedIn_Text"),
          NamePart("NameLong", "LongItemName_Text"),
          NamePart("Name", "ItemName_Text"),
          CardPart("Text", 4, "Upgraded", "Upgraded_Text"),
          CardPart("Text", 4, "UpgradedLong", "Upgraded_Text_Long"),
          CardPart("Dummy", 0, "Limit", "ItemName_Length", {{"Size", "Vector2", "1;0.1"}}),
          CardPart("Dummy", 0, "Frame", "Help_Frame"),
          help};
}

// Card slots for one, two and three cards.
std::vector<Tools::SLayoutObject> SlotsLayout()
{
  // The nested loops yield count/place in the order 1/1, 2/1, 2/2, 3/1, 3/2, 3/3. Expectations on
  // ShownRoots index into this order, so two cards light up entries 1 and 2.
  std::vector<Tools::SLayoutObject> slots;
  for (int count = 1; count <= 3; ++count)
    for (int place = 1; place <= count; ++place) {
      const std::string name = "Card" + std::to_string(count) + std::to_string(place);
      Tools::SLayoutObject slot = ButtonLayouts::Child(
          "Layout2D", 3, name.c_str(),
          {{"Count", "int", std::to_string(count)}, {"PlaceNR", "int", std::to_string(place)}});
      // All six slots refer to the same card layout, so they differ only in Count and PlaceNR.
      slot.record = Tools::AssetRecord("LootCard");
      slots.push_back(slot);
    }
  return slots;
}

SRewardCard Card(bool exchange, int gems = -1, const char* name = "")
{
  SRewardCard card;
  card.cardType = RewardApparatus;
  card.exchange = exchange;
  card.gems = gems;
  card.itemName = name;
  // These are base names. An exchange card built here is expected to play "appear_exchange", so
  // the exchange variant is not chosen by the caller.
  card.appear = "appear";
  card.floating = "floating";
  card.disappear = "disappear";
  return card;
}

class RewardsLayoutTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    // The loader is registered before the skeleton is loaded, and the font loader likewise before
    // Prepare names the font.
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    // Each pair is an animation and its length in seconds. The times passed to Run depend on them:
    // 1.2 outlasts the 1.0 of an appearance, 0.7 the 0.5 of a gem exchange. There is no
    // "disappear" and no "appear_diamonds" here, and the last test relies on such gaps.
    LoadSpineResource(TestDir(), "Card",
                      {{"appear", 1.0f}, {"floating", 2.0f}, {"appear_exchange", 1.0f}, {"floating_exchange", 2.0f},
                       {"get_diamonds_exchange", 0.5f}, {"floating_exchanged_diamonds", 2.0f}});
    // The names are measured in a bitmap font, whose sheet is a texture.
    screen.Start(TestDir(), *Manager(), 200, 100);
    Manager()->AddLoader(new Ulmara::CResourceFont::Loader(5));
    WriteFont(TestDir(), "Box.fnt", AsciiBoxFont());
    Prepare({{"LootCard", CardLayout()}, {"LootSlots", SlotsLayout()}},
            {{"Font:Box", "<Font Name='Font:Box' FileName='Box'/>"}});
    rewards = std::make_unique<CRewardsLayout>([this] { ++allDone; });
    // Slots are added in child order, which GetLayouts then keeps. Each help button arrives as a
    // raw pointer and is owned by the fixture from then on.
    auto* root = static_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("LootSlots"))->GetLayout()->GetRoot();
    for (L::IObject* slot : root->GetChildren())
      rewards->AddLayout(slot, [this](CButton* button) { buttons.emplace_back(button); });
  }
  void TearDown() override
  {
    // The layout goes before the buttons. Left to the destructor, members would die in reverse
    // order of declaration, buttons first, so the explicit reset matters.
    rewards.reset();
    buttons.clear();
    screen.EndFrame();
    ResultScreenFixture::TearDown();
    HeadlessGameScreen::Reset();
  }
  void Run(float seconds)
  {
    // Time advances in steps of 0.05, so Run(1.2f) makes about 24 updates. Float rounding may add
    // or drop a step, which is why tests run a little longer than the animation they wait for.
    for (float t = 0.0f; t < seconds; t += 0.05f)
      rewards->Update(0.05f);
  }
  static std::string Playing(const CRewardsLayout::CLayout& layout)
  {
    auto* spine = static_cast<L::CSpineAnimObject*>(layout.GetAnimationObject());
    // An empty track gives an empty string, so a comparison with an animation name fails instead
    // of crashing.
    const Platform::Spine::TrackEntry* entry = spine->GetAnimation()->GetState()->GetCurrent(0);
    return entry && entry->animation ? entry->animation->Name() : "";
  }
  std::vector<bool> ShownRoots() const
  {
    // Reports the card's own root, not the slot around it. A root can count as shown here while
    // its parent slot is hidden.
    std::vector<bool> shown;
    for (const auto& layout : rewards->GetLayouts())
      shown.push_back(layout->GetRoot()->IsVisible());
    return shown;
  }

  HeadlessGameScreen screen;
  std::unique_ptr<CRewardsLayout> rewards;
  std::vector<std::unique_ptr<CButton>> buttons;
  int allDone = 0;
};

TEST_F(RewardsLayoutTest, EachCardTakesTheLayoutOfItsCountAndPlaceTheRestStayHidden)
{
  // One, two and three cards need 1 + 2 + 3 = 6 slots.
  ASSERT_EQ(rewards->GetLayouts().size(), 6u);
  EXPECT_EQ(buttons.size(), 6u) << "every slot hands its help button over";
  rewards->SetCards({Card(false, -1, "Mixer"), Card(false, -1, "Oven")});
  rewards->Appear();
  EXPECT_EQ(ShownRoots(), (std::vector<bool>{false, true, true, false, false, false}));
  // Holds although neither card can be exchanged.
  EXPECT_TRUE(rewards->IsWaitingForTaps());
  const CRewardsLayout::CLayout& second = *rewards->FindLayout(2, 2);
  EXPECT_EQ(Playing(second), "appear");
  EXPECT_TRUE(second.Group(CRewardsLayout::ItemName).IsShown());
  EXPECT_FALSE(second.Group(CRewardsLayout::LongItemName).IsShown());
  EXPECT_EQ(allDone, 0);
  Run(1.2f);
  EXPECT_EQ(Playing(second), "floating");
  EXPECT_EQ(allDone, 1) << "without exchange cards, all done once the last has appeared";
  // Three more seconds cover more than a full 2.0 second floating cycle, which must not report
  // completion again.
  Run(3.0f);
  EXPECT_EQ(allDone, 1);

  // Reset hides the cards but keeps the layouts, so the reference taken above is still used after
  // it.
  rewards->Reset();
  EXPECT_EQ(ShownRoots(), std::vector<bool>(6, false));
  EXPECT_FALSE(rewards->IsWaitingForTaps());
  EXPECT_FALSE(second.Group(CRewardsLayout::ItemName).IsShown());
}

TEST_F(RewardsLayoutTest, ACardAppearsEvenInASlotItsHostHid)
{
  // The loot-box screen hides every slot while it binds them.
  auto* slots = static_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("LootSlots"))->GetLayout()->GetRoot();
  for (L::IObject* slot : slots->GetChildren())
    slot->SetVisible(false);
  rewards->SetCards({Card(false, -1, "Mixer")});
  rewards->Appear();
  const CRewardsLayout::CLayout& card = *rewards->FindLayout(1, 1);
  ASSERT_EQ(card.GetRoot()->GetParent()->GetTypeID(), L::OBJECT_LAYOUT2D);
  EXPECT_TRUE(card.GetRoot()->GetParent()->IsVisible()) << "drawn only through its slot";
  // Only the slot in use is turned visible again; those of other counts stay as the host left
  // them.
  EXPECT_FALSE(rewards->FindLayout(2, 1)->GetRoot()->GetParent()->IsVisible());
}

TEST_F(RewardsLayoutTest, EachExchangeCardTakesOneTapOnceItHasAppeared)
{
  rewards->SetCards({Card(true, 40), Card(false), Card(true, 70)});
  rewards->Appear();
  const CRewardsLayout::CLayout& first = *rewards->FindLayout(3, 1);
  const CRewardsLayout::CLayout& third = *rewards->FindLayout(3, 3);
  EXPECT_EQ(Playing(first), "appear_exchange");
  // A tap during the appearance is dropped, not stored: after the run the first card is still
  // floating and waits for a new tap.
  rewards->ExchangeNext();
  EXPECT_EQ(Playing(first), "appear_exchange") << "not yet appeared";
  Run(1.2f);
  EXPECT_EQ(Playing(first), "floating_exchange");
  EXPECT_EQ(allDone, 0);

  rewards->ExchangeNext();
  EXPECT_EQ(Playing(first), "get_diamonds_exchange");
  EXPECT_EQ(Playing(third), "floating_exchange");
  EXPECT_TRUE(first.Group(CRewardsLayout::ItemNameClone).IsShown());
  // The second card is no exchange card, so this tap skips it and reaches the third.
  rewards->ExchangeNext();
  EXPECT_EQ(Playing(third), "get_diamonds_exchange");
  // Nothing is left to exchange, so this extra tap has no effect.
  rewards->ExchangeNext();
  Run(0.7f);
  EXPECT_EQ(Playing(first), "floating_exchanged_diamonds");
  EXPECT_EQ(Playing(third), "floating_exchanged_diamonds");
  EXPECT_TRUE(first.HasFinished());
  EXPECT_TRUE(first.GetHelpButton()->IsVisible());
  EXPECT_EQ(allDone, 1);
  Run(2.0f);
  EXPECT_EQ(allDone, 1);
}

TEST_F(RewardsLayoutTest, ACountWithoutCardLayoutsShowsNoCardAndEndsAsIfAllWereFinished)
{
  // No slot has a Count of 4. Completion is therefore reported from within Appear, before any
  // update, and later taps or time do not repeat it.
  std::vector<SRewardCard> four(4, Card(true, 10));
  rewards->SetCards(four);
  rewards->Appear();
  EXPECT_EQ(ShownRoots(), std::vector<bool>(6, false));
  EXPECT_EQ(allDone, 1);
  rewards->ExchangeNext();
  Run(1.0f);
  EXPECT_EQ(allDone, 1);
}

TEST_F(RewardsLayoutTest, TheGemNamesAreClonesOfTheNameTextsRightAfterThem)
{
  // The clones already exist once the slot is added, before any cards are set.
  const CRewardsLayout::CLayout& one = *rewards->FindLayout(1, 1);
  const std::vector<L::IObject*>& clones = one.Group(CRewardsLayout::ItemNameClone).GetTexts();
  ASSERT_EQ(clones.size(), 1u);
  const auto* root = static_cast<const L::CContainerObject*>(one.GetRoot());
  const L::IObject* name = one.Group(CRewardsLayout::ItemName).GetTexts()[0];
  EXPECT_EQ(root->IndexOfChild(clones[0]), root->IndexOfChild(name) + 1);
  EXPECT_EQ(std::string(clones[0]->GetName()), std::string(name->GetName()) + "_Clone_1");
  rewards->SetCards({Card(true, 55)});
  rewards->Appear();
  // The card has to finish appearing first, or the tap below would be ignored and the gem count
  // would not be checked after an exchange.
  Run(1.2f);
  rewards->ExchangeNext();
  const char* text = static_cast<L::CTextObject*>(clones[0])->GetText();
  EXPECT_STREQ(text ? text : "", "55");
}

TEST_F(RewardsLayoutTest, ANameTooWideForTheOneCardLimitGoesToTheLongNameText)
{
  struct Case {
    const char* name;
    int shown, hidden;
  };
  const char* longName = "Triple-decker caramel waffle iron with a golden syrup fountain";
  for (const Case& c : {Case{"Mixer", CRewardsLayout::ItemName, CRewardsLayout::LongItemName},
                        Case{longName, CRewardsLayout::LongItemName, CRewardsLayout::ItemName}}) {
    SCOPED_TRACE(c.name);
    // Clears the previous case, whose name group would otherwise carry over into the next one.
    rewards->Reset();
    // The choice is asked for before any card is set, so it depends on the name and the one-card
    // limit alone.
    EXPECT_EQ(rewards->ChooseNameGroup(c.name), c.shown);
    rewards->SetCards({Card(false, -1, c.name)});
    rewards->Appear();
    const CRewardsLayout::CLayout& card = *rewards->FindLayout(1, 1);
    EXPECT_TRUE(card.Group(c.shown).IsShown());
    EXPECT_FALSE(card.Group(c.hidden).IsShown());
    const auto* text = static_cast<L::CTextObject*>(card.Group(c.shown).GetTexts().front());
    EXPECT_STREQ(text->GetText() ? text->GetText() : "", c.name);
  }
}

TEST_F(RewardsLayoutTest, CardsWhoseSkeletonLacksTheirAnimationsStillFinish)
{
  SRewardCard gems = Card(false);
  gems.cardType = RewardGems;
  gems.appear = "appear_diamonds";
  gems.floating = "floating_diamonds";
  SRewardCard refill = Card(true, 30);
  // The card keeps the names given by Card(), and an ordinary exchange card with them does take
  // time to appear. Here the card type is what leads to animations the skeleton lacks.
  refill.cardType = RewardCupcakesRefill;
  const struct {
    SRewardCard card;
    int tapsNeeded;
  } cases[] = {{gems, 0}, {refill, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card.cardType);
    // The counter belongs to the fixture and Reset does not touch it, so each case clears it by
    // hand.
    allDone = 0;
    rewards->Reset();
    rewards->SetCards({c.card});
    rewards->Appear();
    const CRewardsLayout::CLayout& card = *rewards->FindLayout(1, 1);
    EXPECT_TRUE(card.HasAppeared()) << "no end of an animation it does not have";
    // No time has passed yet. The gem card needs no tap and is done at once, giving 1; the refill
    // card still waits for its tap, giving 0.
    EXPECT_EQ(allDone, c.tapsNeeded ? 0 : 1);
    // Finishes the refill card within the call itself. For the gem card it is a surplus tap that
    // must leave the count at 1.
    rewards->ExchangeNext();
    EXPECT_TRUE(card.HasFinished());
    EXPECT_EQ(allDone, 1);
    Run(1.0f);
    EXPECT_EQ(allDone, 1);
  }
}

} // namespace
