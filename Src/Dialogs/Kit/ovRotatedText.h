#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ovenfly {

class CLayout2DNode;

// A turned text of an offer pop-up: the text object stays hidden and a user
// object placed right after it draws the text turned about its anchor.
struct SRotatedText {
  // Draws the text where the pop-up's node places it, turned about its
  // anchor by its own angle and the node's; a bitmap font's text through
  // the view, which is restored afterwards.
  class RotatedTextObjDelegate : public Ulmara::Layout::CUserObject::Delegate {
  public:
    RotatedTextObjDelegate(Ulmara::Layout::IObject* text, const CLayout2DNode* node) : m_pText(text), m_pNode(node) {}
    virtual ~RotatedTextObjDelegate() = default;
    void Render() override;

  private:
    Ulmara::Layout::IObject* m_pText; // the layout's
    const CLayout2DNode* m_pNode;     // the pop-up's, which clears these records with it; null: unplaced
  };

  // Inserts the user object after the text in the text's container.
  SRotatedText(Ulmara::Layout::IObject* text, const CLayout2DNode* node);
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
