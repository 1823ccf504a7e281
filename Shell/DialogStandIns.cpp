/*
 * Fills in for a dialog by drawing its layout and giving the buttons it knows their events. Make
 * picks the table entry for a dialog's id, the constructor finds the entry's layout, and
 * AddLayoutRootObject turns objects into buttons by their role property. OnShow then sets where
 * the travel button leads, through an argument that AddLayoutRootObject made and this object owns.
 */
#include "Shell/DialogStandIns.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/ovButton.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

#include <string>

using Ovenfly::EUserEventType;

struct CDialogStandIn::SKind {
  int id;
  const char* nodeName;
  const char* layout;
  const char* partProperty; // the property naming an object's role
};

namespace {

// Each dialog keeps a reference to its entry, so the table must outlive them all; as a static
// array it does.
const CDialogStandIn::SKind kKinds[] = {
    {Ovenfly::EDialogID::Menu, "MainMenu", "MainMenu", "UI_MainMenuScreenPart"},
};

// An empty string stands for a null object, a missing property or one that is not a string; it
// matches no role, so such objects get no button.
const char* Part(const Ovenfly::IObject* object, const char* property)
{
  const auto* text = object ? dynamic_cast<const Ulmara::Layout::CStringProperty*>(object->FindProperty(property))
                            : nullptr;
  return text ? text->GetValue() : "";
}

} // namespace

CDialogStandIn* CDialogStandIn::Make(const Ovenfly::SDialogInfo& info, Ovenfly::CGameData* gameData)
{
  for (const SKind& kind : kKinds)
    if (kind.id == info.id)
      return new CDialogStandIn(kind, gameData);
  return nullptr;
}

CDialogStandIn::CDialogStandIn(const SKind& kind, Ovenfly::CGameData* gameData)
    : CBaseDialogNode(kind.nodeName, kind.id, gameData), m_kind(kind)
{
  m_pLayoutResource = Ovenfly::FindResource(kind.layout);
}

void CDialogStandIn::AddLayoutRootObject(Ovenfly::IObject* object)
{
  const std::string part = Part(object, m_kind.partProperty);
  if (part == "Button_Play") {
    CreateButton("Button_Play", object, int(EUserEventType::StartHighestLevel), nullptr);
  } else if (part == "Button_Close") {
    CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
  } else if (part == "Button_Interior_Upgrades") {
    // The button gets a plain pointer while m_args owns the argument. OnShow can therefore still
    // change the destination after the button is made.
    auto arg = std::make_unique<Ovenfly::CDialogArg>();
    arg->m_bFlag = false;
    m_pTravelArg = arg.get();
    CreateButton("Button_Interior_Upgrades", object, int(EUserEventType::ShowAppState), arg.get());
    m_args.push_back(std::move(arg));
  }
}

void CDialogStandIn::OnShow()
{
  // One button goes from the kitchen to its interior and back again, where
  // the menu opens on arrival.
  if (m_pTravelArg && m_pOwner) {
    const bool back = m_pOwner->m_iCurrentAppStateKind == Ovenfly::EnvUpgrades;
    m_pTravelArg->m_iStateId = back ? Ovenfly::LocationScreen : Ovenfly::EnvUpgrades;
    m_pTravelArg->m_iDialogId = back ? Ovenfly::EDialogID::Menu : Ovenfly::EDialogID::EnvironmentUpgrade;
  }
}

// The base class clears first, while the arguments handed to the buttons still exist.
void CDialogStandIn::Clear()
{
  CBaseDialogNode::Clear();
  m_args.clear();
  m_pTravelArg = nullptr;
}
