#pragma once
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Framework/Core/Script/Lua/ulLuaValueKinds.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

// Method rows: the glue between a Lua call and a member operation. A row for
// an operation with k parameters checks the k values on the top of the stack,
// then the object just below them, converts and calls, and pushes the result
// by its kind. Positions below the bottom of the stack count as absent.
//
// Lua errors unwind with longjmp, so a row raises only before it has built
// anything with a destructor.
namespace Ulmara {

// Calls the function below the n arguments on the top of the stack, protected,
// without results. An error goes to the current state's error handler (fatal
// when it has none); either way the function, its arguments and the error
// value are gone afterwards.
void LuaProtectedCall(int argumentCount);

// Argument kinds: Check takes an absolute index (0 = not on the stack) and
// either answers or raises "Failed to cast table"; Kind is the text that the
// parameter mismatch names.
template <class T>
struct LuaArg;

template <>
struct LuaArg<bool> {
  static constexpr const char* Kind = "bool";
  static bool Check(lua_State* L, int i) { return LuaIsBoolean(L, i); }
  static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
};

template <>
struct LuaArg<int> {
  static constexpr const char* Kind = "int";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_isnumber(L, i); }
  static int Get(lua_State* L, int i)
  {
    return static_cast<int>(static_cast<uint32_t>(LuaToExactInteger(L, i)));
  }
};

template <>
struct LuaArg<unsigned int> {
  static constexpr const char* Kind = "unsigned int";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_isnumber(L, i); }
  static unsigned int Get(lua_State* L, int i)
  {
    return static_cast<unsigned int>(LuaToExactInteger(L, i));
  }
};

template <>
struct LuaArg<unsigned char> {
  static constexpr const char* Kind = "byte";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_isnumber(L, i); }
  static unsigned char Get(lua_State* L, int i)
  {
    return static_cast<unsigned char>(LuaToExactInteger(L, i));
  }
};

template <>
struct LuaArg<float> {
  static constexpr const char* Kind = "float";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_isnumber(L, i); }
  static float Get(lua_State* L, int i) { return static_cast<float>(lua_tonumber(L, i)); }
};

template <>
struct LuaArg<const char*> {
  static constexpr const char* Kind = "const char*";
  static bool Check(lua_State* L, int i) { return LuaIsString(L, i); }
  static const char* Get(lua_State* L, int i) { return LuaToString(L, i); }
};

template <>
struct LuaArg<Vector2> {
  static constexpr const char* Kind = "Vector2";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_istable(L, i); }
  static Vector2 Get(lua_State* L, int i) { return ReadLuaVector2(L, i); }
};

template <>
struct LuaArg<const Vector2&> {
  static constexpr const char* Kind = "const Vector2";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_istable(L, i); }
  static Vector2 Get(lua_State* L, int i) { return ReadLuaVector2(L, i); }
};

template <>
struct LuaArg<const RGBA&> {
  static constexpr const char* Kind = "const RGBA";
  static bool Check(lua_State* L, int i) { return i != 0 && lua_istable(L, i); }
  static RGBA Get(lua_State* L, int i) { return ReadLuaRGBA(L, i); }
};

// Any Lua value, taken as a new reference (nil and absent give -1).
template <class R>
  requires std::is_base_of_v<CLuaRef, R>
struct LuaArg<R> {
  static constexpr const char* Kind = "any";
  static bool Check(lua_State*, int) { return true; }
  static R Get(lua_State* L, int i)
  {
    CLuaRef ref;
    if (i != 0) {
      lua_pushvalue(L, i);
      ref.Capture();
      lua_pop(L, 1);
    }
    return R(std::move(ref));
  }
};

// A proxy of an exposed class; its object (null for a detached proxy).
template <LuaExposedClass C>
struct LuaArg<C*> {
  static constexpr const char* Kind = C::kLuaClassName;
  static bool Check(lua_State* L, int i) { return LuaExposed<C>::CheckLuaType(L, i); }
  static C* Get(lua_State* L, int i) { return LuaExposed<C>::GetLuaObject(L, i); }
};

// Result kinds: each pushes exactly one value.
inline void PushLuaResult(lua_State* L, bool value) { lua_pushboolean(L, value); }
inline void PushLuaResult(lua_State* L, int value) { lua_pushinteger(L, value); }
inline void PushLuaResult(lua_State* L, unsigned int value) { lua_pushinteger(L, value); }
inline void PushLuaResult(lua_State* L, unsigned char value) { PushLuaByte(L, value); }
inline void PushLuaResult(lua_State* L, float value) { LuaPushFloat(L, value); }
inline void PushLuaResult(lua_State* L, const Vector2& value) { PushLuaVector2(L, value.x, value.y); }
inline void PushLuaResult(lua_State* L, const RGBA& value) { PushLuaRGBA(L, value); }
inline void PushLuaResult(lua_State* L, const char* text)
{
  if (text)
    lua_pushstring(L, text);
  else
    lua_pushnil(L);
}
inline void PushLuaResult(lua_State*, CLuaRef value) { PushLuaRef(std::move(value)); }
template <LuaExposedClass C>
void PushLuaResult(lua_State* L, C* object)
{
  LuaExposed<C>::PushToLua(L, object);
}

