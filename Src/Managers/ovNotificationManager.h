#pragma once
#include <list>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulString.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CGameData;

enum ENotificationKind : int { Notification_Achievement = 0, Notification_Offer = 1, Notification_Phrase = 2,
                               Notification_Text = 3 };

// One queued notification, copied from its argument.
struct SNotification {
  int kind = Notification_Text;
  Ulmara::CString text;
  Ulmara::CString phraseId; // the text as posted
  int showTime = -1;
  int value = -1;
  CNotificationArgListener* listener = nullptr; // not owned
};

// The in-game pop-up: notifications posted with ShowNotification slide in
// from above the visible area one after another, stay for their show time
// and slide out. The heads-up display updates, draws and moves it and gives
// it the first look at a press.
class CNotificationManager : public INotificationManager, public Ulmara::IEventHandler {
public:
  enum EState : int { Idle = 0, SlidingIn = 1, Shown = 2, SlidingOut = 3 };

  explicit CNotificationManager(CGameData* gameData);
  ~CNotificationManager() override;
  CNotificationManager(const CNotificationManager&) = delete;
  CNotificationManager& operator=(const CNotificationManager&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;
  bool IsBuilt() const override { return m_bBuilt; }
  // Builds the pop-up from the layout "Notification"; null builds nothing.
  void Build(Ulmara::CResourceBase* layout) override;
  void Clear() override;
  void Update(float dt) override;
  void Render() override;
  bool HitTest(const Vector2& point) override;
  void SetHUDOffset(float offset) override;
  void RemoveOfferNotifications() override;
  void NotifyLootBoxUnlocked() override;
  void LeaveOneSecondMore() override;

  EState GetState() const { return m_eState; }
  float GetY() const { return m_fY; }
  float GetHiddenY() const { return m_fHiddenY; }
  const std::list<SNotification>& GetQueue() const { return m_queue; }

private:
  // Roles of the layout's objects, kept as element flags.
  enum ERole : int { RoleMiddle = 1, RoleBottom = 2, RoleText = 4, RoleIcon = 8 };
  // A drawn element and where the layout put it.
  struct SPart {
    CRenderDataArray* array; // owned by the render data
    int index;
    IObject* object; // not owned
    int role;
    Vector2 position; // the object's own, in the pop-up
  };

  // The drawn parts point into the layout's objects: they exist only while
  // the pop-up holds the layout.
  void AcquireParts();
  void DropParts();
  void BuildLayout(CRenderDataArray* parent, Ulmara::Layout::IObject* root);
  void ShowCurrent();
  void ReleaseResources();
  void Place();
  void Queue(const CNotificationArg& arg);
  void Retext(SNotification& notification);
  const char* Phrase(const char* id) const;

  CGameData* m_pGameData; // not owned
  std::list<SNotification> m_queue;
  SNotification* m_pCurrent = nullptr; // the queue's front while shown
  CRenderDataArray* m_pRenderData = nullptr; // owned, while m_bRequested
  Ulmara::CResourceBase* m_pLayout = nullptr; // not owned
  std::vector<SPart> m_parts;
  float m_fX = 0.0f;
  float m_fY = 1.15f;
  Vector2 m_bottomHalf;
  Vector2 m_tap[4];
  bool m_bRequested = false;
  bool m_bBuilt = false;
  float m_fHiddenY = 1.15f;
  float m_fShownY = 0.62f;
  float m_fShownTimer = 0.0f;
  float m_fHUDOffset = 0.0f;
  float m_fMaxSpeed = 0.7f;
  float m_fApproach = 5.0f;
  float m_fAcceleration = 3.0f;
  float m_fSpeed = 0.0f;
  EState m_eState = Idle;
};

} // namespace Ovenfly
