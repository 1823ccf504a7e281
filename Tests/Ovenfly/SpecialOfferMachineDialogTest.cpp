// The special-offer machine dialog over a real heads-up display on a test
// clock, its layout written by the layout writer; the machine set, the
// server and the dialog manager are fakes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Clock.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Shop/ovSpecialOfferMachineDialog.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Props;

// Seconds, as in the saved end times; the clock source below turns them into microseconds.
constexpr int64_t kMachineOfferNow = 1700000000;

// Owns the machines and hands out plain pointers to them, in the order they were added. The
// pointers stay good while the entries in the list do, even if the list itself grows.
class OfferMachines : public FakePart<NullSpecialOfferMachines> {
public:
  using FakePart::FakePart;
  std::vector<SSpecialOfferMachine*> GetMachines(int location) const override
  {
    std::vector<SSpecialOfferMachine*> mine;
    for (const auto& machine : machines)
      if (machine->location == location)
        mine.push_back(machine.get());
    return mine;
  }
  std::vector<std::unique_ptr<SAutomaticMachine>> machines;
};

class MachineOfferDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  // Lets a test choose which dialog counts as being on top without opening one.
  bool IsTopDialog(int kind) const override { return top == kind; }
};

// Builds one child of the machine dialog's layout. Texts get a dash to be overwritten and effects
// a record naming the spark effect; a null part leaves the object without a tag, so the dialog
// can't look it up by part.
Tools::SLayoutObject MachinePart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  if (part)
    more.push_back({"UI_SpecialOfferMachinePart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4) {
    Tools::SLayoutTextSource source;
    source.text = "-";
    object.textSource = source;
  }
  if (typeId == 6)
    object.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return object;
}

// Name and part tag are the same word, and the look comes from a separate layout that must be
// loaded along with the dialog's own.
Tools::SLayoutObject MachineButton(const char* name, const char* offset)
{
  Tools::SLayoutObject object = MachinePart("Layout2D", 3, name, name, {{"Offset", "Vector2", offset}});
  object.record = Tools::AssetRecord("Layout2D:MachineFace");
  return object;
}

// A null object, an object that isn't text and a text without a source all give an empty string,
// so a missing part fails a comparison instead of crashing the test.
const char* TextOf(IObject* object)
{
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
  const Ulmara::Layout::ITextSource* source = text ? text->GetTextSource() : nullptr;
  return source ? source->GetText() : "";
}

