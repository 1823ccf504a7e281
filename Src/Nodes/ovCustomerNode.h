#pragma once
#include <memory>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Dialogs/Kit/ovBaseNode.h"

namespace Ulmara {
class CEventDispatcher;
}
namespace Ulmara::Layout {
class IObject;
struct SSpriteQuad;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CCustomer;
class CDish;
class CItemData;
class CLocationData;
class CRequestBubble;
class IItemNode;
struct SCustomerState;
struct SCustomerType;
struct SItemObject;
struct SRequestVisual;

// Where a bubble sprite draws, placed at the bubble: the patience meter (a
// sprite whose name holds "Fill") keeps its bottom edge and reaches only
// (1 - ratio) of its height; any other sprite grows with the pop scale. False
// when the object is no sprite with a picture.
bool PlaceBubbleSprite(const Ulmara::Layout::IObject& object, const Vector2& bubble, float ratio, float popScale,
                       Ulmara::Layout::SSpriteQuad& quad);

// Where a picture of an order entry draws in the bubble at the point, grown by
// the scale about its dish's place: a sprite's quad (false when the record
// holds no sprite), or a Spine picture posed on its animation (false without
// a Spine object with a skeleton).
bool PlaceEntrySprite(const SItemObject& record, const Vector2& bubble, float scale, Ulmara::Layout::SSpriteQuad& quad);
bool PoseEntrySpine(const SItemObject& record, const Vector2& bubble, float scale);

// One customer of the level on screen: walks the character in to its place,
// pops up the order bubble and its dishes, runs the patience, takes the
// dishes dropped on it, pays and walks out. Each place has a walking node and
// a standing node; only standing nodes draw bubbles.
class CCustomerNode : public CBaseNode, public ICustomerNode {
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
  void Reset() override;
  // Walk bounds again, from the place's size.
  void Relayout() override { SetWalkBounds(); }
  void SetCustomerRecord(SCustomerState* record) override { m_pState = record; }
  SCustomerState* GetCustomerRecord() const override { return m_pState; }
  // The restaurant's language switch hands over the type's alternative.
  void SetCustomerType(SCustomerType* type) override { m_pType = type; }

  // Size and the off-screen start and exit points from the screen's shape.
  void SetWalkBounds();
  void StartEnter(CCustomer* character, SCustomerState* state, SCustomerType* type);
  void Update(float dt);
  // The point is the pointer's; a dragged item is held at its grab offset.
  // True when a dish of the order is over the bubble.
  bool UpdateHover(const Vector2& point, IItemNode* dragged);
  // Takes the dragged dish when the customer still wants it; an unwanted one
  // flies back.
  bool Serve(IItemNode* dragged);
  // The second (cupcake) request starts over: it pops up after its delay.
  void StartSecondRequest();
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
  // The second request's own bubble.
  float m_fSecondAppearTimer = 0.0f;
  float m_fSecondPopTimer = 0.0f;
  float m_fSecondPopScale = 0.0f;
  float m_fSecondOrderingTimer = 0.0f;
  float m_fSecondWaitingTime = 0.0f;
  float m_fSecondRatio = 0.0f;

private:
  using SpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;
  using EntryList = std::vector<std::unique_ptr<SRequestVisual>>;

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
  // True when every entry was shown already; the others pop up in turn.
  bool PopEntries(EntryList& entries, float& timer, float dt);
  void Wait(float dt);
  void ApplyMoodBand();
  void GiveUp();
  // The served entries close; false while the customer still waits for a
  // dish of its main order.
  bool UpdateServedEntries(float dt);
  // The second request: there is one, and it is under way (states 3 to 5)
  // and, for hover and serve, shown.
  bool HasSecondRequest() const;
  bool IsSecondRequestActive() const;
  bool IsSecondRequestOpen() const;
  void UpdateSecondRequest(float dt);
  // Every entry of the main order and of an open second request.
  template <class F>
  void ForEachOpenListEntry(F f);
  void RenderBubble(const CRequestBubble* bubble, const Vector2& at, float ratio, const Ulmara::RGBA& meter,
                    float popScale, const EntryList& entries);
  void RenderEntry(const SRequestVisual& entry, const Vector2& at);
  void OnEntered();
  void OnExited();
  void OnAnimationEvent(const SpineParams& params);
  void OnAnimationComplete(const SpineParams& params);
  void AddRestaurantCounters(const CDish* dish);
  // What the tasks read of the customer whose order was completed.
  STaskCustomer TaskCustomer() const;
};

} // namespace Ovenfly
