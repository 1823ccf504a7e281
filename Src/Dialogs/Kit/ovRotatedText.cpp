/*
 * Draws a layout text at an angle by hiding it and putting a user object in its place, whose
 * delegate does the drawing. Construction makes the swap and destruction undoes it. On each render
 * a bitmap font is printed unturned under a temporarily turned view matrix, while other font
 * formats go through the text's own renderer.
 */
#include "Src/Dialogs/Kit/ovRotatedText.h"

#include <cmath>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "ZarN/Font.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZMath.h"
#include "ZarN/ZTransform.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

namespace {

// The node's placement, as the node draws its own objects with it.
CLayout2DNode::SPlacement PlacementOf(const CLayout2DNode* node)
{
  return node ? node->GetPlacement() : CLayout2DNode::SPlacement{{0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, 1.0f};
}

// A turn by angle about the point, as a view matrix.
Zarn::M4 TurnAbout(float x, float y, float angle)
{
  // The order matters: the point moves to the origin, the turn happens there, and the point moves
  // back, so it stays fixed on screen.
  Zarn::M4 toOrigin, turn, back, view;
  Zarn::TranslationM4(toOrigin, -x, -y, 0.0f);
  Zarn::RotationZM4(turn, angle);
  Zarn::TranslationM4(back, x, y, 0.0f);
  Zarn::MulM4(view, toOrigin, turn);
  Zarn::MulM4(view, view, back);
  return view;
}

void SetView(const Zarn::M4& matrix)
{
  Zarn::Render::SCountedMatrix& view = Zarn::Render::g_Transform.view;
  view.matrix = matrix;
  ++view.counter;
  Zarn::SimpleGeometry::g_State.matrixDirty = true;
}

} // namespace

void SRotatedText::RotatedTextObjDelegate::Render()
{
  auto* text = dynamic_cast<L::CTextObject*>(m_pText);
  Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  if (!resource || !resource->IsLoaded() || !text->GetText())
    return;
  if (resource->GetFormat() != Ulmara::CResourceFont::LegacyFnt) {
    // A text-view font turns its glyphs by the object's world angle itself.
    if (L::IObjectRenderer* renderer = text->GetRenderer())
      renderer->RenderObject(text, 0);
    return;
  }
  CFont* font = resource->m_pFont;
  if (!font)
    return;
  // Printed where the node puts it, as its unturned neighbours are; the
  // view turns it about its anchor, the node's placement of its pivot.
  const CLayout2DNode::SPlacement at = PlacementOf(m_pNode);
  const Ulmara::Vector2 pivot = text->GetPivotPoint();
  const float c = std::cos(at.angle), s = std::sin(at.angle);
  const float x = at.position.x + at.scale.x * pivot.x * c + at.scale.y * pivot.y * s;
  // With position (10, 20), scale 2 and pivot (3, 4), the anchor is (16, 28) at angle 0 and (18,
  // 14) at a quarter turn.
  const float y = at.position.y - at.scale.x * pivot.x * s + at.scale.y * pivot.y * c;
  const Zarn::M4 saved = Zarn::Render::g_Transform.view.matrix;
  SetView(TurnAbout(x, y, -(text->GetAngle() + at.angle)));
  namespace SG = Zarn::SimpleGeometry;
  if (SG::g_State.transformMode != 0) {
    SG::SetTransformMode(0);
    SG::g_State.matrixDirty = true;
  }
  text->PrintTextToFont(text->GetText(), at.position, at.scale, at.angle);
  // Glyphs still batched in the font must be drawn before the view is restored, or they would lose
  // the turn.
  font->Flush(true);
  SetView(saved);
}

SRotatedText::SRotatedText(L::IObject* text, const CLayout2DNode* node)
  : m_pText(text), m_pUserObject(nullptr), m_delegate(text, node)
{
  // Without a parent container no user object is made: the text stays visible and the destructor
  // has nothing to undo.
  auto* container = text ? dynamic_cast<L::CContainerObject*>(text->GetParent()) : nullptr;
  if (!container)
    return;
  m_pUserObject = new L::CUserObject(text->GetContext());
  m_pUserObject->SetName((std::string(text->GetName() ? text->GetName() : "") + ".UserObj").c_str());
  m_pUserObject->m_pDelegate = &m_delegate;
  // Sitting right after the text keeps its drawing order among the siblings.
  container->InsertChild(m_pUserObject, container->IndexOfChild(text) + 1);
  m_pUserObject->SetVisible(true);
  text->SetVisible(false);
}

SRotatedText::~SRotatedText()
{
  if (!m_pUserObject)
    return;
  // The delegate is a member of this record, so the user object must not keep a pointer to it.
  m_pUserObject->m_pDelegate = nullptr;
  if (auto* container = dynamic_cast<L::CContainerObject*>(m_pUserObject->GetParent()))
    container->RemoveChild(m_pUserObject, true);
  else
    delete m_pUserObject;
  // The text is touched here, so it has to outlive this record.
  m_pText->SetVisible(true);
}

} // namespace Ovenfly
