#pragma once
#include <string>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The text a dialog fills in (a format with conversions) that its layout
// object showed before the dialog replaced it with a plain text: its phrase,
// read again in the current language each time it is asked for, or the
// object's plain text. It keeps names only, never the dictionary itself.
class CPhraseFormat {
public:
  // From the object's text source; an object without text leaves it empty.
  void Take(Ulmara::Layout::IObject* object);
  void Clear();
  // The format in the current language; the text first seen while its
  // dictionary is not loaded.
  std::string Get() const;
  bool IsEmpty() const { return m_text.empty() && m_phraseId.empty(); }

private:
  std::string m_text;
  std::string m_phraseId;
  std::string m_dictionary; // the dictionary resource's registered name
};

} // namespace Ovenfly
