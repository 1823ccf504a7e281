#pragma once
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/Script/Lua/ulLuaRef.h"
#include "Framework/Core/ulValueTypes.h"

#include <string>

// Small exposed classes for the script bridge tests.
namespace LuaTest {

class CThing {
public:
  virtual ~CThing() = default;

  void SetCount(int value) { m_iCount = value; }
  int GetCount() const { return m_iCount; }
  void SetFlags(unsigned int flags) { m_uFlags = flags; }
  unsigned int GetFlags() const { return m_uFlags; }
  void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  bool GetEnabled() const { return m_bEnabled; }
  void SetScale(float scale) { m_fScale = scale; }
  float GetScale() const { return m_fScale; }
  void SetName(const char* name) { m_sName = name; }
  const char* GetName() const { return m_sName.empty() ? nullptr : m_sName.c_str(); }
  void SetPosition(const Ulmara::Vector2& position) { m_vPosition = position; }
  void SetOffset(Ulmara::Vector2 offset) { m_vPosition = offset; }
  Ulmara::Vector2 GetPosition() const { return m_vPosition; }
  void SetColor(const Ulmara::RGBA& colour) { m_cColor = colour; }
  void SetColorN(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
  {
    m_cColor = Ulmara::RGBA(r, g, b, a);
  }
  Ulmara::RGBA GetColor() const { return m_cColor; }
  void SetLink(CThing* other) { m_pLink = other; }
  CThing* GetLink() const { return m_pLink; }
  // Keeps a script callback and calls it with the context and a number.
  void SetCallback(Ulmara::CLuaRef context, Ulmara::CLuaFunction function)
  {
    m_cContext = context;
    m_cFunction = function;
  }
  void Fire(int value);

  int m_iCount = 0;
  unsigned int m_uFlags = 0;
  bool m_bEnabled = false;
  float m_fScale = 1.0f;
  std::string m_sName;
  Ulmara::Vector2 m_vPosition;
  Ulmara::RGBA m_cColor{255, 255, 255, 255};
  CThing* m_pLink = nullptr;
  Ulmara::CLuaRef m_cContext;
  Ulmara::CLuaFunction m_cFunction;
  int m_iRawCalls = 0;

  ULMARA_LUA_EXPOSE(CThing, "LuaTest::CThing");
};

// An exposed class below an exposed class: one proxy per class level.
class CSpecialThing : public CThing {
public:
  int GetSpecial() const { return 42; }
  CThing* GetBaseObject() { return this; }

  ULMARA_LUA_EXPOSE(CSpecialThing, "LuaTest::CSpecialThing");
};

// Converts base proxies into class proxies, refusing objects of another kind.
class CHelper {
public:
  CSpecialThing* CastToSpecial(CThing* object) { return dynamic_cast<CSpecialThing*>(object); }
  int Sum(int a, int b) { return a + b; }

  ULMARA_LUA_EXPOSE(CHelper, "LuaTest::CHelper");
};

} // namespace LuaTest
