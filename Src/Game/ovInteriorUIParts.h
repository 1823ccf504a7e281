#pragma once
#include <memory>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CEnvironmentItem;
class CInfoBottom;

// The info panel under an interior item, with its info, price and
// finish-now buttons; a panel of the interior screens above the game layer.
class IItemPanel {
public:
  enum EState : int { Selected = 0, Rest = 1, Growing = 2, Shrinking = 3, Pressed = 4 };

  virtual ~IItemPanel() = default;
  virtual int GetState() const = 0;
  // The state alone, its look unchanged.
  virtual void PutState(int state) = 0;
  // Unless forced, a state of the same look only changes the number.
  virtual void SetState(int state, bool force) = 0;
  virtual void ApplyLook(bool unselectedLook) = 0;
  virtual void ShowButtons(bool show, bool hasNext, bool upgrading) = 0;
  virtual bool HitTest(const Ulmara::Vector2& point, const Ulmara::Vector2& offset) = 0;
  virtual bool HitButtons(const Ulmara::Vector2& point) = 0;
  // The first of the info, price and finish-now buttons to take the press or
  // the release.
  virtual bool PressButtons(const Ulmara::Vector2& point) = 0;
  virtual bool ReleaseButtons(const Ulmara::Vector2& point) = 0;
  virtual void AnimateScale(float delta) = 0;
  virtual void Blink(float dt) = 0;
  virtual void SetTimer(float seconds, bool start) = 0;
  virtual void TickTimer(float elapsed) = 0;
  virtual void UpdateFillClip(float scroll) = 0;
  virtual bool IsTimerEnded() const = 0;
  virtual float GetTimerTotal() const = 0;
  virtual float GetTimerRemaining() const = 0;
  virtual void SetTimerRemaining(float seconds) = 0;
  // Stars earned.
  virtual int GetLevel() const = 0;
  virtual void SetLevel(int level) = 0;
  virtual void SetPrice(int coins, int gems) = 0;
  virtual void SetFinishPrice(int coins, int gems) = 0;
  // A paid upgrade runs: finish-now and info shown, the price hidden; at the
  // last level the info button takes its place.
  virtual void ShowUpgradeButtons(bool lastLevel) = 0;
  virtual void HideFinishNow() = 0;
  // The panel's scene object.
  virtual Ulmara::Layout::IObject* GetObject() const = 0;
  // The panel itself, for the screens above.
  virtual CInfoBottom* AsInfoBottom() = 0;
};

// The interior's info frame dialog, as the interior data drives it.
class IInteriorInfoFrame {
public:
  virtual ~IInteriorInfoFrame() = default;
  virtual bool IsOpen() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual CEnvironmentItem* GetItem() const = 0;
  virtual void ShowItem(CEnvironmentItem* item) = 0;
  virtual void RefreshName() = 0;
  virtual void UpdateCompletion() = 0;
  virtual void OnFinishPaid(CEnvironmentItem* item) = 0;
  virtual void Load(int step) = 0;
  virtual void Unload() = 0;
  virtual void RecomputeClipRects() = 0;
};

// The parts of the interior screen whose classes belong to the interior
// dialogs; the registry hands in theirs.
class IInteriorUIParts {
public:
  virtual ~IInteriorUIParts() = default;
  virtual std::unique_ptr<IItemPanel> MakeItemPanel(const char* nameId, Ulmara::Layout::IObject* object,
                                                    CEnvironmentItem* item) = 0;
  // The info frame while the dialog manager has it, else null.
  virtual IInteriorInfoFrame* FindInfoFrame() = 0;
  // An upgrade started with the info frame up: the HUD's star flies again
  // and its XP bar effect stops.
  virtual void OnUpgradeStartedInInfoFrame() = 0;
};

} // namespace Ovenfly
