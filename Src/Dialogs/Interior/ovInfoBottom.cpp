/*
 * Runs the panel of one interior item: it sorts the layout into two parallel looks, switches
 * between them, animates the scale and counts down an upgrade. AddLayoutObject fills arrays
 * indexed by look, and ApplyLook later shows one side and hides the other. m_eState decides the
 * current look, while the timer fields decide whether timer parts and the star being earned
 * appear. For the fill, UpdateFillClip stores a pixel range that Render later uses as a scissor,
 * so it must run before drawing whenever progress or scroll changes. SetTimer starts the
 * countdown, and TickTimer and Blink advance it with the elapsed time.
 */
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Game/ovDialogIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"
#include "Src/Dialogs/Interior/ovFinishNowButton.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using Ulmara::Vector2;

// The limits hold both for the animation parameter and for the scale computed from it.
constexpr float kMinScale = 1.0f;
constexpr float kMaxScale = 1.35f;

void ShowAll(const std::vector<L::IObject*>& objects, bool visible)
{
  for (L::IObject* object : objects)
    object->SetVisible(visible);
}

void Show(L::IObject* object, bool visible)
{
  if (object)
    object->SetVisible(visible);
}

CGameData* GameOf(CEnvironmentItem* item) { return item ? item->m_pGameData : nullptr; }

} // namespace

CInfoBottom::CInfoBottom(const char* nameId, IObject* panel, CEnvironmentItem* item)
    : m_sName(nameId ? nameId : ""), m_pItem(item), m_pObject(panel)
{
  // Name, item and panel are already set by the initializers; sorting the layout reads all three,
  // so it must stay in the body.
  m_InfoArg.m_pObject = item;
  if (panel)
    AddLayoutObject(panel);
}

CInfoBottom::~CInfoBottom()
{
  delete m_pInfoButton;
  delete m_pPriceButton;
  delete m_pFinishNowButton;
}

void CInfoBottom::AddLayoutObject(IObject* object)
{
  if (!object)
    return;
  // Layout nodes become buttons or are descended into, while other objects are filed by part name.
  // Everything of the selected look starts hidden, which matches the initial Rest state.
  const std::string part = GetPropertyInfoBottomPart(object);
  const std::string state = GetPropertyInfoBottomState(object);
  const int level = GetPropertyUpgradeLevel(object);
  if (object->GetTypeID() == L::OBJECT_LAYOUT2D) {
    if (part == "Button_FinishNow") {
      m_pFinishNowButton = new CFinishNowButton(object);
      m_pFinishNowButton->m_iEventId = int(EUserEventType::EnvFinishNow);
      m_pFinishNowButton->SetVisible(false);
    } else if (part == "Button_Info") {
      m_pInfoButton = new CButton("Button_Info", object);
      m_InfoArg.m_iDialogId = EDialogID::InfoFrame;
      m_pInfoButton->m_iEventId = int(EUserEventType::ShowDialog);
      // The button points into this object, so the argument's address must stay valid while the
      // button lives.
      m_pInfoButton->m_pEventArg = &m_InfoArg;
      m_pInfoButton->SetVisible(false);
    } else if (part == "Button_Price") {
      m_pPriceButton = new CEnvPriceButton();
      // The price button starts without a container, and its parts are sorted only by this Build
      // call. Until SetPrice runs its m_shown is empty, so hiding it below affects just the button
      // itself.
      m_pPriceButton->Build(object, {0.0f, 0.0f}, {1.0f, 1.0f});
      m_pPriceButton->m_iEventId = int(EUserEventType::EnvStartUpgrade);
      m_pPriceButton->SetVisible(false);
    } else {
      // A copy: fill substitutes join the children on the way.
      const std::vector<IObject*> children = GetSceneChildren(object);
      for (IObject* child : children)
        AddLayoutObject(child);
    }
    return;
  }
  // These include the fill substitutes inserted below, which must not be filed as ordinary look
  // parts.
  if (object->GetTypeID() == L::OBJECT_USEROBJECT)
    return;
  // Anything not marked "Selected", including an object with no state, belongs to look 1.
  const int look = state == "Selected" ? 0 : 1;
  if (part == "Dummy_Button_Info") {
    m_vInfoButtonPos = object->GetLocalPosition();
  } else if (part == "Dummy_Selection_Zone") {
    const Vector2 at = object->GetLocalPosition();
    const Vector2 panel = m_pObject ? m_pObject->GetLocalPosition() : Vector2{0.0f, 0.0f};
    // The zone's place inside the panel's layout, moved with the panel.
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    const Vector2 world = object->GetPosition();
    // Swaps the object's world position for its place in the panel: a corner at x 5.2 with the
    // object at world 5.0, local 0.3 and the panel at 2.0 ends at 2.5.
    for (Vector2& corner : quad)
      corner = {corner.x - world.x + at.x + panel.x, corner.y - world.y + at.y + panel.y};
    m_vSelectionQuads.push_back(quad);
  } else if (part == "TimerFillBounds") {
    if (state == "Selected")
      m_apFillBounds[0] = object;
    else if (state == "Unselected")
      m_apFillBounds[1] = object;
  } else if (part == "StarYellow" || part == "StarWhite") {
    // Levels 1 to 3 map to indices 0 to 2; a star with another level is not stored, so ApplyLook
    // never reaches it.
    if (level >= 1 && level <= 3)
      (part == "StarYellow" ? m_aapStarYellow : m_aapStarWhite)[look][level - 1] = object;
    // White stars of look 1 remain visible as the empty rating of a resting panel; yellow ones
    // wait for ApplyLook.
    if (part == "StarYellow" || look == 0)
      object->SetVisible(false);
  } else if (part == "Text_Time" || part == "Timer") {
    if (object->GetTypeID() == L::OBJECT_TEXT)
      m_apTimerText[look] = object;
    object->SetVisible(false);
    m_avTimerParts[look].push_back(object);
  } else if (part == "TimerFill") {
    auto* scene = dynamic_cast<L::CSceneObject*>(m_pObject);
    L::CUserObject* substitute = CreateFillSubstitute(look, scene ? scene->GetLayout() : nullptr, object);
    // The original fill stays hidden for good and is drawn only by Render, under the scissor. The
    // substitute joins the timer parts instead, so it switches on and off with the countdown.
    object->SetVisible(false);
    m_avFillParts[look].push_back(object);
    if (substitute) {
      m_avTimerParts[look].push_back(substitute);
      substitute->SetVisible(false);
    }
  } else {
    // The name is bound as a text source looked up by m_sName, and the object still joins the look
    // parts below.
    if (part == "Text_Name")
      if (auto* text = dynamic_cast<L::CTextObject*>(object))
        if (CGameData* game = GameOf(m_pItem); game && game->GetDictionaryList())
          if (L::ITextSource* source = game->GetDictionaryList()->CreatePhraseText(m_sName.c_str()))
            text->SetTextSource(source);
    m_avLookParts[look].push_back(object);
    if (look == 0)
      object->SetVisible(false);
  }
}