class SpecialOfferMachineDialogTest : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    Platform::System::SetWallClockSource([this] { return wall * 1000000; });
    HUDFixture::SetUp();
    // The display first: it loads the effect the dialog's layout names.
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      // The fixture keeps a plain pointer to the fake as it is made, because the game knows it
      // just by its interface and the tests need its extra members.
      parts.dialogs = [this](CGameData&) -> IDialogManager* {
        return offerDialogs = new MachineOfferDialogs(log, "Dialogs");
      };
      parts.specialOfferMachines = [this](CGameData&) -> ISpecialOfferMachines* {
        return machines = new OfferMachines(log, "Machines");
      };
    });
    Tools::SLayoutFile face;
    face.xmlObjects.push_back(ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}}));
    std::ofstream(TestDir() + "/MachineFace.2dl") << Tools::MakeLayoutDescriptor(face);
    Tools::SLayoutFile file;
    // The parts Here and Elsewhere differ in their LocUpgrades number alone, 1 against 2, and the
    // current restaurant is set to 1 further down.
    file.xmlObjects = {MachinePart("Sprite2D", 1, "Back", nullptr),
                       MachinePart("Sprite2D", 1, "Timer", "Timer_Part"),
                       MachinePart("Sprite2D", 1, "Gem", "Gems"),
                       MachinePart("Sprite2D", 1, "Here", nullptr, {{"LocUpgrades", "int", "1"}}),
                       MachinePart("Sprite2D", 1, "Elsewhere", nullptr, {{"LocUpgrades", "int", "2"}}),
                       MachinePart("Text", 4, "Ended", "Text_Offer_Ended"),
                       MachinePart("Text", 4, "TimeLeft", "Text_Time_Left"),
                       MachinePart("Text", 4, "Cost", "Text_Unlock_Gems_Cost"),
                       MachinePart("Text", 4, "XP", "Text_XP"),
                       MachinePart("Effect", 6, "TimerFx", "Timer_Effect"),
                       MachinePart("Effect", 6, "StarFx", "Effect_XP_Star"),
                       MachineButton("Button_Unlock", "0;-0.5"),
                       MachineButton("Button_Close", "0.6;0.5")};
    std::ofstream(TestDir() + "/SpecialOfferMachine.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/OfferMachine.res") << "<R><Layout2D Name='Layout2D:MachineFace' FileName='MachineFace'/>"
                                                      "<Layout2D Name='SpecialOfferMachine' "
                                                      "FileName='SpecialOfferMachine'/></R>";
    Manager()->AddResourceList("OfferMachine.res", nullptr);
    // Has to follow Build, since the effect parts of the layout refer to an effect the display
    // brings in.
    LoadNamed(kMachineResources);
    game->m_iCurrentLocation = 1;
    //                       type name, id, restaurant, coins, coins 2, gems, gems 2, XP, level, hours
    machines->machines.push_back(std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO", 1, 0, 0, 10, 5,
                                                                     25, 1, 2, 4.0f, 1, game.get(), false, false));
    dialog = std::make_unique<CSpecialOfferMachineDialog>(game.get());
    // The default for the tests; the one about closed dialogs changes it to see the difference.
    offerDialogs->top = EDialogID::SpecialOfferMachine;
    log.lines.clear();
  }
  void TearDown() override
  {
    // The dialog refers to the machine, the game and the loaded layout, so it goes before any of
    // them.
    dialog.reset();
    // The upgrade records are elements of the fixture's own vector, so the appliances let go of
    // them before they are destroyed.
    for (auto& appliance : appliances)
      appliance->m_pcUpgrade = nullptr;
    appliances.clear();
    UnloadNamed(kMachineResources);
    HUDFixture::TearDown();
    Platform::System::SetWallClockSource(nullptr);
  }
  // The one machine of restaurant 1: 10 gems at first and 5 at the second price, 25 XP and an
  // offer lasting 2 hours.
  SAutomaticMachine& Offered() { return *machines->machines.front(); }
  // Built, opened and shown as the dialog manager does it.
  void Show()
  {
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    // Resets the mark of an earlier closing, so that the same dialog object can be shown again
    // within a test.
    dialog->m_bClosed = false;
    dialog->OnShow();
    dialog->Update(0.1f);
  }
  // Presses on the button and releases through the dialog, as a finger would. It expects both
  // calls to be taken, so it doesn't suit a hidden button.
  void Click(CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    EXPECT_TRUE(dialog->OnPointerUp(centre));
  }
  // Appliances at these upgrade levels, driven by the machine.
  void Drive(std::vector<int> levels)
  {
    // The machine holds plain pointers to the appliances, so its list is emptied before they are
    // destroyed below.
    Offered().attached.clear();
    for (auto& appliance : appliances)
      appliance->m_pcUpgrade = nullptr;
    appliances.clear();
    // The vector gets its full size before the loop takes addresses of its elements; growing it
    // inside the loop could move them and leave earlier appliances pointing at freed memory.
    upgrades.assign(levels.size(), {});
    for (size_t i = 0; i < levels.size(); ++i) {
      upgrades[i].Level = levels[i];
      appliances.push_back(std::make_unique<CGenericApparatus>("Oven", "", 3, game.get(), nullptr));
      appliances.back()->m_pcUpgrade = &upgrades[i];
      Offered().attached.push_back(appliances.back().get());
    }
  }
  // Searches by the object's name in the layout, such as Ended, whereas Text takes the part tag,
  // such as Text_Offer_Ended. The layout has to be loaded by then.
  IObject* Part(const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("SpecialOfferMachine"));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  std::string Text(const char* part) const { return TextOf(dialog->GetText(part)); }

  static constexpr const char* kMachineResources[] = {"Layout2D:MachineFace", "SpecialOfferMachine"};
  int64_t wall = kMachineOfferNow;
  // Both are set while Build runs the factories and aren't owned here.
  OfferMachines* machines = nullptr;
  MachineOfferDialogs* offerDialogs = nullptr;
  // Declared ahead of the appliances that point into it, so it is also destroyed after them.
  std::vector<SApparatusUpgrade> upgrades;
  std::vector<std::unique_ptr<CGenericApparatus>> appliances;
  std::unique_ptr<CSpecialOfferMachineDialog> dialog;
};

