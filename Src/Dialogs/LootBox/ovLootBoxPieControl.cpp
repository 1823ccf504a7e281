/*
 * Keeps the dialog's buttons out of reach while a loading pie turns. Show hides the buttons of the
 * current phase, Finish speeds the pie up and stores an action, and Update runs that action when
 * the turn ends. Stop drops the action and brings the buttons back.
 */
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"

namespace Ovenfly {

using Control = CLootBoxIntroDialog::CPieLoadingControl;

void Control::SetPhaseButtons(int state)
{
  int action = -1;
  if (m_dialog.GetPhase() == Intro)
    action = UnlockButton;
  else if (m_dialog.GetPhase() == Revealed)
    action = TryAgainButton;
  if (action < 0)
    return;
  for (int slot : {action, int(CloseButton)})
    m_dialog.SetButtonState(slot, state);
}

void Control::Show()
{
  m_pie.Show();
  SetPhaseButtons(Hidden);
}

void Control::Hide()
{
  m_pie.Hide();
  SetPhaseButtons(Available);
}

void Control::Finish(int action)
{
  if (!IsShown())
    return;
  m_pie.m_fSpeed = kFinishSpeed;
  m_iAction = action;
  m_bFinishing = true;
}

void Control::Stop()
{
  m_iAction = NoAction;
  m_bFinishing = m_bCycleEnded = false;
  Hide();
}

void Control::Update(float dt)
{
  m_pie.Update(dt);
  // Without its animation the pie never ends a turn; what waits runs now.
  if (m_bFinishing && !m_pie.IsLoadPending() && !m_pie.GetSpine())
    m_bCycleEnded = true;
  if (!m_bCycleEnded)
    return;
  m_bCycleEnded = false;
  if (!m_bFinishing)
    return;
  // The state is reset and the pie hidden before the action runs, so an action that shows the pie
  // again finds nothing left over.
  const int action = m_iAction;
  m_iAction = NoAction;
  m_bFinishing = false;
  Hide();
  if (action == PurchaseAction)
    m_dialog.StartPurchase();
  else if (action == OpenAction)
    m_dialog.OpenBox();
}

} // namespace Ovenfly
