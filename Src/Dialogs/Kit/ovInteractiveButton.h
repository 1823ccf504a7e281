#pragma once
#include <memory>

#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

class CGameData;

// A button that flies between its home, an entry point and a target (layout
// objects of the screen), and runs a callback when its owner asks.
class CInteractiveButton : public CButtonNode {
public:
  enum EFlyState : int { FlyIn = 0, FlyToTarget = 1, Arrived = 2, FlyHome = 3, AtHome = 4 };

  // Listed for drawing by the game data's button renderer.
  CInteractiveButton(const char* name, CGameData* game);
  ~CInteractiveButton() override;

  // The renderer empties its list every frame, so a button that is out (not
  // at home) lists itself again here.
  void Update(float seconds) override;

  // Flies in from where it stands, shown.
  virtual void Show();
  // At once: placed at home and hidden; otherwise it flies there.
  virtual void SendHome(bool atOnce);
  virtual void StartFlying() { m_iFlyState = FlyToTarget; }
  virtual void SetEntryObject(IObject* object) { m_pEntry = object; }
  virtual void SetTargetObject(IObject* object) { m_pTarget = object; }
  virtual void SetSpeed(float speed) { m_fSpeed = speed; }
  virtual void ArriveNow();
  virtual bool IsAtHome() const { return m_iFlyState == AtHome; }
  virtual bool HasArrived() const { return m_iFlyState == Arrived; }
  virtual int GetFlyState() const { return m_iFlyState; }
  virtual void InvokeCallback();
  virtual void StepToTarget(float seconds);
  virtual void StepHome(float seconds);

  // Placed, hidden, at the entry object.
  void PlaceAtEntry();
  // Takes the callback; the previous one is deleted.
  void SetCallback(ButtonCallback* callback) { m_pCallback.reset(callback); }

  CGameData* m_pGame;
  int32_t m_iFlyState = AtHome;
  Vector2 m_home{-20.0f, -20.0f};
  Vector2 m_current{-20.0f, -20.0f};
  IObject* m_pEntry = nullptr;  // not owned
  IObject* m_pTarget = nullptr; // not owned
  float m_fSpeed = 5.0f;

protected:
  // Into the button renderer's list once; nothing without a renderer.
  void ListForDrawing();
  void PlaceAt(const Vector2& point);
  // One step of the way; true when it arrived.
  bool StepTowards(const Vector2& goal, float seconds);

  std::unique_ptr<ButtonCallback> m_pCallback;
};

} // namespace Ovenfly