TEST_F(SpecialOfferMachineDialogTest, StartOfferStoresItRunningAndAllAppliancesAboveLevel1GiveTheSecondPrice)
{
  const struct {
    std::vector<int> levels;
    int flag;
    // One appliance at level 1 or 0 is enough to keep the first price of 10 gems, whatever the
    // level of the other.
    const char* price;
  } cases[] = {{{2, 3}, 1, "5"}, {{1, 3}, 0, "10"}, {{2, 0}, 0, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    // Takes back the running offer the previous case has saved, so that StartOffer begins from the
    // same state each time.
    data->SetSpecialMachineOffer(1, Offered().typeId, 0, SSaveData::OfferNoSlot);
    Drive(c.levels);
    log.lines.clear();
    dialog->StartOffer();
    EXPECT_EQ(data->GetSpecialMachineOfferStatus(1), SSaveData::OfferRunning);
    // The machine's 2 hours are counted from the test clock: 1700000000 + 7200.
    EXPECT_EQ(data->GetSpecialMachineOfferEndTime(1, Offered().typeId), int(kMachineOfferNow) + 2 * 3600);
    EXPECT_EQ(data->GetSpecialMachineOfferFlag(1, Offered().typeId), c.flag != 0);
    EXPECT_TRUE(Offered().offered);
    // Compared as the base type, which is also the type the unlock test reads the pointer back as.
    EXPECT_EQ(dialog->GetUnlockArg().m_pObject, static_cast<SSpecialOfferMachine*>(&Offered()));
    // The last number sent to the server is the same flag the save keeps: 1 when the second price
    // applies, otherwise 0.
    EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 1 apparatusOfferShown "
                                                                 "AutomaticAutoCooker " + std::to_string(c.flag)});
    Show();
    EXPECT_EQ(Text("Text_Unlock_Gems_Cost"), c.price);
    EXPECT_EQ(Text("Text_XP"), "+25 XP");
    EXPECT_EQ(Text("Text_Time_Left"), "02:00:00");
    EXPECT_FALSE(Part("Ended")->IsVisible());
    // The log was cleared before StartOffer, so this one sound covers both starting the offer and
    // showing the dialog.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SoundLoader.Play " + std::to_string(Sound_Buy)});
    dialog->Clear();
  }
}

TEST_F(SpecialOfferMachineDialogTest, OnlyTheCurrentRestaurantsPartsShowAndLoad)
{
  dialog->StartOffer();
  Show();
  EXPECT_TRUE(Part("Here")->IsVisible());
  EXPECT_FALSE(Part("Elsewhere")->IsVisible());
  // Has no LocUpgrades number at all, so it belongs to every restaurant.
  EXPECT_TRUE(Part("Back")->IsVisible());
}