// Inserts a user object whose delegate is this panel, so that drawing it calls Render. The name
// carries the look number, which allows one substitute per look; further fills of that look are
// drawn by the same one, as Render walks all fill parts.
L::CUserObject* CInfoBottom::CreateFillSubstitute(int look, L::CLayout2D* layout, IObject* fill)
{
  if (!layout)
    return nullptr;
  char name[48];
  std::snprintf(name, sizeof name, "TimerFill.Substitute%d", look);
  const std::string path = std::string(layout->GetRoot()->GetFullPath()) + "/" + name;
  if (layout->FindObject(path.c_str()))
    return nullptr;
  auto* substitute = new L::CUserObject(fill ? fill->GetContext() : nullptr);
  substitute->SetName(name);
  // Placing it right behind the original fill keeps the fill's position among the siblings;
  // without one it goes to the end.
  const int index = fill ? layout->GetRoot()->IndexOfChild(fill) : -1;
  layout->AddObject(substitute, index >= 0 ? index + 1 : layout->GetRoot()->GetChildCount());
  substitute->m_pDelegate = this;
  substitute->SetVisible(true);
  return substitute;
}

void CInfoBottom::Render()
{
  const int look = CurrentLook();
  // Only the horizontal range is limited; the scissor spans the full back buffer height.
  Zarn::Render::SetScissor(m_anFillLeft[look], 0, m_anFillWidth[look], unsigned(Zarn::g_Device.backBufferHeight));
  for (IObject* fill : m_avFillParts[look])
    if (L::IObjectRenderer* renderer = fill->GetRenderer())
      renderer->RenderObject(fill, 0);
  Zarn::Render::EndScissor();
}

bool CInfoBottom::IsTimerShown() const { return (m_fTimerRemaining > 0.0f || m_bTimerRepeat) && m_bTimerRunning; }

// This is the exact negation of IsTimerShown, so a change to one condition has to be made in the
// other.
bool CInfoBottom::IsTimerEnded() const
{
  return !m_bTimerRunning || (m_fTimerRemaining <= 0.0f && !m_bTimerRepeat);
}

// With 30 of 120 seconds left the result is 0.75.
float CInfoBottom::GetProgress() const
{
  // No total while no timer ran: nothing filled rather than a division by zero.
  return m_fTimerTotal > 0.0f ? 1.0f - m_fTimerRemaining / m_fTimerTotal : 0.0f;
}

