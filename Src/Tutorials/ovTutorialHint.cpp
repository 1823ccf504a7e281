/*
 * Plays a gesture animation in a layout node of its own. BindHelpPart looks up the part that
 * carries the animation; until it has found one, Show and Hide only switch the node. While the
 * hint is visible, Advance moves the animation on by the time that has passed.
 */
#include "Src/Tutorials/ovTutorialHint.h"

#include <cstring>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

// The node is declared before name, so it is built from the parameter; the member does not exist
// yet.
STutorialHint::STutorialHint(const char* hintName, const char* partName)
  : node(std::make_unique<CLayout2DNode>(hintName, FindResource(hintName))), name(hintName), part(partName)
{
  node->Hide();
}

void STutorialHint::BindHelpPart()
{
  helpPart = nullptr;
  // The layout may have been registered after the hint was made.
  if (!node->m_pLayout)
    node->m_pLayout = FindResource(name.c_str());
  Ulmara::Layout::CLayout2D* layout = node->GetLayout();
  if (!layout)
    return;
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    const char* role = GetPropertyUIInteractiveHelpPart(object);
    // The role may be null, which a string must not be compared with.
    if (role && part == role) {
      helpPart = object;
      helpPart->SetVisible(false);
      return;
    }
  }
}

void STutorialHint::Show(const char* animation, float x, float y, float sx, float sy)
{
  visible = true;
  node->Show();
  node->m_position = {x, y};
  if (!helpPart)
    return;
  helpPart->SetVisible(true);
  if (Ulmara::CSpineAnimation* spine = SpineOf(helpPart)) {
    spine->ClearAnimation();
    spine->SetAnimation(animation, true, 0);
    spine->Update(0.001f);
  }
  helpPart->SetScale({sx, sy});
  helpPart->Update();
}

void STutorialHint::Hide()
{
  visible = false;
  node->Hide();
  if (helpPart) {
    helpPart->SetVisible(false);
    helpPart->SetScale({1.0f, 1.0f});
  }
}

void STutorialHint::ShowHelpPart()
{
  if (helpPart)
    helpPart->SetVisible(true);
}

// Leaves visible set, so FollowDialogs can tell which hints to bring back when a dialog closes,
// and Advance keeps the animation running meanwhile.
void STutorialHint::HideHelpPart()
{
  if (helpPart)
    helpPart->SetVisible(false);
}

void STutorialHint::Advance(float dt)
{
  if (Ulmara::CSpineAnimation* spine = visible ? SpineOf(helpPart) : nullptr)
    spine->Update(dt);
}

} // namespace Ovenfly
