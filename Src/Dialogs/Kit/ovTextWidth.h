#pragma once

namespace Ulmara::Layout {
class CTextObject;
}

namespace Ovenfly {

// The width of the text object's text as its font prints it, in layout
// units of the current screen; 0 without a text or a loaded font.
float PrintedTextWidth(Ulmara::Layout::CTextObject* text);

} // namespace Ovenfly
