/*
 * Supplies the text of layout labels, either a string kept here or a phrase looked up in a
 * dictionary resource, and exposes both kinds to Lua. A phrase source listens to its dictionary's
 * loading and caches a phrase pointer that the callbacks set and clear. Setters update their state
 * first and notify last, so the listener already reads the new text from the source it is handed.
 */
#include "Framework/Layout/ulTextSource.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"

namespace Ulmara::Layout {

void ITextSource::SetChangeListener(const TextChangeListener* listener)
{
  m_pListener.reset(listener ? listener->Clone() : nullptr);
}

void ITextSource::NotifyChanged()
{
  if (m_pListener)
    m_pListener->Invoke(this);
}

CPlainText::CPlainText(const char* text) : ITextSource(TYPE_PLAIN)
{
  if (text) {
    m_sText = text;
    m_bHasText = true;
  }
}

void CPlainText::SetText(const char* text)
{
  // Null becomes an empty string, and GetText then returns that string, not null; only a
  // constructor can leave the source without text.
  m_sText = text ? text : "";
  m_bHasText = true;
  NotifyChanged();
}

// GetText passes null on, so a source without text clones to one without text.
ITextSource* CPlainText::Clone() const { return new CPlainText(GetText()); }

CPhraseText::CPhraseText(CResourceDictionary* dictionary, const char* phraseId) : ITextSource(TYPE_PHRASE)
{
  if (phraseId) {
    m_sPhraseId = phraseId;
    m_bHasId = true;
  }
  m_pDictionary = dictionary;
  if (m_pDictionary)
    m_pDictionary->AddListener(this);
  // Finds nothing while the dictionary is unloaded; OnLoadEnd repeats the lookup later.
  FindPhrase();
}

CPhraseText::~CPhraseText()
{
  // Otherwise the dictionary would go on calling a destroyed listener.
  if (m_pDictionary)
    m_pDictionary->RemoveListener(this);
}

void CPhraseText::FindPhrase()
{
  // Cleared first, so that no early return leaves a phrase of the previous dictionary or id
  // behind.
  m_pPhrase = nullptr;
  if (!m_pDictionary || !m_bHasId || !m_pDictionary->IsLoaded())
    return;
  if (CDictionary* dictionary = m_pDictionary->GetDictionary())
    m_pPhrase = dictionary->FindPhrase(m_sPhraseId.c_str());
}

// The phrase is asked on every call and its text is not stored here.
const char* CPhraseText::GetText() const { return m_pPhrase ? m_pPhrase->GetCurrentText() : nullptr; }

void CPhraseText::SetPhraseID(const char* phraseId)
{
  m_sPhraseId = phraseId ? phraseId : "";
  m_bHasId = true;
  FindPhrase();
  NotifyChanged();
}

void CPhraseText::SetDictionary(CResourceDictionary* dictionary)
{
  // Setting the same dictionary again neither repeats the lookup nor notifies.
  if (dictionary == m_pDictionary)
    return;
  if (m_pDictionary)
    m_pDictionary->RemoveListener(this);
  m_pDictionary = dictionary;
  if (m_pDictionary)
    m_pDictionary->AddListener(this);
  FindPhrase();
  NotifyChanged();
}

ITextSource* CPhraseText::Clone() const { return new CPhraseText(m_pDictionary, GetPhraseID()); }

bool CPhraseText::ResourcesAvailable() { return m_pDictionary && m_pDictionary->IsLoaded(); }

void CPhraseText::RequestResources()
{
  if (m_pDictionary)
    CResourceManager::Request(m_pDictionary, true);
}

void CPhraseText::ReleaseResources()
{
  if (m_pDictionary)
    CResourceManager::Release(m_pDictionary, true);
}

CLuaRef ITextSource::GetThis() { return LuaProxyRef(this); }
// Each class repeats this body because the type of "this" selects the proxy.
CLuaRef CPlainText::GetThis() { return LuaProxyRef(this); }
CLuaRef CPhraseText::GetThis() { return LuaProxyRef(this); }

void ITextSource::RegisterLuaMethods(lua_State* L)
{
  using C = ITextSource;
  static const SLuaMethodRow methods[] = {
      {"GetTypeID", &LuaMethodCall<C, &C::GetTypeID>},
      {"GetThis", &LuaMethodCall<C, &C::GetThis>},
      {"GetText", &LuaMethodCall<C, &C::GetText>},
  };
  SetLuaMethodRows(L, methods);
}

void CPlainText::RegisterLuaMethods(lua_State* L)
{
  using C = CPlainText;
  // GetText and GetTypeID are not in this table; scripts reach them through GetBaseObject.
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &ITextSource::GetBaseObject>},
      {"GetThis", &LuaMethodCall<C, &C::GetThis>},
      {"SetText", &LuaMethodCall<C, &C::SetText>},
  };
  SetLuaMethodRows(L, methods);
}

void CPhraseText::RegisterLuaMethods(lua_State* L)
{
  using C = CPhraseText;
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &ITextSource::GetBaseObject>},
      {"GetThis", &LuaMethodCall<C, &C::GetThis>},
      {"SetPhraseID", &LuaMethodCall<C, &C::SetPhraseID>},
      {"GetPhraseID", &LuaMethodCall<C, &C::GetPhraseID>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
