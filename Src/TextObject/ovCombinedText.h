#pragma once
#include "Framework/Layout/ulTextSource.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// A text source holding both a plain text and a dictionary phrase and
// showing one of them, so a text object can switch between a fixed phrase
// and a text computed at run time without being rebuilt.
class CCombinedText : public Ulmara::Layout::ITextSource {
public:
  enum EMode : int { MODE_PLAIN = 0, MODE_PHRASE = 1 };

  // Takes the part; the other part starts empty.
  explicit CCombinedText(Ulmara::Layout::CPlainText* plain);
  explicit CCombinedText(Ulmara::Layout::CPhraseText* phrase);
  ~CCombinedText() override;

  const char* GetText() const override;
  // Changes the plain part only; what is shown follows the mode.
  void SetText(const char* text);
  ITextSource* Clone() const override;
  bool ResourcesAvailable() override;
  void RequestResources() override {}
  void ReleaseResources() override {}

  int GetMode() const { return m_iMode; }
  // Which part is shown; any other value makes Clone fail.
  void SetMode(int mode) { m_iMode = mode; }
  Ulmara::Layout::CPlainText* GetPlain() const { return m_pPlain; }
  Ulmara::Layout::CPhraseText* GetPhrase() const { return m_pPhrase; }

private:
  Ulmara::Layout::CPlainText* m_pPlain;   // owned
  Ulmara::Layout::CPhraseText* m_pPhrase; // owned
  int m_iMode;
};

// A phrase text's source becomes a combined text showing its plain part, so
// the phrase stays at hand while the game writes the shown text; answers the
// combined text (the one already there, if any), null for other objects.
CCombinedText* TakeCombinedText(Ulmara::Layout::IObject* object);

} // namespace Ovenfly
