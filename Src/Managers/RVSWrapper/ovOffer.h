#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Src/Managers/RVSWrapper/ovOfferDescriptor.h"

namespace RVS::Context {
class Offer;
}

namespace Ovenfly::RVSWrapper {

class COfferStates;
class RVSManager;

// One backend offer as the game keeps it: its descriptor, the facts of its
// server record and its local trigger. The game data is the one current
// when asked. Game thread only.
struct SOffer {
  // The wrapper that keeps the offer and its states.
  explicit SOffer(RVSManager* wrapper);

  // Refreshes from the record; a record without data changes nothing.
  void Update(const RVS::Context::Offer& record);
  bool IsAvailable(bool force) const;
  bool IsWithinTime() const;
  bool IsActiveAndAvailable() const;
  // The in-game timer's end with an "InGameTimer", else the server's end.
  uint64_t GetEndTime() const;
  void OnEnterShopDialogDisplayed();
  void CheckWaitInterval(COfferStates* states);
  // True while the pack downloads or once a download was started.
  bool RequestContentPack(const std::string& pack) const;
  void LoadResources() const;

  bool HasPlainText(const char* key) const;
  bool HasPhraseID(const char* key) const;
  bool HasIntsForPhraseFormatting(const char* key) const;
  bool HasVisibility(const char* key) const;
  std::string GetPlainText(const char* key) const;
  std::string GetPhraseID(const char* key) const;
  std::vector<int32_t> GetIntsForPhraseFormatting(const char* key) const;
  bool IsVisible(const char* key) const;

  std::string resourceListPath;
  SOfferDescriptor descriptor;
  int32_t serverId = -1;
  uint64_t serverEndTime = UINT64_MAX;
  // By the server clock at the last refresh: 0 not started, 1 running,
  // 2 ended, 3 clock unknown.
  int32_t serverState = 2;
  bool shownThisSession = false;
  bool triggered = false;
  uint64_t triggerEndTime = 0;
  // Seconds to the next wait-interval check.
  float waitCheckTimer = 0.0f;

private:
  uint64_t Now() const;
  COfferStates* States() const;

  RVSManager* m_wrapper;
};

} // namespace Ovenfly::RVSWrapper