TEST_F(SpecialOfferMachineDialogTest, AnOfferEndingWhileOpenHidesThePriceAndTimerAndTheUnlock)
{
  dialog->StartOffer();
  Show();
  // 3659 of the 7200 seconds are gone, which leaves 3541, or 59 minutes and 1 second.
  wall += 3600 + 59;
  dialog->Update(0.1f);
  EXPECT_EQ(Text("Text_Time_Left"), "00:59:01");
  events.ids.clear();
  // Now 7259 seconds have passed, 59 more than the offer lasts, so the timer has to stop at zero
  // and not run into negative time.
  wall += 3600;
  dialog->Update(0.1f);
  EXPECT_TRUE(Part("Ended")->IsVisible());
  EXPECT_FALSE(Part("Timer")->IsVisible());
  EXPECT_FALSE(Part("Gem")->IsVisible());
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Hidden);
  EXPECT_EQ(Text("Text_Time_Left"), "00:00:00");
  // Reaching the end is also written to the save, where it would otherwise still count as running.
  EXPECT_EQ(data->GetSpecialMachineOfferStatus(1), SSaveData::OfferStopped);
  EXPECT_EQ(events.Count(int(EUserEventType::SpecialOfferEnded)), 1);
  // Ended, the machine is no longer offered: later frames change nothing.
  dialog->Update(0.1f);
  EXPECT_EQ(events.Count(int(EUserEventType::SpecialOfferEnded)), 1);
  const Vector2 centre = dialog->GetUnlockButton()->GetCenter();
  // Calls the two steps directly and ignores their results, because Click would fail when a hidden
  // button refuses the press.
  dialog->GetUnlockButton()->OnPointerDown(centre);
  dialog->OnPointerUp(centre);
  EXPECT_EQ(events.Count(int(EUserEventType::SpecialOfferUnlock)), 0);

  // A later offer shows its timer and price again.
  dialog->Clear();
  // The save still says the offer was stopped; the empty state lets a new one start, with its 2
  // hours counted from the clock's present time.
  data->SetSpecialMachineOffer(1, Offered().typeId, 0, SSaveData::OfferNoSlot);
  dialog->StartOffer();
  Show();
  EXPECT_TRUE(Part("Timer")->IsVisible());
  EXPECT_TRUE(Part("Gem")->IsVisible());
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Available);
}

TEST_F(SpecialOfferMachineDialogTest, TheUnlockPostsTheMachineAndTheCloseWaitsForTheXPStar)
{
  dialog->StartOffer();
  Show();
  SSpecialOfferMachine* posted = nullptr;
  // Picks the machine out of the event's argument. Copying the pointer during the call means the
  // argument itself needn't live on after it.
  struct Catcher : Ulmara::IEventHandler {
    void OnEvent(const Ulmara::SEvent* event) override
    {
      // The kind is checked before the cast, since other events may carry another argument type or
      // none.
      if (event->args && event->args->m_iKind == CObjectArg::kKind)
        *out = static_cast<SSpecialOfferMachine*>(static_cast<const CObjectArg*>(event->args)->m_pObject);
    }
    SSpecialOfferMachine** out;
  } catcher;
  catcher.out = &posted;
  dispatcher.AddHandler(&catcher, int(EUserEventType::SpecialOfferUnlock));
  Click(dialog->GetUnlockButton());
  // The catcher is a local object, so it must leave the dispatcher before the test ends.
  dispatcher.RemoveHandler(&catcher);
  EXPECT_EQ(posted, static_cast<SSpecialOfferMachine*>(&Offered()));

  events.ids.clear();
  dialog->CloseAfterUnlock();
  // The request to close goes out at once; what waits is IsClosingDone, which stays false while
  // the star is in flight.
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
  EXPECT_FALSE(dialog->IsClosingDone());
  EXPECT_TRUE(dialog->IsFlightEffectActive());
  // The display flies the star for its one second, then lets the dialog go.
  for (int frame = 0; frame < 50 && !dialog->IsClosingDone(); ++frame)
    hud->Update(0.1f);
  // It is the display's updates that finish the flight, not the dialog's. The loop allows 50
  // frames of 0.1 seconds, 5 seconds in all, so a star that never lands fails here and doesn't
  // hang the test.
  EXPECT_TRUE(dialog->IsClosingDone());
  EXPECT_FALSE(dialog->IsFlightEffectActive());
}

TEST_F(SpecialOfferMachineDialogTest, WithoutAStarTheCloseDoesNotWait)
{
  // StartOffer works without a built layout, so the closing can be tried with no effect to wait
  // for.
  dialog->StartOffer();
  dialog->CloseAfterUnlock(); // never built: no star
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
  EXPECT_TRUE(dialog->IsClosingDone());
  EXPECT_FALSE(dialog->IsFlightEffectActive());
}