namespace LuaDetail {

template <class M>
struct MemberTraits;

template <class R, class O, class... A>
struct MemberTraits<R (O::*)(A...)> {
  using Result = R;
  template <template <class...> class F>
  using Apply = F<A...>;
};

template <class R, class O, class... A>
struct MemberTraits<R (O::*)(A...) const> : MemberTraits<R (O::*)(A...)> {};

template <class R, class O, class... A>
struct MemberTraits<R (O::*)(A...) noexcept> : MemberTraits<R (O::*)(A...)> {};

template <class R, class O, class... A>
struct MemberTraits<R (O::*)(A...) const noexcept> : MemberTraits<R (O::*)(A...)> {};

template <class... A>
struct ArgList {};

// Absolute index of argument number (1-based) of count on the top, or 0 when
// the stack does not reach down that far.
inline int ArgIndex(lua_State* L, int count, int number)
{
  const int index = lua_gettop(L) - count + number;
  return index >= 1 ? index : 0;
}

template <class... A, size_t... I>
void CheckArgs([[maybe_unused]] lua_State* L, std::index_sequence<I...>)
{
  [[maybe_unused]] constexpr int count = static_cast<int>(sizeof...(A));
  (
      [&] {
        if (!LuaArg<A>::Check(L, ArgIndex(L, count, static_cast<int>(I) + 1)))
          RaiseLuaParameterMismatch(L, I + 1, LuaArg<A>::Kind);
      }(),
      ...);
}

template <class C, auto Method, class... A, size_t... I>
int CallMethod(lua_State* L, ArgList<A...>, std::index_sequence<I...> seq)
{
  constexpr int count = static_cast<int>(sizeof...(A));
  CheckArgs<A...>(L, seq);
  const int self = ArgIndex(L, count, 0);
  if (!LuaExposed<C>::CheckLuaType(L, self))
    return 0;
  C* object = LuaExposed<C>::GetLuaObject(L, self);
  if (!object)
    return 0;
  using R = typename MemberTraits<decltype(Method)>::Result;
  if constexpr (std::is_void_v<R>) {
    (object->*Method)(LuaArg<A>::Get(L, ArgIndex(L, count, static_cast<int>(I) + 1))...);
    return 0;
  } else {
    PushLuaResult(L, (object->*Method)(LuaArg<A>::Get(L, ArgIndex(L, count, static_cast<int>(I) + 1))...));
    return 1;
  }
}

template <class C, auto Method, class... A>
int CallMethodEntry(lua_State* L, ArgList<A...> args)
{
  return CallMethod<C, Method>(L, args, std::index_sequence_for<A...>{});
}

} // namespace LuaDetail

// The Lua function of a method row binding Method (a member of C or of a
// base of C) under the class C.
template <class C, auto Method>
int LuaMethodCall(lua_State* L)
{
  using Args = typename LuaDetail::MemberTraits<decltype(Method)>::template Apply<LuaDetail::ArgList>;
  return LuaDetail::CallMethodEntry<C, Method>(L, Args{});
}

// The object's proxy of class C as a reference of its own, for operations
// that answer "this object under its own class"; none without a Lua state.
template <class C>
CLuaRef LuaProxyRef(C* object)
{
  lua_State* L = CLuaState::GetCurrentLua();
  CLuaRef ref;
  if (!L)
    return ref;
  PushToLua<C>(L, object);
  ref.Capture();
  lua_pop(L, 1);
  return ref;
}

// Checks the arguments on the top of the stack as a method row does; true, or
// raises the mismatch for the first bad one.
template <class... A>
bool CheckLuaArguments(lua_State* L)
{
  LuaDetail::CheckArgs<A...>(L, std::index_sequence_for<A...>{});
  return true;
}

// Property rows of the kinds float, Vector2 and RGBA; the object is the proxy
// at stack index 1, the value to write on the top of the stack.
template <class C, auto Member>
int LuaPropertyAccess(lua_State* L, const SLuaProperty*, int mode)
{
  C* object = LuaExposed<C>::GetLuaObject(L, 1);
  if (!object)
    return 0;
  auto& field = object->*Member;
  using T = std::remove_reference_t<decltype(field)>;
  if (mode == LUA_PROPERTY_READ) {
    PushLuaResult(L, static_cast<const T&>(field));
    return 1;
  }
  if constexpr (std::is_same_v<T, float>) {
    if (lua_isnumber(L, -1))
      field = static_cast<float>(lua_tonumber(L, -1));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    if (lua_istable(L, -1))
      field = ReadLuaVector2(L, -1);
  } else if constexpr (std::is_same_v<T, RGBA>) {
    if (lua_istable(L, -1))
      field = ReadLuaRGBA(L, -1);
  } else {
    static_assert(sizeof(T) == 0, "no property kind for this member type");
  }
  return 0;
}

} // namespace Ulmara
