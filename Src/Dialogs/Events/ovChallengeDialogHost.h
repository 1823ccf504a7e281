#pragma once
#include <cstdint>
#include <memory>

namespace Ovenfly {

class CGameData;

struct SChallengeAmounts {
  int coins = 0;
  int gems = 0;
};

// What the challenge dialogs read and set of the challenge manager: only
// the operations they use.
class IChallengeDialogHost {
public:
  virtual ~IChallengeDialogHost() = default;
  // The challenge restaurant; 0 for none.
  virtual int GetLocation() const = 0;
  // The window's end and the challenge clock, in seconds.
  virtual int64_t GetEndTime() const = 0;
  virtual int64_t GetCurrentTime() const = 0;
  virtual bool IsRunning() const = 0;
  virtual SChallengeAmounts GetPrice() const = 0;
  virtual SChallengeAmounts GetReward() const = 0;
  virtual SChallengeAmounts GetConsolation() const = 0;
  // Index of the first challenge level (the restaurant's normal level
  // count) and the number of challenge levels.
  virtual int GetFirstLevelIndex() const = 0;
  virtual int GetLevelCount() const = 0;
  // No restaurant has taken its consolation yet.
  virtual bool IsConsolationDue() const = 0;
  virtual void UpdateState() = 0;
  // The reward was claimed: the manager's claim is done.
  virtual void OnRewardClaimed() = 0;
  virtual void SetJoining(bool joining) = 0;
  // The restaurant information shows the challenge part from now on, until
  // its close button or the challenge's end.
  virtual void ShowInRestaurantInfo() = 0;
  virtual void SetEntered() = 0;
  // The window ended while the start dialog was open.
  virtual void OnEndedWhileOpen() = 0;
};

// The game data's challenge manager as the dialogs see it.
std::unique_ptr<IChallengeDialogHost> MakeChallengeDialogHost(CGameData* gameData);

// The challenge a dialog uses: the game data's, unless a test puts its own in.
class CChallengeHostHolder {
public:
  explicit CChallengeHostHolder(CGameData* gameData) : m_pOwn(MakeChallengeDialogHost(gameData)), m_pHost(m_pOwn.get()) {}
  virtual ~CChallengeHostHolder() = default;
  CChallengeHostHolder(const CChallengeHostHolder&) = delete;
  CChallengeHostHolder& operator=(const CChallengeHostHolder&) = delete;

  // Not owned; null returns to the game data's.
  void SetChallengeHost(IChallengeDialogHost* host) { m_pHost = host ? host : m_pOwn.get(); }
  IChallengeDialogHost& Challenge() const { return *m_pHost; }

private:
  std::unique_ptr<IChallengeDialogHost> m_pOwn;
  IChallengeDialogHost* m_pHost; // not owned
};

} // namespace Ovenfly
