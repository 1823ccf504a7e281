#pragma once
#include <memory>
#include <string>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

namespace Ovenfly {

// A gesture hint (swipe or swirl) drawn from its own layout. Its help part is
// known only while a tutorial runs and the layout's resources are held.
struct STutorialHint {
  STutorialHint(const char* hintName, const char* partName);

  // The help part of the layout, hidden; nothing while the layout is not loaded.
  void BindHelpPart();
  void UnbindHelpPart() { helpPart = nullptr; }
  void Show(const char* animation, float x, float y, float sx, float sy);
  void Hide();
  void ShowHelpPart();
  void HideHelpPart();
  void Advance(float dt);

  std::unique_ptr<CLayout2DNode> node;
  IObject* helpPart = nullptr;
  std::string name;
  std::string part;
  bool visible = false;
};

} // namespace Ovenfly
