#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ovenfly {

// A turned text of an offer pop-up: the text object stays hidden and a user
// object placed right after it draws the text turned about its anchor.
struct SRotatedText {
  // Draws the text with the view turned, restoring the view afterwards.
  class RotatedTextObjDelegate : public Ulmara::Layout::CUserObject::Delegate {
  public:
    explicit RotatedTextObjDelegate(Ulmara::Layout::IObject* text) : m_pText(text) {}
    virtual ~RotatedTextObjDelegate() = default;
    void Render() override;

  private:
    Ulmara::Layout::IObject* m_pText; // the layout's
  };

  // Inserts the user object after the text in the text's container.
  explicit SRotatedText(Ulmara::Layout::IObject* text);
  // The user object leaves its container and the text shows again.
  ~SRotatedText();
  SRotatedText(const SRotatedText&) = delete;
  SRotatedText& operator=(const SRotatedText&) = delete;

  Ulmara::Layout::IObject* GetUserObject() const { return m_pUserObject; }

private:
  Ulmara::Layout::IObject* m_pText;            // the layout's
  Ulmara::Layout::CUserObject* m_pUserObject;  // owned through its container while inserted
  RotatedTextObjDelegate m_delegate;
};

} // namespace Ovenfly
