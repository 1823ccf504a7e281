#pragma once
#include <list>
#include <string>

namespace Ulmara {
class CSpineAnimation;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CDish;
class IRestaurantUIParts;
struct SCustomerType;

// One ordinary order of a customer.
struct SCustomerRequest {
  int open = 1; // 1 until served
  CDish* dish = nullptr;
};

// One character of a level: its timings, its orders and the Spine object it
// is drawn with. The customer nodes run its behaviour.
class CCustomer {
public:
  // The index is not kept.
  CCustomer(int index, SCustomerType* type);
  virtual ~CCustomer();
  CCustomer(const CCustomer&) = delete;
  CCustomer& operator=(const CCustomer&) = delete;

  // Takes the object (owned from now on); the UI parts dress it to be drawn
  // with the customer's brightness (m_fLighten). Without them it keeps its
  // own renderer.
  void AttachSpine(Ulmara::Layout::IObject* spine, IRestaurantUIParts* ui);
  void RequestResources();
  // A dish with a Limited component is the special request.
  void AddRequest(CDish* dish);
  // The first key of that event in the animation, as a fraction of the
  // animation; 0 without one.
  float GetEventTime(const char* animation, const char* event) const;
  // Track 0; a start event skips ahead by its fraction, taken as seconds.
  void PlayAnimation(const char* animation, bool loop, const char* startEvent);
  void PlayMoodAnimation(int ignored, int mood);
  void PlayMoodTransition(int from, int to);
  // The Spine object's animation instance; null without one.
  Ulmara::CSpineAnimation* GetAnimation() const;
  int CountOpenRequests() const;

  bool m_bExtraCustomer = true;
  bool m_bResourcesRequested = false;
  float m_fWaitDelay = 0.0f;
  float m_fTipTime = 0.0f;
  float m_fExitTime = 0.0f;
  float m_fMaxTip = 0.0f;
  float m_fBaseDelay = 0.0f;
  float m_fBaseTipTime = 0.0f;
  float m_fBaseExitTime = 0.0f;
  float m_fBaseMaxTip = 0.0f;
  float m_fLighten = 0.0f;
  int m_iNoMoodAnimations = 1; // while set, moods play nothing
  SCustomerType* m_pType;
  bool m_bHasSpecialRequest = false;
  Ulmara::Layout::IObject* m_pSpine = nullptr; // owned
  int m_iEnterPos = 0;
  std::string m_sCharacterName;
  std::list<SCustomerRequest> m_requests;
  // Set again with the requests when a level is played over.
  bool m_bRequestsOpen = true;
  CDish* m_pSpecialRequest = nullptr;
  // The special request is the customer's second one: it shows after its
  // delay and waits as long as its own patience, in seconds.
  float m_fSecondRequestDelay = 0.0f;
  float m_fSecondPatience = 0.0f;
  bool m_bSecondRequestStarted = false;
  bool m_bSecondRequestShown = false;

private:
  // Plays one name of the list; an empty list plays nothing.
  void PlayOneOf(const std::vector<std::string>* names);
};

} // namespace Ovenfly