void CInfoBottom::SetState(int state, bool force)
{
  const bool selectedNow = m_eState == Selected || m_eState == Pressed;
  const bool movingNow = m_eState == Growing || m_eState == Shrinking;
  if (state == Selected || state == Pressed) {
    if (!selectedNow || force) {
      m_fScale = m_fScaleParam = kMaxScale;
      // The object returns to scale 1 whenever the animation ends, since the enlarged or resting
      // appearance is then carried by the look parts.
      ApplyScale(1.0f);
      ApplyLook(false);
    }
  } else if (state == Rest) {
    if (m_eState != Rest || force) {
      m_fScale = m_fScaleParam = kMinScale;
      ApplyScale(1.0f);
      ApplyLook(true);
    }
  } else if (state == Growing || state == Shrinking) {
    // Both moving states use the unselected look, so turning from growing to shrinking needs no
    // new look.
    if (!movingNow || force)
      ApplyLook(true);
  }
  m_eState = state;
}

void CInfoBottom::ApplyLook(bool unselectedLook)
{
  const bool timerShown = IsTimerShown();
  // While a timer runs, the star being earned counts as yellow too. At level 1 that lights indices
  // 0 and 1, and Blink fades index 1 over the white star below it; without a timer only index 0 is
  // lit.
  const int earned = timerShown ? m_nLevel : m_nLevel - 1;
  ShowAll(m_avLookParts[1], unselectedLook);
  ShowAll(m_avLookParts[0], !unselectedLook);
  ShowAll(m_avTimerParts[1], unselectedLook && timerShown);
  ShowAll(m_avTimerParts[0], !unselectedLook && timerShown);
  for (int i = 0; i < 3; ++i) {
    Show(m_aapStarWhite[0][i], !unselectedLook && i > m_nLevel - 1);
    Show(m_aapStarWhite[1][i], unselectedLook && i > m_nLevel - 1);
    Show(m_aapStarYellow[0][i], !unselectedLook && i <= earned);
    Show(m_aapStarYellow[1][i], unselectedLook && i <= earned);
  }
}

void CInfoBottom::ShowButtons(bool show, bool hasNext, bool upgrading)
{
  CButton* buttons[3] = {m_pFinishNowButton, m_pInfoButton, m_pPriceButton};
  // The entries pair with the array above. Finish-now needs a running upgrade and price needs
  // none, so the two never show together.
  const bool visible[3] = {show && upgrading, show, show && hasNext && !upgrading};
  for (int i = 0; i < 3; ++i)
    if (buttons[i])
      buttons[i]->SetVisible(visible[i]);
  if (show && !hasNext && m_pInfoButton)
    m_pInfoButton->MoveTo(m_vInfoButtonPos);
}

// With a mouse, a point inside a zone starts an unselected panel growing and returns true. With
// touch, the result is always false and the call only starts shrinking; Contains answers whether
// the point is inside.
bool CInfoBottom::HitTest(const Vector2& point, const Vector2& offset)
{
  const Vector2 at{point.x - offset.x, point.y - offset.y};
  for (const Quad& quad : m_vSelectionQuads) {
    const bool inside = IsPointInQuad(at, quad.data());
    if (g_bMouseInput) {
      if (!inside)
        continue;
      if (m_eState != Selected && m_eState != Pressed) {
        ApplyLook(true);
        m_eState = Growing;
      }
      return true;
    }
    if (inside)
      continue;
    // A touch elsewhere lets a growing or pressed panel go.
    if (m_eState == Growing || m_eState == Shrinking) {
      m_eState = Shrinking;
    } else if (m_eState == Pressed) {
      ApplyLook(true);
      m_eState = Shrinking;
    }
  }
  return false;
}

bool CInfoBottom::Contains(const Vector2& point, const Vector2& offset) const
{
  const Vector2 at{point.x - offset.x, point.y - offset.y};
  for (const Quad& quad : m_vSelectionQuads)
    if (IsPointInQuad(at, quad.data()))
      return true;
  return false;
}

bool CInfoBottom::HitButtons(const Vector2& point)
{
  if (m_eState != Selected && m_eState != Pressed)
    return false;
  CButton* buttons[3] = {m_pInfoButton, m_pPriceButton, m_pFinishNowButton};
  // The loop does not stop at the first hit, so each button gets its HitTest call.
  bool hit = false;
  for (CButton* button : buttons)
    if (button && button->HitTest(point))
      hit = true;
  if (g_bMouseInput)
    for (CButton* button : buttons)
      if (button)
        button->OnPointerMove(point);
  return hit;
}

