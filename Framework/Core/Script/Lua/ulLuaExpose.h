#pragma once
#include "Framework/Core/Script/Lua/ulLuaRef.h"

#include <lua.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <type_traits>

// Exposure of native classes to Lua. Each exposed class has one metatable,
// stored in the registry as "LuaExposed." + its class name, holding its method
// and property rows; objects reach scripts as proxies that never own them,
// one per object and class level, kept alive by the object's self-reference.
//
// An exposed class declares ULMARA_LUA_EXPOSE(Class, "Namespace::Class") in
// its body and defines RegisterLuaMethods with its rows, in Lua order:
//
//   void CFoo::RegisterLuaMethods(lua_State* L)
//   {
//     static const SLuaMethodRow methods[] = {
//         {"GetSize", &LuaMethodCall<CFoo, &CFoo::GetSize>},
//     };
//     SetLuaMethodRows(L, methods);
//   }
//
// The rows' Lua functions (LuaMethodCall, LuaPropertyAccess) are in
// ulLuaFunctionInl.h.
namespace Ulmara {

struct SLuaProxy {
  void* pObject;
  bool bOwned;
};

// The userdata of a property row. The accessor reads (mode 0: pushes the
// member of the object at stack index 1) or writes (mode 1: stores the value
// on the top of the stack when it has the member's kind, ignores it otherwise).
struct SLuaProperty {
  using Accessor = int (*)(lua_State* L, const SLuaProperty* property, int mode);
  Accessor pfnAccess;
};

enum ELuaPropertyMode { LUA_PROPERTY_READ = 0, LUA_PROPERTY_WRITE = 1 };

struct SLuaMethodRow {
  const char* szName;
  lua_CFunction pfnFunction;
};

struct SLuaPropertyRow {
  const char* szName;
  SLuaProperty::Accessor pfnAccess;
};

// Set rows into the metatable on the top of the stack, in order.
void SetLuaMethodRows(lua_State* L, std::span<const SLuaMethodRow> rows);
void SetLuaPropertyRows(lua_State* L, std::span<const SLuaPropertyRow> rows);

// "__index" and "__newindex" of every class metatable.
int LuaIndex(lua_State* L);
int LuaNewIndex(lua_State* L);

// Raises "Lua parameter mismatch: parameter number %zi, expected of type
// \"%s\"" (no position prefix).
[[noreturn]] void RaiseLuaParameterMismatch(lua_State* L, size_t parameter, const char* kind);
// Raises "Failed to cast table", after the caller's position.
[[noreturn]] void RaiseLuaCastError(lua_State* L);

// Index 0 stands for an argument that is not on the stack.
bool LuaIsBoolean(lua_State* L, int index);
// A string or a number.
bool LuaIsString(lua_State* L, int index);
// A number is converted to a string in place; null for anything else.
const char* LuaToString(lua_State* L, int index);
void LuaPushFloat(lua_State* L, float value);

// The value must be a userdata with a metatable ("Failed to cast table"
// otherwise); true when its "__type" is exactly the class name. A metatable
// without "__type" (another library's value) gives false.
bool CheckLuaTypeName(lua_State* L, int index, const char* className);

// Strips the metatable of the proxy at the index and forgets its object.
void DetachLuaProxy(lua_State* L, int index);

// Shared body of every class's RegisterLuaClass.
void RegisterLuaClassImpl(lua_State* L, const char* registryName, const char* className,
                          void (*registerMethods)(lua_State*), lua_CFunction collect);

template <class C>
struct LuaExposed {
  static const char* RegistryName()
  {
    static const std::string name = std::string("LuaExposed.") + C::kLuaClassName;
    return name.c_str();
  }

  // Leaves the class metatable on the stack, creating it on first use.
  static void RegisterLuaClass(lua_State* L)
  {
    RegisterLuaClassImpl(L, RegistryName(), C::kLuaClassName, &C::RegisterLuaMethods, &Collect);
  }

  static bool CheckLuaType(lua_State* L, int index)
  {
    return CheckLuaTypeName(L, index, C::kLuaClassName);
  }

  static CLuaSelfRef& SelfRef(C* object) { return object->C::m_cLuaSelfRef; }

  static void CreateLuaProxy(lua_State* L, C* object)
  {
    auto* proxy = static_cast<SLuaProxy*>(lua_newuserdata(L, sizeof(SLuaProxy)));
    proxy->pObject = static_cast<void*>(object);
    proxy->bOwned = false;
    RegisterLuaClass(L);
    lua_setmetatable(L, -2);
    SelfRef(object).CaptureProxy();
    lua_pop(L, 1);
  }

  // Nil for null; the same object always gives the same proxy.
  static void PushToLua(lua_State* L, C* object)
  {
    if (!object) {
      lua_pushnil(L);
      return;
    }
    if (!SelfRef(object).IsCurrent())
      CreateLuaProxy(L, object);
    lua_rawgeti(L, LUA_REGISTRYINDEX, SelfRef(object).GetRef());
  }

  // Null for a proxy of another class.
  static C* GetLuaObject(lua_State* L, int index)
  {
    if (!CheckLuaType(L, index) || lua_type(L, index) != LUA_TUSERDATA)
      return nullptr;
    return static_cast<C*>(static_cast<SLuaProxy*>(lua_touserdata(L, index))->pObject);
  }

  // "__gc": proxies made here never own their object, so this deletes nothing
  // unless an owning proxy was made on purpose.
  static int Collect(lua_State* L)
  {
    if (lua_type(L, 1) != LUA_TUSERDATA || !CheckLuaType(L, 1))
      return 0;
    auto* proxy = static_cast<SLuaProxy*>(lua_touserdata(L, 1));
    if (proxy->bOwned) {
      proxy->bOwned = false;
      C* object = static_cast<C*>(proxy->pObject);
      proxy->pObject = nullptr;
      if constexpr (std::is_destructible_v<C>)
        delete object;
    }
    return 0;
  }
};

template <class C>
void PushToLua(lua_State* L, C* object)
{
  LuaExposed<C>::PushToLua(L, object);
}

template <class C>
C* GetLuaObject(lua_State* L, int index)
{
  return LuaExposed<C>::GetLuaObject(L, index);
}

template <class C>
bool CheckLuaType(lua_State* L, int index)
{
  return LuaExposed<C>::CheckLuaType(L, index);
}

template <class C>
void CLuaTable::SetObject(const char* name, C* object)
{
  SetFieldWith(name, [](lua_State* L, const void* o) {
    LuaExposed<C>::PushToLua(L, static_cast<C*>(const_cast<void*>(o)));
  }, object);
}

template <class T>
concept LuaExposedClass = requires {
  { T::kLuaClassName } -> std::convertible_to<const char*>;
};

} // namespace Ulmara

// Declares what the exposure needs inside an exposed class: its Lua class
// name, its row registration and its self-reference for this class level.
// Leaves the access at public.
#define ULMARA_LUA_EXPOSE(Class, NameText)                 \
private:                                                   \
  friend struct ::Ulmara::LuaExposed<Class>;               \
  ::Ulmara::CLuaSelfRef m_cLuaSelfRef;                     \
                                                           \
public:                                                    \
  static constexpr const char* kLuaClassName = NameText;   \
  static void RegisterLuaMethods(lua_State* L)
