/*
 * Builds a one-button notice whose elements carry page numbers, so that one layout can hold
 * several pages. HelpInfoPageOf turns a layout value into a page, BuildElement tags each loose
 * element with it, and the class's page filter decides what shows. The first container becomes the
 * OK button, which posts CloseDialog.
 */
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"

#include <cstring>
#include <iterator>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kOkButtonSet = 1;
// The OK button's container carries this group in the element list.
constexpr int kOkGroup = 0;

} // namespace

int HelpInfoPageOf(const char* value)
{
  // The place in this table is the page number: "Dialog_Bonus" gives 1 and
  // "Dialog_Unlock_Location" gives 6. Reordering the names changes which page a caller's number
  // shows.
  static constexpr const char* kPages[] = {"Dialog_Xp_Require",  "Dialog_Bonus",         "Dialog_No_Bonus",
                                           "Dialog_Next_Bonus",  "Dialog_Earnings",      "Dialog_Unlock_Casino",
                                           "Dialog_Unlock_Location"};
  for (int i = 0; value && i < int(std::size(kPages)); ++i)
    if (std::strcmp(value, kPages[i]) == 0)
      return i;
  // A null or unknown name gives AnyPage, which ShowsPage accepts whatever page is set.
  return AnyPage;
}

CHelpInfoDialog::CHelpInfoDialog(CGameData* gameData)
  : CHelpInfoDialog("HelpInfo", EDialogID::HelpInfo, kLayoutName, gameData)
{
}

// For derived notices, which bring their own node name, dialog kind and layout.
CHelpInfoDialog::CHelpInfoDialog(const char* nodeName, int kind, const char* layoutName, CGameData* gameData)
  : CGroupedMenuDialog(nodeName, kind, layoutName, gameData)
{
}

CHelpInfoDialog::~CHelpInfoDialog() { CHelpInfoDialog::Clear(); }

int CHelpInfoDialog::PageOf(const IObject* object) const
{
  return HelpInfoPageOf(GetPropertyUIHelpInfoDialog(object));
}

void CHelpInfoDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                   std::vector<SRenderElement>& elements)
{
  // A derived class can turn this check off through FiltersEveryObject.
  if (FiltersEveryObject() && !AcceptLayoutObject(object))
    return;
  if (!IsContainer(object)) {
    elements.emplace_back(object, x, y, scaleX, scaleY, PageOf(object), 0, -1);
    return;
  }
  if (!m_pOkButton) {
    // Whatever its name, the first container is the button.
    elements.emplace_back(object, x, y, scaleX, scaleY, kOkGroup, 0, -1);
    m_pOkButton = CreateButton("Button_Ok", object, int(EUserEventType::CloseDialog), nullptr);
    m_pOkButton->SelectSet(kOkButtonSet);
    return;
  }
  // The filter takes sprites and nested containers, so text inside a frame is left out.
  BuildChildren(object, x, y, scaleX, scaleY, elements, [](IObject* child) {
    return child->GetTypeID() == L::OBJECT_SPRITE2D || IsContainer(child);
  });
}

CButtonNode* CHelpInfoDialog::ButtonOfGroup(int group) const { return group == kOkGroup ? m_pOkButton : nullptr; }

void CHelpInfoDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  // A pointer left set would make the next build treat the OK container as a mere frame.
  m_pOkButton = nullptr;
}

void CHelpInfoDialog::OnShow() { PlaceAtDialogAnchor(); }

} // namespace Ovenfly
