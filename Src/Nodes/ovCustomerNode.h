#pragma once
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Nodes/ovBaseNode.h"

namespace Ulmara {
class CEventDispatcher;
}

namespace Ovenfly {

class CCustomer;
class CDish;
class CItemData;
class CLocationData;
struct SCustomerState;
struct SCustomerType;
struct SRequestVisual;

// One customer of the level on screen: walks the character in to its place,
// pops up the order bubble and its dishes, runs the patience, takes the
// dishes dropped on it, pays and walks out. Each place has a walking node and
// a standing node; only standing nodes draw bubbles.
class CCustomerNode : public CBaseNode {
public:
  // The customer state words the node runs.
  enum EState : int {
    WALKING_IN = 0,
    LEAVING = 1,
    LEAVING_WITH_TIP = 2,
    BUBBLE_POPPING = 3,
    ORDERING = 4,
    WAITING = 5,
    NO_CUSTOMER = 6,
    GONE_COINS_WAITING = 7,
  };

  CCustomerNode(const char* name, int walker, Ulmara::CEventDispatcher* dispatcher, CLocationData* location);
  ~CCustomerNode() override;

  // The scene node's update slot resets the node.
  void Update() override { Reset(); }
  void Render() override;
  void Reset();

  // Size and the off-screen start and exit points from the screen's shape.
  void SetWalkBounds();
  void StartEnter(CCustomer* character, SCustomerState* state, SCustomerType* type);
  void Update(float dt);
  // The point is the pointer's; a dragged item is held at its grab offset.
  // True when a dish of the order is over the bubble.
  bool UpdateHover(const Vector2& point, const CItemData* dragged, const Vector2& grabOffset);
  // Takes the dragged dish when the customer still wants it; an unwanted one
  // flies back.
  bool Serve(CItemData* dragged);
  void CopyFrom(const CCustomerNode& other);
  void ClearForReuse();

  bool m_bFree = true;
  float m_fWaitingTime = 0.0f;
  float m_fPatienceRatio = 0.0f;
  float m_fWalkDuration = 0.0f;
  Vector2 m_start{0.0f, 0.0f};
  Vector2 m_exit{0.0f, 0.0f};
  SCustomerState* m_pState = nullptr; // not owned
  SCustomerType* m_pType = nullptr;   // not owned
  CLocationData* m_pLocation;         // not owned
  Ulmara::CEventDispatcher* m_pDispatcher;
  bool m_bHovered = false;
  bool m_bMayWalk = false;
  float m_fHoverHighlight = 0.1f;
  int m_iWalker;
  bool m_bBubbleShown = true;
  float m_fBubbleScale = 1.0f;
  float m_fBubbleAppearTime = 0.15f;
  float m_fAppearTimer = 0.0f;
  float m_fBubblePopTime = 0.2f;
  float m_fPopTimer = 0.0f;
  float m_fPopProgress = 0.0f;
  float m_fBubbleStartScale = 1.0f;
  float m_fOrderStagger = 0.5f;
  float m_fOrderPopTime = 0.1f;
  float m_fOrderingTimer = 0.0f;
  float m_fBubblePopScale = 0.0f;

private:
  using SpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;

  CCustomer* Character() const;
  float Patience() const;
  Vector2 Target() const;
  void Send(int id, void* object);
  void SendRequest(int id, const char* request);
  void PlayTypeSound(int sound);
  void SetListeners();
  void ClearListeners();
  // True once the walk reached its end point.
  bool Walk(float dt, float endX);
  void PopBubble(float dt);
  void PopEntries(float dt);
  void Wait(float dt);
  void ApplyMoodBand();
  void GiveUp();
  void UpdateServedEntries(float dt);
  void OnEntered();
  void OnExited();
  void OnAnimationEvent(const SpineParams& params);
  void OnAnimationComplete(const SpineParams& params);
  void AddRestaurantCounters(const CDish* dish);
};

} // namespace Ovenfly
