/*
 * Holds a plain text and a phrase side by side and lets the mode pick which one is read.
 * TakeCombinedText puts such a source into a text object that showed a phrase; later writes go to
 * the plain part and leave the phrase intact.
 */
#include "Src/TextObject/ovCombinedText.h"

#include "Framework/Layout/ulTextObject.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

using Ulmara::Layout::CPhraseText;
using Ulmara::Layout::CPlainText;

CCombinedText::CCombinedText(CPlainText* plain)
  : ITextSource(TYPE_COMBINED), m_pPlain(plain), m_pPhrase(new CPhraseText()), m_iMode(MODE_PLAIN)
{
}

CCombinedText::CCombinedText(CPhraseText* phrase)
  : ITextSource(TYPE_COMBINED), m_pPlain(new CPlainText()), m_pPhrase(phrase), m_iMode(MODE_PHRASE)
{
}

CCombinedText::~CCombinedText()
{
  delete m_pPlain;
  delete m_pPhrase;
}

const char* CCombinedText::GetText() const
{
  if (m_iMode == MODE_PHRASE)
    return m_pPhrase ? m_pPhrase->GetText() : nullptr;
  return m_pPlain ? m_pPlain->GetText() : nullptr;
}

void CCombinedText::SetText(const char* text)
{
  if (m_pPlain)
    m_pPlain->SetText(text);
  // Sent in phrase mode too, although the shown text is then unchanged.
  NotifyChanged();
}

Ulmara::Layout::ITextSource* CCombinedText::Clone() const
{
  switch (m_iMode) {
  case MODE_PHRASE:
    // Only the shown part is carried over; the copy's other part starts empty.
    return new CCombinedText(m_pPhrase ? new CPhraseText(m_pPhrase->GetDictionary(), m_pPhrase->GetPhraseID())
                                       : new CPhraseText());
  case MODE_PLAIN: {
    const char* text = m_pPlain ? m_pPlain->GetText() : nullptr;
    return new CCombinedText(new CPlainText(text ? text : ""));
  }
  default:
    ZARN_FATAL("CCombinedText type not recognized.");
  }
}

bool CCombinedText::ResourcesAvailable()
{
  // A plain part is always ready, so with both the phrase part decides.
  if (m_pPhrase)
    return m_pPhrase->ResourcesAvailable();
  return m_pPlain != nullptr;
}

CCombinedText* TakeCombinedText(Ulmara::Layout::IObject* object)
{
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
  Ulmara::Layout::ITextSource* source = text ? text->GetTextSource() : nullptr;
  // An existing combined text is returned with its mode untouched.
  if (auto* combined = dynamic_cast<CCombinedText*>(source))
    return combined;
  auto* phrase = dynamic_cast<CPhraseText*>(source);
  if (!phrase)
    return nullptr;
  // The combined text deletes its phrase, so it gets one of its own instead of sharing the
  // object's present source.
  auto* combined = new CCombinedText(new CPhraseText(phrase->GetDictionary(), phrase->GetPhraseID()));
  // The phrase constructor starts in phrase mode. After this switch the text is empty until
  // SetText is called.
  combined->SetMode(CCombinedText::MODE_PLAIN);
  text->SetTextSource(combined);
  return combined;
}

} // namespace Ovenfly
