#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovLogger.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletManagerSupport.h"

// What the manager told its listeners.
class WalletAccountListener : public Ovenfly::Currency::CurrencyDelegate {
public:
  void OnLoginSucceeded() override { ++loginsSucceeded; }
  void OnLoginFailed(int32_t status) override { loginsFailed.push_back(status); }
  void OnLogoutSucceeded() override { ++logoutsSucceeded; }
  void OnLogoutFailed(int32_t status) override { logoutsFailed.push_back(status); }
  void OnSessionCleared() override { ++sessionsCleared; }
  void OnReset() override { ++resets; }

  int loginsSucceeded = 0;
  std::vector<int32_t> loginsFailed;
  int logoutsSucceeded = 0;
  std::vector<int32_t> logoutsFailed;
  int sessionsCleared = 0;
  int resets = 0;
};

// A currency manager with its real account requests over the loopback
// wallet server. The server answers from scripts: a request of a kind with
// a script of its own takes that script's next entry, any other the next
// entry of the common script in the order the server meets them; requests
// past the scripts get the fallback answer, a plain success unless set.
// The game's log goes into a text.
class WalletAccountTest : public WalletManagerTest {
protected:
  using Answer = std::function<void(Tools::SWalletResponse&)>;

  void SetUp() override
  {
    WalletManagerTest::SetUp();
    Ovenfly::Logging::Logger::Instance().RemoveOutputs();
    logOutput = new Ovenfly::Logging::StringOutput;
    logOutput->enabled = true;
    Ovenfly::Logging::Logger::Instance().AddOutput(logOutput);
    WriteOnlineSettings();
    server.SetPlan([this](const SServedMessage& message) {
      const std::vector<std::string> kinds = WalletRequestKinds(message.bytes);
      std::string bytes;
      for (size_t i = 0; i < message.requestIds.size(); ++i) {
        Tools::SWalletResponse answer = server.AnswerTo(message.requestIds[i]);
        Answer next;
        {
          std::lock_guard lock(m_scriptMutex);
          auto own = i < kinds.size() ? m_kindScripts.find(kinds[i]) : m_kindScripts.end();
          if (own != m_kindScripts.end() && !own->second.empty()) {
            next = std::move(own->second.front());
            own->second.pop_front();
          } else if (!m_script.empty()) {
            next = std::move(m_script.front());
            m_script.pop_front();
          } else {
            next = m_fallback;
          }
        }
        if (next)
          next(answer);
        bytes += server.Write(answer);
      }
      return SServerReply{bytes};
    });
  }
  void TearDown() override
  {
    if (manager)
      manager->RemoveDelegate(&listener);
    manager.reset();
    Ovenfly::Logging::Logger::Instance().RemoveOutputs();
    while (Ovenfly::Logging::Logger::Instance().GetIndent() > 0)
      Ovenfly::Logging::Logger::Instance().Unindent();
    WalletManagerTest::TearDown();
  }

  void Script(Answer answer)
  {
    std::lock_guard lock(m_scriptMutex);
    m_script.push_back(std::move(answer));
  }
  // The answer to the next request of the kind, whatever comes between.
  void Script(const std::string& kind, Answer answer)
  {
    std::lock_guard lock(m_scriptMutex);
    m_kindScripts[kind].push_back(std::move(answer));
  }
  void Fallback(Answer answer)
  {
    std::lock_guard lock(m_scriptMutex);
    m_fallback = std::move(answer);
  }
  static Answer Error(const char* error)
  {
    return [error](Tools::SWalletResponse& answer) { answer.error = error; };
  }
  static Answer Session(const char* text)
  {
    return [text](Tools::SWalletResponse& answer) { answer.sessionToken = Tools::SWalletToken{text, "AB"}; };
  }

  Ovenfly::CCurrencyManager& StartAccount()
  {
    Ovenfly::SCurrencyParts parts;
    parts.deviceId = [] { return std::string("device-7"); };
    parts.socialId = [this] { return socialId; };
    parts.regionName = [] { return std::string("NZ"); };
    parts.showSessionDialog = [this](bool force) { sessionDialogs.push_back(force); };
    manager = std::make_unique<Ovenfly::CCurrencyManager>(std::move(parts));
    manager->AddDelegate(&listener);
    return *manager;
  }
  // A player set up on the server, logged in with a session.
  Ovenfly::CCurrencyManager& LoggedIn(int32_t walletFlags = 1)
  {
    StoreAccount("player.AAEC");
    SetWalletFlags(walletFlags);
    Script(Session("session"));
    StartAccount();
    EXPECT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
    return *manager;
  }

  // Requests of the kind the server was sent.
  int Sent(const std::string& kind) const
  {
    int count = 0;
    for (const SServedMessage& message : server.Messages())
      for (const std::string& sent : WalletRequestKinds(message.bytes))
        count += sent == kind ? 1 : 0;
    return count;
  }
  // Runs frames until the condition holds and no request of the kinds
  // waits or is in flight.
  bool Settle(const std::function<bool()>& done, const std::vector<Ovenfly::Currency::ERequestKind>& kinds)
  {
    return Pump([this, &done, &kinds] {
      if (!done())
        return false;
      for (Ovenfly::Currency::ERequestKind kind : Queued())
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
          return false;
      return true;
    });
  }

  Ovenfly::Currency::CloudHelper& Cloud() { return manager->GetCloudHelper(); }
  std::string LogText() const { return logOutput->GetText(); }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }
  // Restaurants 1 to count, so that their regions exist.
  void AddRestaurants(int count)
  {
    for (int number = 1; number <= count; ++number) {
      Ovenfly::SLocation location;
      location.Nr = number;
      game->AddSLocation(location);
    }
  }
  std::string RecordBytes() const { return std::string(reinterpret_cast<const char*>(data.get()), sizeof(*data)); }

  WalletAccountListener listener;
  Ovenfly::Logging::StringOutput* logOutput = nullptr; // owned by the logger
  std::string socialId;
  std::vector<bool> sessionDialogs;

private:
  std::mutex m_scriptMutex;
  std::deque<Answer> m_script;
  std::map<std::string, std::deque<Answer>> m_kindScripts;
  Answer m_fallback;
};
