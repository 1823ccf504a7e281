/*
 * Builds two navigation buttons, a set of drawn elements and a measuring zone from a layout, and
 * only while the game is on the interior-upgrade screen. Open runs BuildFromLayout and then shifts
 * the result down by the caller's offset; Close undoes it through Clear and releases the layout.
 * The buttons carry raw pointers to event arguments that this class holds, so the two lifetimes
 * are tied together. Between Open and Close the screen draws the strip, hit-tests it and reads its
 * size through GetReference.
 */
#include "Src/Dialogs/Interior/ovEnvUpgradeDialog.h"

#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

std::unique_ptr<CDialogArg> MakeArg(int state, int dialog)
{
  auto arg = std::make_unique<CDialogArg>();
  arg->m_iStateId = state;
  arg->m_iDialogId = dialog;
  return arg;
}

bool OnEnvUpgradeScreen(const CGameData* gameData)
{
  return gameData && gameData->m_iCurrentAppStateKind == EnvUpgrades;
}

} // namespace

CEnvUpgradeDialog::CEnvUpgradeDialog(CGameData* gameData)
  : CBaseDialogNode("Environment Upgrade", EDialogID::EnvironmentUpgrade, gameData)
{
  m_fParam1 = 30.0f;
  m_fParam2 = 22.0f;
  m_uShadeColor = 0xC8641E1Au;
  m_pLayoutResource = FindResource(kLayoutName);
}

CEnvUpgradeDialog::~CEnvUpgradeDialog() = default;

bool CEnvUpgradeDialog::BuildFromLayout()
{
  Ulmara::Layout::CLayout2D* layout = GetLayout();
  // Both conditions are tested before anything changes, so a refused build leaves the present
  // elements alone.
  if (!OnEnvUpgradeScreen(m_pOwner) || !layout)
    return false;
  m_root.Clear();
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    if (!AcceptLayoutObject(object))
      continue;
    const char* part = GetPropertyEnvUpgradeScreenPart(object);
    if (std::strcmp(part, "Button_FoodUpgrade") == 0) {
      // The member owns the argument and the button gets a bare pointer, so the argument has to
      // exist before the button and outlive it.
      m_pFoodUpgradeArg = MakeArg(LocationScreen, EDialogID::KitchenUpgrades);
      m_pFoodUpgrade = CreateButton("FoodUpgrade", object, int(EUserEventType::ShowAppState), m_pFoodUpgradeArg.get());
    } else if (std::strcmp(part, "Button_Play") == 0) {
      m_pPlayArg = MakeArg(GameScreen, EDialogID::LevelSelect);
      m_pPlay = CreateButton("Play", object, int(EUserEventType::ShowDialog), m_pPlayArg.get());
    } else if (std::strcmp(part, "ScrollZoneSize") == 0) {
      // The zone gets no render element; it is kept only so that GetReference can measure it.
      m_pScrollZone = object;
    } else if (CRenderDataArray* array = CreateRenderDataArray(object->GetTypeID(), 1, object, 0, 0, -1, {})) {
      m_root.AddChild(array);
      array->AddElement(object, 0, 0, -1);
    }
  }
  m_root.UpdateFromLayout();
  return true;
}

void CEnvUpgradeDialog::PublishScriptTable()
{
  PublishScriptButtonTable("EnvironmentUpgrade",
                           {{"ButtonKitchenUpgrades", ButtonKitchenUpgrades}, {"ButtonPlay", ButtonPlay}});
}

void CEnvUpgradeDialog::Clear()
{
  CBaseDialogNode::Clear();
  if (OnEnvUpgradeScreen(m_pOwner)) {
    m_root.Clear();
    m_pScrollZone = nullptr;
  }
  // The base deleted the buttons whatever the screen.
  m_pFoodUpgrade = m_pPlay = nullptr;
  // The arguments go only after the base has deleted the buttons that point to them.
  m_pFoodUpgradeArg.reset();
  m_pPlayArg.reset();
}

void CEnvUpgradeDialog::SetUIActiveObj(bool enabled, int element)
{
  // Any element other than the two tags gives null and is ignored.
  CButtonNode* button = element == ButtonKitchenUpgrades ? m_pFoodUpgrade : element == ButtonPlay ? m_pPlay : nullptr;
  if (button)
    button->m_bInputEnabled = enabled;
}

void CEnvUpgradeDialog::Draw()
{
  if (!m_bVisible)
    return;
  m_root.Render();
  // The buttons come after m_root so that they are painted over it.
  for (CButtonNode* button : {m_pFoodUpgrade, m_pPlay})
    if (button)
      button->Draw();
}

void CEnvUpgradeDialog::Load() { CBaseDialogNode::Load(1); }

void CEnvUpgradeDialog::Open(float topOffset)
{
  if (!BuildFromLayout())
    return;
  SetOffset({0.0f, topOffset});
  // m_root is this class's own member, so it is shifted here by the same distance as the offset
  // given to the base.
  m_root.MoveBy({0.0f, topOffset});
  m_bOpen = true;
  m_bClosed = false;
}

void CEnvUpgradeDialog::Close()
{
  // What was built refers to objects of the layout, so it is cleared before the layout is
  // released.
  Clear();
  ReleaseLayout();
}

bool CEnvUpgradeDialog::IsUnder(const Vector2& point)
{
  for (CButtonNode* button : {m_pFoodUpgrade, m_pPlay})
    if (button && button->HitTest(point))
      return true;
  return false;
}

// The qualified call picks the base's version; unqualified, it would call itself again.
bool CEnvUpgradeDialog::OnPointerDown(const Vector2& point) { return CBaseDialogNode::OnPointerDown(point); }

bool CEnvUpgradeDialog::OnPointerUp(const Vector2& point) { return CBaseDialogNode::OnPointerUp(point); }

IEnvUpgradeDialog::SReference CEnvUpgradeDialog::GetReference() const
{
  // Without a built scroll zone, as before Open, the caller gets a default reference.
  if (!m_pScrollZone)
    return {};
  const Vector2 size = m_pScrollZone->GetSize();
  return {size.x, size.y, m_pScrollZone->GetPosition().y};
}

} // namespace Ovenfly
