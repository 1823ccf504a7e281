// The tutorial box, the shade and the hints as a running script asks for
// them.
#include "Src/Game/ovGameData.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {
namespace {

constexpr size_t kSwipeHint = 0;
constexpr size_t kSwirlHint = 1;

} // namespace

void CTutorialsManager::ShowBox(Vector2 pos, const char* text, bool translate, int arrow, bool closeOnTap,
                                bool onDialog, bool normal)
{
  m_vBoxPos = pos;
  m_szBoxPhrase = text ? text : "";
  m_nBoxArrowArg = arrow;
  m_bCloseOnTap = closeOnTap;
  m_bBoxOnDialog = onDialog;
  m_bShadeShown = m_bShadeShownBeforeClose = false;
  m_bBoxShown = true;
  m_nBoxDialogID = GetTopDialogID();
  m_bNormalOrientation = normal;
  if (!m_pBoxNode)
    return;
  FitBox(text, translate, normal);
  ShowPointerAndGirl(false);
  m_pBoxNode->Show();
}

bool CTutorialsManager::ShowTutorialBox(Vector2 pos, const char* phrase, int arrow, bool closeOnTap, bool onDialog)
{
  ShowBox(pos, phrase, true, arrow, closeOnTap, onDialog, true);
  return true;
}

bool CTutorialsManager::ShowTutorialBox_Flipped(Vector2 pos, const char* phrase, int arrow, bool closeOnTap,
                                                bool onDialog)
{
  ShowBox(pos, phrase, true, arrow, closeOnTap, onDialog, false);
  return true;
}

// The text shows as the script formatted it; a later re-layout (a language
// change) shows the phrase's own text.
bool CTutorialsManager::ShowTutorialBoxWithFormattedText(Vector2 pos, const char* phrase, const char* text, int arrow,
                                                         bool closeOnTap, bool onDialog)
{
  ShowBox(pos, text, false, arrow, closeOnTap, onDialog, true);
  m_szBoxPhrase = phrase ? phrase : "";
  return true;
}

void CTutorialsManager::AutoClose(float seconds)
{
  m_fAutoCloseTime = seconds;
  m_fBoxTime = 0.0f;
}

// The box follows the heads-up display from the next frame on; asked to
// move, it also goes to its place at once.
void CTutorialsManager::SetTutorialMoveableByAd(bool move)
{
  m_bFollowHud = true;
  const IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  if (move && hud && m_pBoxNode)
    m_pBoxNode->m_position = {m_vBoxCenter.x, hud->GetDialogOffset() + m_vBoxCenter.y};
}

void CTutorialsManager::Shade()
{
  m_bShadeShown = m_bShadeShownBeforeClose = true;
  m_bShadeNoHole = true;
  if (CShadeNode* shade = GetShade()) {
    shade->m_bShown = true;
    shade->UpdateHole(true);
  }
}

// A box on a dialog stands with the dialogs, so its hole moves with the
// heads-up display's slide.
void CTutorialsManager::ShadeBySize(float width, float height, float x, float y, bool round)
{
  m_bShadeShown = m_bShadeShownBeforeClose = true;
  m_bShadeNoHole = false;
  const IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  if (m_bBoxOnDialog && hud)
    y += hud->GetDialogOffset();
  if (CShadeNode* shade = GetShade())
    shade->SetHole(width, height, x, y, round);
}

void CTutorialsManager::ShowSwipeAnimation(Vector2 pos, Vector2 scale, const char* animation)
{
  m_hints[kSwipeHint]->Show(animation, pos.x, pos.y, scale.x, scale.y);
}

void CTutorialsManager::HideSwipeAnimation() { m_hints[kSwipeHint]->Hide(); }

void CTutorialsManager::ShowSwirlAnimation(Vector2 pos, Vector2 scale, const char* animation)
{
  m_hints[kSwirlHint]->Show(animation, pos.x, pos.y, scale.x, scale.y);
}

void CTutorialsManager::HideSwirlAnimation() { m_hints[kSwirlHint]->Hide(); }

} // namespace Ovenfly
