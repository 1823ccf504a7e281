/*
 * Sets the wall clock by hand and checks how a special-offer machine runs its timed offer, prices
 * itself and takes over the appliances it drives. The fixture builds three appliances and one
 * machine over the test game. A test moves the member `wall` and then calls the machine, which
 * reads the clock through the installed source and keeps its end time, status and flag in the
 * game's save data. Ended offers come back through the global event handler. The tests about
 * appliances attach the machine first, because mode and second price work on the attached list.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "Platform/System/Clock.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"

namespace {

using namespace Ovenfly;

constexpr int64_t kSecond = 1000000;
constexpr int kNow = 1700000000;

// Notes the ended offers: the argument's tag and object.
class OfferEvents : public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override
  {
    if (event->id != int(EUserEventType::SpecialOfferEnded))
      return;
    // Both vectors grow by one entry per ended offer, so equal indexes belong to the same event.
    // An event without an argument gives -1 and a null object.
    kinds.push_back(event->args ? event->args->m_iKind : -1);
    const auto* arg = dynamic_cast<const CObjectArg*>(event->args);
    objects.push_back(arg ? arg->m_pObject : nullptr);
  }
  std::vector<int> kinds;
  std::vector<void*> objects;
};

// Restaurant 1 with a grill and an oven that have automatic parts and a
// fryer that has none, an offer of 1 hour for the grill and the oven, and a
// wall clock the test sets.
class AutomaticMachines : public ApparatusTest {
protected:
  void SetUp() override
  {
    // The source gives microseconds, so whole seconds in `wall` are multiplied by 1000000. It is
    // installed before the base set-up so that a clock read there already gets kNow, and it holds
    // `this`, which is why TearDown has to take it out again.
    Platform::System::SetWallClockSource([this] { return wall * kSecond; });
    ApparatusTest::SetUp();
    dispatcher.AddGlobalHandler(&ended);
    for (const char* name : {"Grill", "Oven", "Fryer"}) {
      Tools::ApparatusXml xml{{{"Name", name}}};
      for (int level = 0; level < 4; ++level)
        xml.upgrades.push_back({{"Level", std::to_string(level)}, {"CookingTime", "5"}});
      CGenericApparatus* apparatus = Add(Parse<CGenericApparatus>(xml).release());
      if (std::string(name) != "Fryer")
        apparatus->AttachAutomaticPart(name, "");
      apparatus->SetUpgradeLevel(0, true);
      appliances.push_back(apparatus);
    }
    machine = Machine("AutomaticAutoCooker");
    machine->apparatusNames = {"Grill", "Oven"};
  }
  void TearDown() override
  {
    // The machine was given the game pointer and goes before the base class takes its own things
    // down. The handler is a member of this fixture and must leave the dispatcher as well.
    machine.reset();
    dispatcher.RemoveHandler(&ended);
    ApparatusTest::TearDown();
    Platform::System::SetWallClockSource(nullptr);
  }

  std::unique_ptr<SAutomaticMachine> Machine(const char* type)
  {
    // The tests below rely on three of these numbers: 20 and 12 are the first and second gem
    // price, and the 1 before 6.0f is the length of the offer in hours, giving 3600 seconds.
    return std::make_unique<SAutomaticMachine>(type, "OFFER", 1, 100, 50, 20, 12, 30, 3, 1, 6.0f, 2, game.get(),
                                               true, false);
  }
  SSaveData& Save() { return *game->GetSaveData(); }
  int Status() { return Save().GetSpecialMachineOfferStatus(1); }
  bool Automatic(int i) const { return appliances[i]->IsAutomaticModeOn(); }

  int64_t wall = kNow;
  OfferEvents ended;
  std::vector<CGenericApparatus*> appliances;
  std::unique_ptr<SAutomaticMachine> machine;
};

TEST_F(AutomaticMachines, TheTypeTextNamesTheMachineTypeAndAnyOtherTextIsAnOutputCooker)
{
  // The enumerator is spelled without the first t of Output. Both spellings give that value, and
  // so does the empty text, so an unknown type text does not fail.
  const std::pair<const char*, EAutomaticMachineType> cases[] = {
      {"AutomaticAutoCooker", EAutomaticMachineType::AutomaticAutoCooker},
      {"AutomaticOuputCooker", EAutomaticMachineType::AutomaticOuputCooker},
      {"AutomaticHeapMachine", EAutomaticMachineType::AutomaticHeapMachine},
      {"AutomaticOutputCooker", EAutomaticMachineType::AutomaticOuputCooker},
      {"", EAutomaticMachineType::AutomaticOuputCooker},
  };
  for (const auto& [text, type] : cases) {
    EXPECT_EQ(AutomaticMachineTypeFromString(text), type) << text;
    EXPECT_EQ(Machine(text)->typeId, int(type)) << text;
  }
  EXPECT_EQ(int(AutomaticMachineTypeFromString(nullptr)), 2);
  EXPECT_EQ(Machine("x")->duration, 3600);
  auto day = std::make_unique<SAutomaticMachine>("AutomaticHeapMachine", "", 1, 0, 0, 0, 0, 0, 0, 24, 0.0f, 0,
                                                 game.get(), false, false);
  // 24 hours of 3600 seconds each.
  EXPECT_EQ(day->duration, 86400);
}

TEST_F(AutomaticMachines, TheOfferCountsDownEndsAtZeroAndRestartsWhenTheClockWentBack)
{
  machine->Start();
  EXPECT_EQ(machine->endTime, kNow + 3600);
  EXPECT_EQ(Status(), SSaveData::OfferRunning);
  EXPECT_EQ(Machine("AutomaticAutoCooker")->endTime, kNow + 3600) << "a new machine reads the running offer";

  struct Case {
    int64_t at;
    int remaining;
    int endTime;
  };
  // The rows run in order on one machine. In the first, 10 seconds are left of the hour. In the
  // second, the clock reads kNow - 400 while the end is kNow + 3600. That would leave 4000
  // seconds, more than the whole duration, so the offer gets a fresh 3600 and ends at kNow + 3200.
  const Case cases[] = {
      {kNow + 3590, 10, kNow + 3600},
      {kNow + 3600 - 4000, 3600, kNow + 3600 - 4000 + 3600}, // set back: the offer starts over
  };
  for (const Case& c : cases) {
    wall = c.at;
    EXPECT_EQ(machine->GetRemainingTime(), c.remaining) << c.at - kNow;
    EXPECT_EQ(machine->endTime, c.endTime);
    EXPECT_EQ(Save().GetSpecialMachineOfferEndTime(1, machine->typeId), c.endTime) << "kept in the save";
  }
  EXPECT_TRUE(ended.kinds.empty());

  // Set by hand so that the check below can see the end of the offer clear it. Reaching the end
  // time exactly already counts as ended.
  machine->offered = true;
  wall = machine->endTime;
  EXPECT_EQ(machine->GetRemainingTime(), 0);
  EXPECT_EQ(machine->endTime, 0);
  EXPECT_FALSE(machine->offered);
  EXPECT_EQ(Status(), SSaveData::OfferStopped);
  ASSERT_EQ(ended.kinds.size(), 1u);
  EXPECT_EQ(ended.kinds[0], CObjectArg::kKind);
  // The event carries an untyped pointer to the base part of the machine. The cast makes the same
  // conversion before comparing, since a base part need not share the address of the whole object.
  EXPECT_EQ(ended.objects[0], static_cast<SSpecialOfferMachine*>(machine.get()));
}

TEST_F(AutomaticMachines, TheSecondPriceNeedsEveryDrivenApplianceAtLevelTwo)
{
  machine->AttachToApparatus();
  machine->Start();
  struct Case {
    int grill, oven;
    bool second;
  };
  // One appliance below level 2 is enough to refuse the flag, while {2, 3} shows that 2 is a
  // minimum and not an exact match. The last row follows two true ones and shows the flag being
  // taken back.
  const Case cases[] = {{2, 1, false}, {1, 2, false}, {2, 3, true}, {2, 2, true}, {0, 0, false}};
  for (const Case& c : cases) {
    appliances[0]->SetUpgradeLevel(c.grill, true);
    appliances[1]->SetUpgradeLevel(c.oven, true);
    machine->UpdateSecondPriceFlag();
    EXPECT_EQ(Save().GetSpecialMachineOfferFlag(1, machine->typeId), c.second) << c.grill << " " << c.oven;
    EXPECT_EQ(machine->GetGemsPrice(), c.second ? 12 : 20);
  }
  machine->apparatusNames.clear();
  machine->AttachToApparatus();
  machine->UpdateSecondPriceFlag();
  EXPECT_FALSE(Save().GetSpecialMachineOfferFlag(1, machine->typeId)) << "nothing attached";
}

TEST_F(AutomaticMachines, AttachingSkipsWhatHasNoAutomaticPartAndTakesOverTheSavedMode)
{
  // The fryer has no automatic part and no appliance is called Nowhere. Both are passed over
  // without leaving a gap, so the oven, fourth in the names, is second in the attached list.
  machine->apparatusNames = {"Grill", "Fryer", "Nowhere", "Oven"};
  machine->AttachToApparatus();
  ASSERT_EQ(machine->attached.size(), 2u);
  EXPECT_EQ(machine->attached[0], appliances[0]);
  EXPECT_EQ(machine->attached[1], appliances[1]);
  EXPECT_EQ(appliances[1]->GetAutomaticPart()->machine, machine.get());
  EXPECT_FALSE(Automatic(0)) << "no bought offer saved";

  machine->offered = true;
  machine->Activate();
  EXPECT_TRUE(Automatic(0));
  EXPECT_TRUE(Automatic(1));
  EXPECT_FALSE(machine->offered);
  EXPECT_EQ(Status(), SSaveData::OfferMinus1);
  // The sound belongs to the machine: one line is logged although two appliances were switched on.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                       "SoundLoader.Play " + std::to_string(Sound_Special_Offer_Apparatus_Activated)),
            1);

  // The upgrade screen's switch, kept across a new attach.
  machine->SwitchAutomaticMode(false);
  EXPECT_EQ(Status(), SSaveData::OfferMinus2);
  EXPECT_FALSE(Automatic(0));
  // The appliance is put in the opposite mode by hand, so only the saved mode, applied by the next
  // attach, can bring it back.
  appliances[0]->SetAutomaticMode(true);
  machine->AttachToApparatus();
  EXPECT_FALSE(Automatic(0)) << "saved off";
  machine->SwitchAutomaticMode(true);
  appliances[1]->SetAutomaticMode(false);
  machine->AttachToApparatus();
  EXPECT_TRUE(Automatic(1)) << "saved on";
}

} // namespace
