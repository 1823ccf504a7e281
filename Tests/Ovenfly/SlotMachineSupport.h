#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"
#include "Src/Game/ovRandom.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

// The wallet client as the slot machine sees it: what is sent is noted, the
// answer's fields are the test's.
class FakeCasinoWallet : public Ovenfly::ICasinoWallet {
public:
  bool IsOnline() override { return online; }
  bool HasSession() override { return session; }
  bool HasQueuedCasino() override { return queued; }
  void SendCasino(const char* type, int index, Ovenfly::Currency::RequestDelegate* delegate) override
  {
    sent.push_back(std::string(type) + " " + std::to_string(index) + (delegate ? " delegate" : " none"));
  }
  std::string GetAnswer(const char* key) override { return answer.count(key) ? answer[key] : ""; }
  void ClearAnswers() override { answer.clear(); }
  void AddListener(Ovenfly::Currency::CurrencyDelegate* added) override { listener = added; }
  void Forget(Ovenfly::Currency::CurrencyDelegate*, Ovenfly::Currency::RequestDelegate*) override {}

  bool online = false;
  bool session = false;
  bool queued = false;
  std::vector<std::string> sent;
  std::map<std::string, std::string> answer;
  Ovenfly::Currency::CurrencyDelegate* listener = nullptr;
};

class CasinoAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  void OnCasinoCoinsSpent(uint32_t amount) override { Note("CasinoSpent " + std::to_string(amount)); }
  void OnCasinoSpin(bool won, bool coinPrize, int amount) override
  {
    Note("CasinoSpin " + std::to_string(won) + " " + std::to_string(coinPrize) + " " + std::to_string(amount));
  }
};

// Events with their integer argument.
struct CasinoEvents : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    std::string line = std::to_string(event->id);
    if (event->args && event->args->m_iKind == Ovenfly::CIntArg::kKind)
      line += " value " + std::to_string(static_cast<const Ovenfly::CIntArg*>(event->args)->m_iValue);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// A slot machine over fresh game data with fake parts, a fake wallet and a
// configuration written by the game XML writer; the random draws are the
// test's (then a fixed walk through the range).
class SlotMachineTest : public GameDataTest {
protected:
  using Dialog = Ovenfly::CSlotMachineDialog;

  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts = AllParts();
    parts.achievements = [this](Ovenfly::CGameData&) -> Ovenfly::IAchievementManager* {
      return new CasinoAchievements(log, "Achievements");
    };
    Make(true, std::move(parts));
    game->Init();
    Ovenfly::SetRandomSource([this] {
      if (draws.empty())
        return fallback = (fallback + 37) % 32768;
      const int draw = draws.front();
      draws.pop_front();
      return draw;
    });
    auto fake = std::make_unique<FakeCasinoWallet>();
    wallet = fake.get();
    dialog = std::make_unique<Dialog>(game.get(), std::move(fake));
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    dialog.reset();
    Ovenfly::SetRandomSource({});
    GameDataTest::TearDown();
  }

  void WriteConfig(const Tools::SlotMachineLightsXml& config)
  {
    WriteXml(Dialog::kConfigName, "SlotMachineLights.xml", Tools::WriteSlotMachineLightsXml(config));
    dialog->LoadLightsConfig();
  }
  // Three reels that wait 0 s, run 0.5 s at 3 units/s and settle at rate
  // 20; buttons costing 10, 20 and 30 coins; every prize named by its
  // button, subtype and type (coins 1bs, gems 2bs).
  static Tools::SlotMachineLightsXml Usual()
  {
    Tools::SlotMachineLightsXml config;
    for (int nr = 1; nr <= 3; ++nr) {
      config.options.push_back({{"Nr", std::to_string(nr)}, {"Delay", "0"}, {"SpinTime", "0.5"}, {"StartSpeed", "0"},
                                {"Accelerate", "30"}, {"EndSpeed", "20"}, {"MaxSpeed", "3"},
                                {"CostCoins", std::to_string(10 * nr)}});
      for (int subtype = 1; subtype <= 3; ++subtype)
        for (const char* type : {"Coin", "Gem"})
          config.winSizes.push_back({{"Button", std::to_string(nr)},
                                     {"SubType", std::to_string(subtype)},
                                     {"Type", type},
                                     {"WinSize", std::string(type[0] == 'C' ? "1" : "2") + std::to_string(nr) +
                                                     std::to_string(subtype)}});
    }
    return config;
  }
  // The spin counter and the pending winnings as the save record keeps them.
  int32_t& Spins() { return *data->Word(65095); }
  Ovenfly::SInfoValuePair& Pending() { return game->GetInfoSaver()->SlotMachineGroup(); }
  // Runs frames of the reels and the dialog until the last reel stopped.
  int SpinToEnd(float frame = 1.0f / 60.0f)
  {
    int frames = 0;
    while (frames < 2000 && (dialog->IsSpinning() || dialog->GetReel(2).state != Dialog::SReel::Stopped)) {
      dialog->Update(frame);
      ++frames;
    }
    return frames;
  }
  bool LineWins() const
  {
    return dialog->Result(0, 1) == dialog->Result(1, 1) && dialog->Result(1, 1) == dialog->Result(2, 1);
  }
  bool AdjacentSubtypesDiffer() const
  {
    return dialog->Result(0, 1).subtype != dialog->Result(1, 1).subtype &&
           dialog->Result(1, 1).subtype != dialog->Result(2, 1).subtype;
  }

  std::deque<int> draws;
  int fallback = 0;
  FakeCasinoWallet* wallet = nullptr; // the dialog's
  std::unique_ptr<Dialog> dialog;
  CasinoEvents events;
};
