#pragma once
#include <array>
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovEventArgs.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CButton;
class CEnvPriceButton;
class CEnvironmentItem;
class CFinishNowButton;

// The panel under an interior item: name, level stars, the countdown of a
// running upgrade with its fill, and the info, price and finish-now buttons.
// Look 0 is the selected look ("InfoBottomState" "Selected"), look 1 the
// rest. It draws the timer fill clipped, through user objects it inserts
// into its layout.
class CInfoBottom : public Ulmara::Layout::CUserObject::Delegate {
public:
  using IObject = Ulmara::Layout::IObject;
  using Quad = std::array<Ulmara::Vector2, 4>;
  enum EState : int { Selected = 0, Rest = 1, Growing = 2, Shrinking = 3, Pressed = 4 };
  static constexpr int kLooks = 2;

  CInfoBottom(const char* nameId, IObject* panel, CEnvironmentItem* item);
  ~CInfoBottom();
  CInfoBottom(const CInfoBottom&) = delete;
  CInfoBottom& operator=(const CInfoBottom&) = delete;

  void AddLayoutObject(IObject* object);
  // Unless forced, a state of the same look (0 and 4, or 2 and 3) or the
  // same rest state only changes the number.
  void SetState(int state, bool force);
  void ApplyLook(bool unselectedLook);
  // At the last level (no next) the info button moves to its dummy's place.
  void ShowButtons(bool show, bool hasNext, bool upgrading);
  // The selection quads at point - offset; see the pointer modes.
  bool HitTest(const Ulmara::Vector2& point, const Ulmara::Vector2& offset);
  // The selection quads at point - offset, without hover handling.
  bool Contains(const Ulmara::Vector2& point, const Ulmara::Vector2& offset) const;
  // Only in the selected look: any button under the point.
  bool HitButtons(const Ulmara::Vector2& point);
  void AnimateScale(float delta);
  void ApplyScale(float scale);
  // start: the timer runs for the seconds; otherwise the blink stops.
  void SetTimer(float seconds, bool start);
  void TickTimer(float elapsed);
  void Blink(float dt);
  void UpdateFillClip(float scroll);
  void Render() override;
  // Null when the layout already has the look's substitute.
  Ulmara::Layout::CUserObject* CreateFillSubstitute(int look, Ulmara::Layout::CLayout2D* layout, IObject* fill);

  // Remaining above 0 (or repeating) and running.
  bool IsTimerShown() const;
  // The timer ran out (or never ran).
  bool IsTimerEnded() const;
  // 1 - remaining / total; 0 while no timer has a total.
  float GetProgress() const;
  // The look drawn in the current state.
  int CurrentLook() const { return m_eState == Selected || m_eState == Pressed ? 0 : 1; }

  std::string m_sTimerText;
  float m_fBlinkAlpha = 0.0f;
  std::vector<IObject*> m_avLookParts[kLooks];
  std::vector<IObject*> m_avTimerParts[kLooks];
  std::vector<IObject*> m_avFillParts[kLooks];
  std::vector<Quad> m_vSelectionQuads;
  CDialogArg m_InfoArg;
  float m_fTimerTotal = 1.0f;
  float m_fTimerRemaining = 1.0f;
  bool m_bTimerRunning = false;
  bool m_bTimerRepeat = false;
  std::string m_sName;
  IObject* m_aapStarWhite[kLooks][3] = {};
  IObject* m_aapStarYellow[kLooks][3] = {};
  IObject* m_apTimerText[kLooks] = {};
  Ulmara::Vector2 m_vInfoButtonPos{0.0f, 0.0f};
  uint32_t m_anFillLeft[kLooks] = {};
  uint32_t m_anFillWidth[kLooks] = {};
  CButton* m_pInfoButton = nullptr;           // owned
  CEnvPriceButton* m_pPriceButton = nullptr;   // owned
  CFinishNowButton* m_pFinishNowButton = nullptr; // owned
  CEnvironmentItem* m_pItem;                   // not owned
  IObject* m_pObject;                          // the panel's scene object; not owned
  IObject* m_apFillBounds[kLooks] = {};
  int m_eState = Rest;
  int m_nLevel = 0; // stars earned
  float m_fScale = 0.0f;
  float m_fScaleSpeed = 2.5f;
  float m_fScaleParam = 1.0f;
  float m_fScaleSpan = 0.35f;
  float m_fBlinkPhase = 0.0f;
  bool m_bScaling = false;

private:
  void SetStarsAlpha(uint8_t alpha);
};

} // namespace Ovenfly