TEST_F(SpecialOfferMachineDialogTest, AClosedDialogOnTopResetsTheUnlockButtonOnlyWhileThisDialogIsOnTop)
{
  dialog->StartOffer();
  Show();
  CButtonNode* unlock = dialog->GetUnlockButton();
  CDialogArg closed;
  // The closed dialog is the shop in both passes; the loop changes nothing but which dialog is on
  // top.
  closed.m_iDialogId = EDialogID::EnterShop;
  Ulmara::SEvent event{int(EUserEventType::DialogClosed), &closed};
  for (int top : {EDialogID::EnterShop, EDialogID::SpecialOfferMachine}) {
    SCOPED_TRACE(top);
    offerDialogs->top = top;
    // Pressed is forced anew each time, so a reset to Available can be seen.
    unlock->SetState(Pressed, true);
    dialog->OnEvent(&event);
    EXPECT_EQ(unlock->m_state, top == EDialogID::SpecialOfferMachine ? Available : Pressed);
  }
}


// The demo content's layout, with its nested buttons, in place of the
// written one.
class DemoSpecialOfferMachineTest : public SpecialOfferMachineDialogTest {
protected:
  void SetUp() override
  {
    // The base class writes and loads its own layout first; the copies below then overwrite the
    // file of the same name.
    SpecialOfferMachineDialogTest::SetUp();
    const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";
    for (const char* name : {"SpecialOfferMachine", "MachineUnlockButton", "UnlockCloseButton"}) {
      std::ifstream in(demo + name + ".2dl");
      ASSERT_TRUE(in.good()) << name;
      // Copies the whole content, white space included; the empty second argument is the iterator
      // that marks the end.
      std::ofstream(TestDir() + "/" + name + ".2dl") << std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The content build lists the layout's own resources; here the test does.
    std::ofstream(TestDir() + "/DemoMachineOffer.res")
        << "<R><Layout2D Name='Layout2D:MachineOffer.BuyButton' FileName='MachineUnlockButton'/>"
           "<Layout2D Name='Layout2D:MachineOffer.CloseButton' FileName='UnlockCloseButton'/></R>";
    Manager()->AddResourceList("DemoMachineOffer.res", nullptr);
    // The nested button layouts must be in memory before the dialog's layout is loaded again and
    // looks for them.
    LoadNamed(kDemoFaces);
    Ulmara::CResourceBase* layout = Manager()->FindResource("SpecialOfferMachine");
    // The layout is already loaded from the written file, so it has to be dropped and read again
    // for the demo version to take effect.
    layout->Unload();
    layout->BeginLoad();
    layout->EndLoad();
    ASSERT_TRUE(layout->IsLoaded());
  }
  void TearDown() override
  {
    // The dialog uses the demo faces, so it can't wait for the base class to release it; resetting
    // it a second time there does nothing.
    dialog.reset();
    UnloadNamed(kDemoFaces);
    SpecialOfferMachineDialogTest::TearDown();
  }
  static constexpr const char* kDemoFaces[] = {"Layout2D:MachineOffer.BuyButton", "Layout2D:MachineOffer.CloseButton"};
};

TEST_F(DemoSpecialOfferMachineTest, TheDemoLayoutGivesEveryPartTheDialogUses)
{
  dialog->StartOffer();
  Show();
  // The dialog finds its texts by tag, so a tag missing or misspelt in the demo layout shows up as
  // null.
  for (const char* part : {"Text_Offer_Ended", "Text_Time_Left", "Text_Unlock_Gems_Cost", "Text_XP"})
    EXPECT_NE(dialog->GetText(part), nullptr) << part;
  EXPECT_EQ(Text("Text_Time_Left"), "02:00:00");
  EXPECT_EQ(Text("Text_XP"), "+25 XP");
  ASSERT_NE(dialog->GetUnlockButton(), nullptr);
  ASSERT_NE(dialog->GetCloseButton(), nullptr);
  EXPECT_TRUE(dialog->GetUnlockButton()->IsVisible());
  events.ids.clear();
  // Goes through the nested button face, so the demo close button needs a place that can be hit as
  // well as the right name.
  Click(dialog->GetCloseButton());
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
}

} // namespace
