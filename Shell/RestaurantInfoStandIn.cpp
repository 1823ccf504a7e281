/*
 * Listens for dialog requests on the dispatcher and answers those for one dialog by switching the
 * game to the location screen. It is registered for as long as it lives, so the dispatcher has to
 * outlive it.
 */
#include "Shell/RestaurantInfoStandIn.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"

namespace {

constexpr int kRestaurantInfoDialog = 22;

} // namespace

CRestaurantInfoStandIn::CRestaurantInfoStandIn(Ulmara::CEventDispatcher* dispatcher) : m_pDispatcher(dispatcher)
{
  m_pDispatcher->AddHandler(this, int(Ovenfly::EUserEventType::ShowDialog));
}

CRestaurantInfoStandIn::~CRestaurantInfoStandIn() { m_pDispatcher->RemoveHandler(this); }

void CRestaurantInfoStandIn::OnEvent(const Ulmara::SEvent* event)
{
  const Ulmara::CEventArgs* args = event ? event->args : nullptr;
  // The kind check is what makes the cast below valid.
  if (!args || args->m_iKind != Ovenfly::CDialogArg::kKind || !Ovenfly::g_pGameData)
    return;
  const auto* request = static_cast<const Ovenfly::CDialogArg*>(args);
  if (request->m_iDialogId != kRestaurantInfoDialog || request->m_iValue < 1)
    return;
  // Set before the event is sent, so its handlers find the new location.
  Ovenfly::g_pGameData->m_iCurrentLocation = request->m_iValue;
  Ovenfly::CDialogArg show;
  show.m_iStateId = Ovenfly::LocationScreen;
  m_pDispatcher->Send(int(Ovenfly::EUserEventType::ShowAppState), &show);
}
