/*
 * Builds the concrete customer layer and buttons behind the interfaces the restaurant screen uses,
 * and fits a customer's Spine object with a renderer and shader for its brightness. The button
 * classes join an existing button type to an interface and pass calls on, so callers depend on the
 * interface alone.
 */
#include "Src/Dialogs/Kit/ovRestaurantUIParts.h"

#include "Framework/Layout/ulShaderHelper.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovCustomersRenderer.h"
#include "Src/Dialogs/Kit/ovSpineRenderer.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {
namespace {

// Draws a customer's Spine object with the customer's brightness.
class CCustomerSpineRenderer : public SpineRenderer {
public:
  // Keeps a reference, so each draw reads the current brightness; a temporary passed here would
  // dangle.
  explicit CCustomerSpineRenderer(const float& lighten) : m_lighten(lighten) {}
  void RenderObject(Ulmara::Layout::IObject* object, int param) override
  {
    if (!object)
      return;
    // The lighten shader's one float; other shaders draw the customer as it is.
    if (Ulmara::SShaderProgram* holder = Ulmara::Layout::GetShaderBinding(object->GetCachedShader()))
      if (auto* shader = dynamic_cast<SpineShaderInterface_PS_f*>(holder->shaderInterface))
        shader->m_fValue = m_lighten;
    // The shader value is set before this, so the draw already uses it.
    if (object->IsVisible())
      SpineRenderer::RenderObject(object, param);
  }

private:
  const float& m_lighten; // the customer's, which owns the object drawn
};

class CRefillButton : public CButtonNode, public IRefillButton {
public:
  explicit CRefillButton(Ulmara::Layout::IObject* object) : CButtonNode("ButtonRefill") { m_pOwnObject = object; }
  // The qualified name matters: a plain Rebuild() would call this override again without end. The
  // same holds for the other forwarding calls in both button classes.
  void Rebuild() override { CButtonNode::Rebuild(); }
  void SetVisible(bool visible) override { CButtonNode::SetVisible(visible); }
  void AddZone(Ulmara::Layout::IObject* zone) override { m_extraZones.PushBack(zone); }
  Ulmara::Layout::CUserObject::Delegate* AsDelegate() override { return this; }
  CButtonNode* AsButtonNode() override { return this; }
};

class CPanelButton : public CButton, public IPanelButton {
public:
  CPanelButton(const char* part, Ulmara::Layout::IObject* object) : CButton(part, object) {}
  void SetVisible(bool visible) override { CButton::SetVisible(visible); }
  bool OnPointerDown(const Vector2& point) override { return CButton::OnPointerDown(point); }
  bool OnPointerUp(const Vector2& point) override { return CButton::OnPointerUp(point); }
  // Zero offset and unit scale leave the zone as the layout has it.
  void AddZone(Ulmara::Layout::IObject* zone) override { AddSelectionZone(zone, {0.0f, 0.0f}, {1.0f, 1.0f}); }
  void SetEvent(int id, Ulmara::CEventArgs* arg) override
  {
    m_iEventId = id;
    m_pEventArg = arg;
  }
  CButton* AsButton() override { return this; }
};

} // namespace

std::unique_ptr<ICustomersLayer> CRestaurantUIParts::MakeCustomersLayer()
{
  return std::make_unique<CCustomersRenderer::Delegate>();
}

std::unique_ptr<IRefillButton> CRestaurantUIParts::MakeRefillButton(Ulmara::Layout::IObject* object)
{
  return std::make_unique<CRefillButton>(object);
}

std::unique_ptr<IPanelButton> CRestaurantUIParts::MakePanelButton(const char* part, Ulmara::Layout::IObject* object)
{
  return std::make_unique<CPanelButton>(part, object);
}

// The spine must not be null, and the float behind lighten must outlive the renderer, which reads
// it at each draw.
void CRestaurantUIParts::DressCustomerSpine(Ulmara::Layout::IObject* spine, const float& lighten)
{
  spine->SetRenderer(new CCustomerSpineRenderer(lighten));
  spine->SetShader(FindResource(SpineRenderer::kLightenShaderName));
}

} // namespace Ovenfly
