/*
 * Lets scripts narrow a base pointer to the class they need. Each cast row binds one instantiation
 * of CastObject or CastSource, so a script calls it by name and gets either the typed object or
 * nil. No state is kept, and a successful cast refers to the same object as the one passed in.
 */
#include "Framework/Layout/ulLayoutHelper.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulGraphObject.h"
#include "Framework/Layout/ulMaskObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara::Layout {

// The check is made at run time, so an object of a class derived from T passes as well.
template <class T>
T* CLayoutHelper::CastObject(IObject* object)
{
  return dynamic_cast<T*>(object);
}

template <class T>
T* CLayoutHelper::CastSource(ITextSource* source)
{
  return dynamic_cast<T*>(source);
}

void CLayoutHelper::RegisterLuaMethods(lua_State* L)
{
  using C = CLayoutHelper;
  // The template bodies stand in this file, and naming them here instantiates them. A new kind
  // needs its header included above, because dynamic_cast requires the complete class, and a row
  // of its own.
  static const SLuaMethodRow methods[] = {
      {"CastToContainer", &LuaMethodCall<C, &C::CastObject<CContainerObject>>},
      {"CastToDummy", &LuaMethodCall<C, &C::CastObject<CDummyObject>>},
      {"CastToUserObject", &LuaMethodCall<C, &C::CastObject<CUserObject>>},
      {"CastToAnimatedSprite", &LuaMethodCall<C, &C::CastObject<CAnimSpriteObject>>},
      {"CastToEffect", &LuaMethodCall<C, &C::CastObject<CEffectObject>>},
      {"CastToGraph", &LuaMethodCall<C, &C::CastObject<CGraphObject>>},
      {"CastToMask", &LuaMethodCall<C, &C::CastObject<CMaskObject>>},
      {"CastToScene", &LuaMethodCall<C, &C::CastObject<CSceneObject>>},
      {"CastToSound", &LuaMethodCall<C, &C::CastObject<CSoundObject>>},
      {"CastToSpineAnimation", &LuaMethodCall<C, &C::CastObject<CSpineAnimObject>>},
      {"CastToSprite", &LuaMethodCall<C, &C::CastObject<CSpriteObject>>},
      {"CastToText", &LuaMethodCall<C, &C::CastObject<CTextObject>>},
      {"CastToPlain", &LuaMethodCall<C, &C::CastSource<CPlainText>>},
      {"CastToPhrase", &LuaMethodCall<C, &C::CastSource<CPhraseText>>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
