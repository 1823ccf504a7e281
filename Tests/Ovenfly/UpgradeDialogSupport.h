/*
 * Runs the kitchen-upgrade dialog against real appliances and save data, with the layout built in
 * memory and the surrounding services replaced by recorders. A test adds appliances and offers,
 * hands the dialog its detail elements, builds the rows, selects one and then sends user events
 * through the dispatcher. What happens next is read from three places: the save data, the shared
 * log the fakes write to, and the list of events that were sent. Elements and machines are owned
 * by the fixture or its fakes, while the dialog works with plain pointers to them, so the dialog
 * is destroyed first.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Dialogs/Upgrade/ovRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Common/NullManagers.h"

// Achievements as the kitchen-upgrade dialog reports to them.
class UpgradeDialogAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  void OnGameEvent(int kind) override { Note("OnGameEvent " + std::to_string(kind)); }
  // Coins come before experience in the line: a level that cost 100 coins and gave 5 experience
  // reads "OnUpgradeBought 100 5", after the fake's own name.
  void OnUpgradeBought(int coins, int experience) override
  {
    Note("OnUpgradeBought " + std::to_string(coins) + " " + std::to_string(experience));
  }
};

// The restaurant's special-offer machines, made by the test.
class UpgradeDialogMachines : public FakePart<Ovenfly::NullSpecialOfferMachines> {
public:
  using FakePart::FakePart;
  // The pointers returned still belong to the machines list, so they end when a test clears it. A
  // restaurant without machines gives an empty list.
  std::vector<Ovenfly::SSpecialOfferMachine*> GetMachines(int location) const override
  {
    std::vector<Ovenfly::SSpecialOfferMachine*> mine;
    for (const auto& machine : machines)
      if (machine->location == location)
        mine.push_back(machine.get());
    return mine;
  }
  std::vector<std::unique_ptr<Ovenfly::SAutomaticMachine>> machines;
};

// Every event sent, with the dialog of a dialog argument.
struct UpgradeDialogEvents : Ulmara::IEventHandler {
  // A plain event becomes just its number, and one that carries a dialog becomes, for example, "26
  // dialog" and the dialog's id. Tests can therefore count by number or match the whole line.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    std::string line = std::to_string(event->id);
    // The kind is compared before the cast, because the argument's static type does not tell which
    // class it really is.
    if (event->args && event->args->m_iKind == Ovenfly::CDialogArg::kKind)
      line += " dialog " + std::to_string(static_cast<const Ovenfly::CDialogArg*>(event->args)->m_iDialogId);
    lines.push_back(line);
  }
  int Count(int id) const
  {
    int count = 0;
    for (const std::string& line : lines)
      count += line == std::to_string(id) || line.rfind(std::to_string(id) + " ", 0) == 0;
    return count;
  }
  std::vector<std::string> lines;
};

// Restaurant 1 on its restaurant screen with real appliances, 1000 coins and
// 50 gems, and a kitchen-upgrade dialog whose detail elements the test makes
// in memory.
class UpgradeDialogTest : public ApparatusTest {
protected:
  void AdjustParts(Ovenfly::SGameParts& parts) override
  {
    parts.achievements = [this](Ovenfly::CGameData&) -> Ovenfly::IAchievementManager* {
      return new UpgradeDialogAchievements(log, "Achievements");
    };
    parts.specialOfferMachines = [this](Ovenfly::CGameData&) -> Ovenfly::ISpecialOfferMachines* {
      // Besides returning the fake, this keeps a plain pointer to it, through which Offer() adds
      // machines later.
      return machines = new UpgradeDialogMachines(log, "Machines");
    };
  }
  void SetUp() override
  {
    // The base is set up first because it provides the game, the save data and the dispatcher used
    // below.
    ApparatusTest::SetUp();
    game->m_iCurrentAppStateKind = Ovenfly::LocationScreen;
    data->coins = 1000;
    data->gems = 50;
    dialog = std::make_unique<Ovenfly::CUpgradeDialog>(game.get());
    dispatcher.AddGlobalHandler(&events);
    Ovenfly::g_bMouseInput = true;
    // Cleared last, so that a test's log starts without the lines written during setup.
    log.lines.clear();
  }
  void TearDown() override
  {
    // The flag is a global, so a test that changed it must not pass the change on to the next one.
    Ovenfly::g_bMouseInput = true;
    // The dispatcher holds the address of a fixture member, so the handler is taken out before
    // that member is destroyed.
    dispatcher.RemoveHandler(&events);
    // The dialog was built on the game and goes before the base tears the game down.
    dialog.reset();
    ApparatusTest::TearDown();
  }

  // An available appliance whose levels 0.. cost what the rows say: coins,
  // gems, experience; it stands at level 0.
  template <class T = Ovenfly::CGenericApparatus>
  T* Appliance(const char* name, const std::vector<std::vector<int>>& levels,
               std::vector<std::pair<std::string, std::string>> extra = {})
  {
    Tools::ApparatusXml xml{{{"Name", name}}};
    for (auto& attribute : extra)
      xml.attributes.push_back(attribute);
    // The position in the list is the level, and each inner list needs all three numbers: {{0, 0,
    // 0}, {100, 2, 5}} makes level 1 cost 100 coins and 2 gems and reward 5 experience.
    for (size_t level = 0; level < levels.size(); ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level)},
                              {"CostCoins", std::to_string(levels[level][0])},
                              {"CostGems", std::to_string(levels[level][1])},
                              {"RewardXP", std::to_string(levels[level][2])},
                              {"CookingTime", "4"}});
    T* apparatus = Add(Parse<T>(xml).release());
    apparatus->SetAvailable(true);
    // Marks the appliance as no longer new, so selecting its row does not count as a first look.
    apparatus->m_bBought = true;
    apparatus->SetUpgradeLevel(0, true);
    return apparatus;
  }
  // The restaurant's cake stand: a bought, refillable heap of level-1
  // cupcakes holding the portions, whose refill brings 6 cupcakes for 4
  // gems; the dialog built with no rows.
  FakeApparatus* CupcakeStand(int portions)
  {
    *game->FindCupcakesRefill(1) = {6, 4};
    auto* heap = new FakeApparatus("Cupcakes");
    heap->m_iKind = Ovenfly::IApparatus::KIND_HEAP;
    heap->m_bBought = heap->countLimited = heap->refillable = true;
    Ovenfly::CIngredient* cupcake = Ingredient("Cupcake");
    Ovenfly::SIngredientUpgrade upgrade;
    upgrade.Level = 1;
    cupcake->AddUpgrade(upgrade);
    // The cupcake has one level, and it is selected so that the heap holds cupcakes of level 1,
    // the level whose refill was priced above.
    cupcake->SelectFirstUpgrade();
    heap->base = cupcake;
    heap->portions = portions;
    Add(heap);
    // Rebuilt after the heap has its kind, flags and ingredient, so the list is made from the
    // finished stand.
    location->RebuildActiveApparatusList();
    Rows({});
    return heap;
  }
  // A detail element of the panel, handed to the dialog as a root object.
  template <class T = Ulmara::Layout::CSpriteObject>
  T* Detail(const char* part, int number = 0, const char* occasion = nullptr)
  {
    auto object = std::make_unique<T>(nullptr);
    AddText(*object, "UpgradesScreenPart", part);
    // Zero means the element has no place number; the attribute is then left out rather than
    // written as 0.
    if (number)
      AddInt(*object, "PlaceNR", number);
    if (occasion)
      AddText(*object, "Occasion", occasion);
    T* raw = object.get();
    objects.push_back(std::move(object));
    // The attributes go on first, so the dialog receives an element that already says which part
    // it is.
    dialog->AddLayoutRootObject(raw);
    return raw;
  }
  // The price panel's usual elements.
  void PricePanel()
  {
    // Each icon has two places: number 1 is used when both currencies are shown, number 2 when the
    // price is in one currency.
    for (const char* icon : {"Coins", "Gems"})
      for (int number : {1, 2})
        Detail(icon, number);
    for (const char* part : {"Light_Coins", "Light_Gems", "Light_CoinsGems"})
      Detail(part);
    for (const char* part : {"Text_Coins", "Text_Gems", "Text_CoinsGems", "Text_Name", "Text_XP"})
      Detail<Ulmara::Layout::CTextObject>(part);
    for (int number : {1, 2, 3})
      Detail("Strike", number, "Discount");
    Detail<Ulmara::Layout::CTextObject>("Text_SaleSticker", 0, "Discount");
  }
  void Rows(std::vector<Ovenfly::SKitchenUpgradeRow> list)
  {
    // Rows are created first and then placed; a test that calls this again replaces the earlier
    // list.
    dialog->CreateRows(list);
    dialog->LayoutRows();
  }
  // The false flag selects without treating it as the player's own choice. An unknown name is
  // fatal in GetRowByName, so a typing mistake stops the test at once.
  void Select(const char* name) { dialog->SelectRow(dialog->GetRowByName(name), false); }
  // A running special-offer machine of the restaurant ending at that game
  // second.
  Ovenfly::SAutomaticMachine* Offer(int end)
  {
    auto machine = std::make_unique<Ovenfly::SAutomaticMachine>("AutomaticOuputCooker", "", 1, 0, 0, 30, 20, 15, 1,
                                                                 2, 5.0f, 1, game.get(), false, false);
    machine->typeName = "Smoker";
    // The end is written both to the save data and to the machine, so the two agree on when the
    // offer is over.
    data->SetSpecialMachineOffer(1, machine->typeId, end, Ovenfly::SSaveData::OfferRunning);
    machine->endTime = end;
    machines->machines.push_back(std::move(machine));
    return machines->machines.back().get();
  }
  // Offers end at a second of this same clock, so a test gives their end relative to it: plus 3600
  // still runs, minus 10 is over.
  static int GameNow()
  {
    Ovenfly::STimeValue now;
    return now.SetToGameTime();
  }

  std::unique_ptr<Ovenfly::CUpgradeDialog> dialog;
  UpgradeDialogMachines* machines = nullptr;
  UpgradeDialogEvents events;
  // Owns the elements the dialog knows by plain pointer. They live until the fixture itself is
  // destroyed, which is after TearDown has dropped the dialog.
  std::vector<std::unique_ptr<Ulmara::Layout::IObject>> objects;
};
