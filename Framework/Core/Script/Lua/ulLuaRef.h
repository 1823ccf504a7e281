#pragma once
#include <cstdint>

struct lua_State;

namespace Ulmara {

// A handle to one reference in the registry of the current Lua state; -1 means
// no value (a nil value gives -1 too). Each handle owns its reference: a copy
// takes a second reference to the same value. A reference taken in a state
// that has since been closed counts as none: it pushes nil and releasing it
// frees nothing in the state that replaced it.
class CLuaRef {
public:
  static constexpr int32_t kNone = -1;

  CLuaRef() = default;
  CLuaRef(const CLuaRef& other);
  CLuaRef(CLuaRef&& other) noexcept : m_iRef(other.m_iRef), m_uStateSerial(other.m_uStateSerial)
  {
    other.m_iRef = kNone;
  }
  CLuaRef& operator=(const CLuaRef& other);
  CLuaRef& operator=(CLuaRef&& other) noexcept;
  ~CLuaRef() { Release(); }

  // Pushes the value (nil for -1) and returns its stack index.
  int Push() const;
  // References the value on the top of the stack; the stack is unchanged.
  void Capture();
  void Release();

  int32_t GetRef() const { return m_iRef; }
  bool IsValid() const { return m_iRef != kNone; }

protected:
  // True when the reference belongs to the current state.
  bool IsOfCurrentState() const;
  // Takes a reference to the value on the top of the stack, popping it.
  void TakeRef(lua_State* L);

  int32_t m_iRef = kNone;
  uint32_t m_uStateSerial = 0;
};

// Pushes the value and releases the handle.
void PushLuaRef(CLuaRef ref);

// A Lua function that native code calls back.
class CLuaFunction : public CLuaRef {
public:
  CLuaFunction() = default;
  explicit CLuaFunction(CLuaRef&& ref) : CLuaRef(static_cast<CLuaRef&&>(ref)) {}
};

// A table. Every operation leaves the caller's stack height as it found it; a
// null field name is used as nil.
class CLuaTable : public CLuaRef {
public:
  // A new empty table (-1 while there is no Lua state).
  CLuaTable();
  // Refers to an existing value (expected to be a table).
  explicit CLuaTable(CLuaRef&& ref) : CLuaRef(static_cast<CLuaRef&&>(ref)) {}

  void SetInteger(const char* name, int32_t value);
  void SetNumber(const char* name, float value);
  void SetByte(const char* name, unsigned int value);
  // A null text stores nil.
  void SetString(const char* name, const char* text);
  void SetValue(const char* name, const CLuaRef& value);
  void RemoveField(const char* name);
  void SetNil(const char* name) { RemoveField(name); }
  // One instance per exposed class (defined in ulLuaExpose.h): the object's
  // proxy, or nil for null.
  template <class C>
  void SetObject(const char* name, C* object);

  // A normal read (metamethods apply); -1 for nil.
  CLuaRef GetField(const char* name) const;

private:
  // t[name] = the value that pushValue(L, context) pushes.
  void SetFieldWith(const char* name, void (*pushValue)(lua_State*, const void*),
                    const void* context);
};

// The member by which an exposed object keeps its own proxy alive, one per
// exposed class level. Destroying it detaches the proxy from the object: the
// proxy loses its metatable, so scripts that kept it can no longer reach the
// object. A copied object gets its own proxy later, so copies start empty. A
// reference taken in a state that has since been closed counts as none.
class CLuaSelfRef : public CLuaRef {
public:
  CLuaSelfRef() = default;
  CLuaSelfRef(const CLuaSelfRef&) : CLuaRef() {}
  CLuaSelfRef& operator=(const CLuaSelfRef&) { return *this; }
  ~CLuaSelfRef() { Detach(); }

  // True when it refers to a proxy in the current state.
  bool IsCurrent() const;
  // References the proxy on the top of the stack; the stack is unchanged.
  void CaptureProxy();
  void Detach();
};

} // namespace Ulmara
