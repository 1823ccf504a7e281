#pragma once
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

namespace Ulmara::Layout {

class IObject;
class ITextSource;

// The scripts' converter from a layout object's or a text source's base
// proxy to the proxy of its own class, published as "LayoutHelper". A cast
// to a class the object is not of gives nil, so a script cannot reach an
// object through the methods of another kind.
class CLayoutHelper {
  ULMARA_LUA_EXPOSE(CLayoutHelper, "Ulmara::Layout::CLayoutHelper");

  // Null for null or for an object of another class.
  template <class T>
  T* CastObject(IObject* object);
  template <class T>
  T* CastSource(ITextSource* source);
};

} // namespace Ulmara::Layout
