#pragma once

class CFont;

namespace Ulmara {

class CResourceManager;

// The engine font held by the loaded font resource of that name, or null,
// with a log line, when the resource is missing, not loaded, or not a bitmap
// font. Its users keep it and never release it.
CFont* FindResourceFont(CResourceManager* resources, const char* name);

// The font of every debug overlay.
inline constexpr const char* kDebugFontName = "Font:System.Fonts.DejaVuSansMono";

} // namespace Ulmara
