#include "Src/Dialogs/Menu/ovResetConfirmDialog.h"

#include <cstdio>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr const char* kDigitTexts[] = {"Digit_1", "Digit_2", "Digit_3"};

} // namespace

CResetConfirmDialog::CResetConfirmDialog(CGameData* gameData)
  : CGroupedMenuDialog("ResetConfirm_Dialog", EDialogID::ResetConfig, kLayoutName, gameData)
{
}

CResetConfirmDialog::~CResetConfirmDialog() { CResetConfirmDialog::Clear(); }

void CResetConfirmDialog::AddNumberButton(IObject* object, float x, float y, float scaleX, float scaleY,
                                          std::vector<SRenderElement>& elements)
{
  const int digit = GetPropertyUIID(object);
  // A key outside the pad would have no digit to fill.
  if (digit < 0 || digit > 9 || m_pNumbers[digit]) {
    Platform::System::LogTagged("ResetConfirm", "A number key with UI_ID %d is left out", digit);
    return;
  }
  elements.emplace_back(object, x, y, scaleX, scaleY, FirstNumberButton + digit, 0, digit);
  m_pNumbers[digit] = CreateButton("Button_Number", object, 0, nullptr);
  m_pNumbers[digit]->m_pDispatcher = nullptr; // the dialog reads the key itself
}

void CResetConfirmDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                       std::vector<SRenderElement>& elements)
{
  const char* part = GetPropertyUIResetConfirmScreenPart(object);
  const auto add = [&](int group) { elements.emplace_back(object, x, y, scaleX, scaleY, group, 0, -1); };
  switch (object->GetTypeID()) {
  case L::OBJECT_LAYOUT2D:
  case L::OBJECT_CONTAINER:
    if (Is(part, "Button_Ok") && !m_pOk) {
      add(OkButton);
      m_pOk = CreateButton("Button_Ok", object, -1, nullptr);
      m_pOk->m_pDispatcher = nullptr;
    } else if (Is(part, "Button_Close") && !m_pClose) {
      add(CloseButton);
      m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
    } else if (Is(part, "Button_Back") && !m_pBack) {
      add(BackButton);
      m_pBack = CreateButton("Button_Back", object, 0, nullptr);
      m_pBack->m_pDispatcher = nullptr;
    } else if (Is(part, "Button_Number")) {
      AddNumberButton(object, x, y, scaleX, scaleY, elements);
    } else {
      BuildChildren(object, x, y, scaleX, scaleY, elements, [this](IObject* child) {
        return child->GetTypeID() == L::OBJECT_SPRITE2D && AcceptLayoutObject(child);
      });
    }
    return;
  case L::OBJECT_TEXT:
    for (int i = 0; i < 3; ++i)
      if (Is(part, kDigitTexts[i])) {
        add(FirstDigitText + i);
        return;
      }
    add(Decoration);
    return;
  case L::OBJECT_SOUND:
    if (Is(part, "Backspace_Button_Sound"))
      m_pBackspaceSound = object;
    return;
  default:
    add(Decoration);
    return;
  }
}

CButtonNode* CResetConfirmDialog::ButtonOfGroup(int group) const
{
  switch (group) {
  case OkButton: return m_pOk;
  case CloseButton: return m_pClose;
  case BackButton: return m_pBack;
  default: return GetNumberButton(group - FirstNumberButton);
  }
}

void CResetConfirmDialog::EnableOk(bool enabled)
{
  if (!m_pOk)
    return;
  m_pOk->SelectSet(enabled ? 1 : 0);
  m_pOk->SetState(enabled ? Available : Disabled, true, true);
}

bool CResetConfirmDialog::IsCodeTyped() const
{
  for (int i = 0; i < 3; ++i)
    if (m_digits[i] != kCode[i])
      return false;
  return true;
}

void CResetConfirmDialog::OnShow()
{
  PlaceAtDialogAnchor();
  for (int position = 1; position <= 3; ++position)
    SetGroupText(FirstDigitText + position - 1, "");
  m_iPosition = 1;
  EnableOk(false);
  if (m_pBackspaceSound && m_pBack)
    m_pBack->m_pPressedSound = m_pBackspaceSound;
}

bool CResetConfirmDialog::OnPointerUp(const Vector2& point)
{
  if (m_pOk && m_pOk->OnPointerUp(point)) {
    IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
    if (auto* confirm = dialogs ? dynamic_cast<CConfirmationDialog*>(dialogs->FindDialog(EDialogID::ConfirmationDialog))
                                : nullptr)
      confirm->resultDelegate = this;
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher) {
      CDialogArg arg;
      arg.m_iDialogId = EDialogID::ConfirmationDialog;
      dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
    }
    return true;
  }
  if (m_pClose && m_pClose->OnPointerUp(point))
    return true;
  if (m_pBack && m_pBack->OnPointerUp(point)) {
    if (m_iPosition == 4)
      EnableOk(false);
    if (m_iPosition > 1) {
      --m_iPosition;
      SetGroupText(FirstDigitText + m_iPosition - 1, "");
    }
    return true;
  }
  for (int digit = 0; digit <= 9; ++digit) {
    if (!m_pNumbers[digit] || !m_pNumbers[digit]->OnPointerUp(point))
      continue;
    if (m_iPosition <= 3) {
      m_digits[m_iPosition - 1] = digit;
      char text[4];
      std::snprintf(text, sizeof text, "%d", digit);
      SetGroupText(FirstDigitText + m_iPosition - 1, text);
      if (++m_iPosition == 4 && IsCodeTyped())
        EnableOk(true);
    }
    return true;
  }
  return false;
}

void CResetConfirmDialog::OnResult(bool cancelled)
{
  if (!cancelled && m_pOwner)
    m_pOwner->RequestProgressReset();
}

void CResetConfirmDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  m_pOk = m_pClose = m_pBack = nullptr;
  for (CButtonNode*& number : m_pNumbers)
    number = nullptr;
  m_pBackspaceSound = nullptr;
}

} // namespace Ovenfly
