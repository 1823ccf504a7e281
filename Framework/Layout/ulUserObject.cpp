/*
 * Forwards the ticking and drawing of a layout object to the delegate that game code attached.
 */
#include "Framework/Layout/ulUserObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
namespace Ulmara::Layout {

IObject* CUserObject::Clone() const
{
  auto* copy = new CUserObject(GetContext());
  CopyBaseInto(copy);
  copy->m_pDelegate = m_pDelegate;
  FinishClone(copy);
  return copy;
}

void CUserObject::Tick(float dt)
{
  if (!m_pDelegate)
    return;
  // Lives on the stack, so the delegate must not keep the pointer after OnTick returns.
  STickParams params{dt, this};
  m_pDelegate->OnTick(&params);
}

void CUserObjectRenderer::RenderObject(IObject* object, int)
{
  // Objects of another type give null and are skipped.
  auto* user = dynamic_cast<CUserObject*>(object);
  if (user && user->m_pDelegate)
    user->m_pDelegate->Render();
}

void CUserObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CUserObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