void CInfoBottom::AnimateScale(float delta)
{
  if (m_eState != Growing && m_eState != Shrinking)
    return;
  // The caller supplies the direction: delta must be positive while growing and negative while
  // shrinking, or the end is never reached.
  m_fScaleParam += delta;
  m_bScaling = m_eState == Growing ? m_fScaleParam < kMaxScale : m_fScaleParam > kMinScale;
  m_fScaleParam = std::clamp(m_fScaleParam, kMinScale, kMaxScale);
  const float pi = std::numbers::pi_v<float>;
  // This equals 1 - cos(param * pi / 2), clamped. A parameter of 1 gives 1.0, 1.1 gives about
  // 1.16, and from about 1.23 on the scale already rests at 1.35.
  m_fScale = std::clamp(std::sin(m_fScaleParam * pi / 2.0f + 3.0f * pi / 2.0f) + 1.0f, kMinScale, kMaxScale);
  if (m_bScaling)
    ApplyScale(m_fScale);
  else
    SetState(m_eState == Growing ? Pressed : Rest, true);
}

void CInfoBottom::ApplyScale(float scale)
{
  if (!m_pObject)
    return;
  m_pObject->SetScaleProperty({scale, scale});
  m_pObject->UpdateTransform();
}

void CInfoBottom::SetTimer(float seconds, bool start)
{
  if (start) {
    m_fTimerTotal = m_fTimerRemaining = seconds;
    m_bTimerRunning = true;
  } else {
    m_fBlinkAlpha = m_fBlinkPhase = 0.0f;
  }
  // Blink may have left a star half transparent, so full alpha comes back before the look is
  // applied.
  SetStarsAlpha(255);
  // Forced, because the state is unchanged while the visibility of timer parts and stars may not
  // be.
  SetState(m_eState, true);
}

void CInfoBottom::SetStarsAlpha(uint8_t alpha)
{
  for (auto& look : m_aapStarYellow)
    for (IObject* star : look)
      if (star)
        star->SetAlphaI(alpha);
}

void CInfoBottom::TickTimer(float elapsed)
{
  if (m_bTimerRunning) {
    m_fTimerRemaining -= elapsed;
    if (m_fTimerRemaining < 0.0f) {
      if (m_bTimerRepeat) {
        // Adding the total keeps the overshoot: with a total of 10 and -0.2 left, the next round
        // starts at 9.8.
        m_fTimerRemaining += m_fTimerTotal;
      } else {
        m_fTimerRemaining = 0.0f;
        m_bTimerRunning = false;
      }
    }
  }
  // Rounding up keeps 00:00:01 on display until the time is really over; 3725.2 seconds reads
  // 01:02:06.
  const int s = int(std::ceil(m_fTimerRemaining));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
  m_sTimerText = text;
  for (IObject* timer : m_apTimerText)
    if (timer)
      SetPlainText(timer, text);
}

void CInfoBottom::Blink(float dt)
{
  // The phase gains 0.5 a second, so one fade in and out takes two seconds, with full alpha after
  // the first.
  m_fBlinkPhase += dt * 0.5f;
  if (m_fBlinkPhase > 1.0f)
    m_fBlinkPhase -= 1.0f;
  m_fBlinkAlpha = std::sin(std::numbers::pi_v<float> * m_fBlinkPhase);
  // m_nLevel indexes the star being earned, and with three stars there is none beyond index 2.
  if (m_nLevel < 0 || m_nLevel > 2)
    return;
  for (auto& look : m_aapStarYellow)
    if (IObject* star = look[m_nLevel])
      star->SetAlphaF(m_fBlinkAlpha);
}

void CInfoBottom::UpdateFillClip(float scroll)
{
  if (!IsTimerShown() || !m_pObject)
    return;
  const float height = float(unsigned(Zarn::g_Device.backBufferHeight));
  const float width = float(unsigned(Zarn::g_Device.backBufferWidth));
  if (height <= 0.0f)
    return;
  // perUnit comes to half the height, as layout x runs from -aspect to +aspect. At 1920 by 1080 it
  // is 540, so a fill centred on 0 and 0.4 wide starts near pixel 852 and at half progress covers
  // 108 pixels.
  const float aspect = width / height, perUnit = width / (2.0f * aspect);
  const int look = CurrentLook();
  const IObject* bounds = m_apFillBounds[look];
  if (!bounds)
    return;
  const Vector2 at = bounds->GetLocalPosition(), size = bounds->GetSize();
  const float left = (m_pObject->GetLocalPosition().x + at.x - size.x / 2.0f + scroll + aspect) * perUnit;
  const float fill = perUnit * size.x * GetProgress();
  // Negative values are cut to 0 before the conversion, which is undefined for a negative float
  // out of the unsigned range.
  m_anFillLeft[look] = left > 0.0f ? uint32_t(left) : 0u;
  m_anFillWidth[look] = fill > 0.0f ? uint32_t(fill) : 0u;
}

} // namespace Ovenfly
