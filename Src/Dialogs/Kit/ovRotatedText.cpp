#include "Src/Dialogs/Kit/ovRotatedText.h"

#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

void SRotatedText::RotatedTextObjDelegate::Render()
{
  L::IObjectRenderer* renderer = m_pText ? m_pText->GetRenderer() : nullptr;
  if (!renderer)
    return;
  // The text renderer already turns the glyphs by the object's world angle,
  // so the view is left as it is.
  renderer->RenderObject(m_pText, 0);
}

SRotatedText::SRotatedText(L::IObject* text) : m_pText(text), m_pUserObject(nullptr), m_delegate(text)
{
  auto* container = text ? dynamic_cast<L::CContainerObject*>(text->GetParent()) : nullptr;
  if (!container)
    return;
  m_pUserObject = new L::CUserObject(text->GetContext());
  m_pUserObject->SetName((std::string(text->GetName() ? text->GetName() : "") + ".UserObj").c_str());
  m_pUserObject->m_pDelegate = &m_delegate;
  container->InsertChild(m_pUserObject, container->IndexOfChild(text) + 1);
  m_pUserObject->SetVisible(true);
  text->SetVisible(false);
}

SRotatedText::~SRotatedText()
{
  if (!m_pUserObject)
    return;
  m_pUserObject->m_pDelegate = nullptr;
  if (auto* container = dynamic_cast<L::CContainerObject*>(m_pUserObject->GetParent()))
    container->RemoveChild(m_pUserObject, true);
  else
    delete m_pUserObject;
  m_pText->SetVisible(true);
}

} // namespace Ovenfly
