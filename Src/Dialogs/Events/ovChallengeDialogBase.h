#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Events/ovChallengeDialogHost.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"

namespace Ovenfly {

struct SLocationSave;

// What the challenge start and reward dialogs share: the two-stage load of
// the challenge restaurant's objects, their release, and the restaurant's
// challenge words.
class CChallengeDialogBase : public CBaseDialogNode, public CChallengeHostHolder {
public:
  // Challenge states of the restaurant's block.
  static constexpr int kParticipating = 3, kFinished = 4, kConsoled = 5, kRewardPending = 6;

  CChallengeDialogBase(const char* nodeName, int kind, const char* layout, CGameData* gameData);

  void RequestLayoutResources(bool whole) override;
  void ReleaseLayout() override;

  const std::vector<IObject*>& GetRequested() const { return m_requested; }

protected:
  // The challenge restaurant's save block; null without one.
  SLocationSave* Block() const;
  int& StateWord(SLocationSave& block) const;
  // A challenge level's result: below 0 locked, 0 open, 1 or more played.
  int32_t* LevelResult(int level) const;
  void SendChallenge(const char* type);
  // Objects of the challenge restaurant are made visible (the reward
  // dialog), or hidden when their picture is missing (the start dialog).
  virtual bool ShowsRestaurantObjects() const = 0;
  // Visits the object's nested objects first, then the object.
  template <class F>
  void Walk(IObject* object, F f)
  {
    for (IObject* child : ChildrenOf(object))
      Walk(child, f);
    f(object);
  }

  std::vector<IObject*> m_requested; // the layout's
  // Container requests to give back: the first stage's and any further.
  int m_iContainerRequests = 0;
};

} // namespace Ovenfly
