#pragma once
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {
class CResourceFont;
namespace Layout {
class CTextObject;
}
} // namespace Ulmara

namespace Ovenfly {

// Texts of the game's render arrays whose font is a text-view font: the view
// lays them out in the object's own box.
bool IsTextViewFont(const Ulmara::CResourceFont* resource);

// Draws the text through the object's view, moved by as much as `at` (where
// the element puts the object's parent) differs from the object's parent.
// The view is written again when the text or the object's colour changed.
void RenderTextViewElement(Ulmara::Layout::CTextObject& object, const char* text, const Ulmara::Vector2& at);

// The laid-out extent of the text in the object's view, in font space (512
// units across the screen each way); false while the font is not loaded.
bool MeasureTextViewText(Ulmara::Layout::CTextObject& object, const char* text, float& width, float& height);

} // namespace Ovenfly
