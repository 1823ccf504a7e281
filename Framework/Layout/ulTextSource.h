#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulFunction.h"

namespace Ulmara {
class CPhrase;
class CResourceDictionary;
} // namespace Ulmara

namespace Ulmara::Layout {

class ITextSource;

// Told, with the source, after a source's text changed.
using TextChangeListener = FunctionBase<void, ITextSource*>;

// Where a text object takes its text from. The text pointer stays valid
// until the source's text, dictionary or phrase id next changes.
class ITextSource {
  ULMARA_LUA_EXPOSE(ITextSource, "Ulmara::Layout::ITextSource");

public:
  enum EType : int { TYPE_PLAIN = 0, TYPE_PHRASE = 1, TYPE_COMBINED = 4 };

  explicit ITextSource(int type) : m_iType(type) {}
  virtual ~ITextSource() = default;
  ITextSource(const ITextSource&) = delete;
  ITextSource& operator=(const ITextSource&) = delete;

  // Null when there is no text.
  virtual const char* GetText() const = 0;
  // A source showing the same text, without listeners.
  virtual ITextSource* Clone() const = 0;
  virtual bool ResourcesAvailable() = 0;
  virtual void RequestResources() = 0;
  virtual void ReleaseResources() = 0;
  // A new reference to the source's proxy of its own kind (the interface's
  // proxy for kinds without one); none without a Lua state.
  virtual CLuaRef GetThis();

  // Drops the listener held so far and keeps a clone of the given one (none
  // for null).
  void SetChangeListener(const TextChangeListener* listener);
  int GetTypeID() const { return m_iType; }
  // Scripts move from a kind's proxy up to the source's interface proxy.
  ITextSource* GetBaseObject() { return this; }

protected:
  void NotifyChanged();

private:
  int m_iType;
  std::unique_ptr<TextChangeListener> m_pListener;
};

// A fixed text.
class CPlainText : public ITextSource {
  ULMARA_LUA_EXPOSE(CPlainText, "Ulmara::Layout::CPlainText");

public:
  CPlainText() : ITextSource(TYPE_PLAIN) {}
  explicit CPlainText(const char* text);

  const char* GetText() const override { return m_bHasText ? m_sText.c_str() : nullptr; }
  // Keeps a copy, then tells the listener.
  void SetText(const char* text);
  ITextSource* Clone() const override;
  bool ResourcesAvailable() override { return true; }
  void RequestResources() override {}
  void ReleaseResources() override {}
  CLuaRef GetThis() override;

private:
  std::string m_sText;
  bool m_bHasText = false;
};

// A phrase of a dictionary resource by its id, in the dictionary's current
// language. It follows the resource: nothing while it is not loaded, the
// phrase again once it has loaded.
class CPhraseText : public ITextSource, public ResourceLoadingListener {
  ULMARA_LUA_EXPOSE(CPhraseText, "Ulmara::Layout::CPhraseText");

public:
  CPhraseText() : ITextSource(TYPE_PHRASE) {}
  // Either may be null.
  CPhraseText(CResourceDictionary* dictionary, const char* phraseId);
  ~CPhraseText() override;

  // Null without a loaded dictionary, an id it knows, or a text in its language.
  const char* GetText() const override;
  // Each looks the phrase up again, then tells the listener.
  void SetPhraseID(const char* phraseId);
  void SetDictionary(CResourceDictionary* dictionary);
  const char* GetPhraseID() const { return m_bHasId ? m_sPhraseId.c_str() : nullptr; }
  CResourceDictionary* GetDictionary() const { return m_pDictionary; }
  ITextSource* Clone() const override;
  // The dictionary resource, requested and released as layout objects do
  // with their assets.
  bool ResourcesAvailable() override;
  void RequestResources() override;
  void ReleaseResources() override;
  CLuaRef GetThis() override;

  void OnLoadBegin(CResourceBase*) override {}
  void OnLoadEnd(CResourceBase*) override { FindPhrase(); }
  void OnUnloadBegin(CResourceBase*) override { m_pPhrase = nullptr; }
  void OnUnloadEnd(CResourceBase*) override {}

private:
  void FindPhrase();

  CResourceDictionary* m_pDictionary = nullptr; // listened to, not owned
  std::string m_sPhraseId;
  bool m_bHasId = false;
  CPhrase* m_pPhrase = nullptr; // the dictionary's; set only while it is loaded
};

} // namespace Ulmara::Layout
