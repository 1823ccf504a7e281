#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "ZarN/Font.h"
#include "ZarN/TextView/TextView.h"

namespace Ulmara {
class CResourceFont;
}

namespace Ulmara::Layout {

class ITextSource;

// Rounds to a multiple of 1/4096 the way single precision does near 2048, as
// font positions and sizes are kept.
float RoundToFontGrid(float value);

// Text alignment along one axis, one byte wherever it is stored.
enum EFontAlignment : uint8_t { FONT_ALIGN_START = 0, FONT_ALIGN_CENTER = 1, FONT_ALIGN_END = 2 };
enum TextRenderCase : int32_t { TEXT_CASE_ORIGINAL = 0, TEXT_CASE_UPPER = 1, TEXT_CASE_LOWER = 2 };

// A label of a layout: the text of its source, in the font of the resource
// its "Asset" names, in its box. A "LegacyFnt" font resource prints through
// the engine bitmap font (the engine-font path); the text-view formats lay
// the text out with the text view.
//
// Font units: 512 span the screen height, 256 are one layout unit.
class CTextObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CTextObject, "Ulmara::Layout::CTextObject");

public:
  explicit CTextObject(CAppContext* context);
  ~CTextObject() override;

  // The font resource, then the source's own resources.
  void RequestResources() override;
  void ReleaseResources() override;
  IObject* Clone() const override;
  // Binds the font resource, takes the colour and wrap flag and drops the
  // printed geometry: the next draw prints again. Rewrites the text view.
  void Update() override;
  // Font size, wrap width and line spacing at the unit scale.
  void UpdateTransform() override;
  void UpdateColor() override;
  virtual void ApplyFontResource() { m_pAppliedFont = m_pFontResource; }
  virtual void UpdateWrapFlag() { m_bBreakAtSpaces = m_pWrapWords->GetValue(); }

  // Takes the source (null: none) and drops the printed geometry.
  void SetTextSource(ITextSource* source);
  ITextSource* GetTextSource() const { return m_pSource.get(); }
  // The source's text; null without one.
  const char* GetText() const;
  // Off: every draw prints anew.
  void SetGeometryCaching(bool caching);
  bool GetGeometryCaching() const { return m_bCaching; }
  // Takes the mesh, dropping the one kept.
  void SetCachedGeometry(CFont::STextMesh* mesh);
  const CFont::STextMesh* GetCachedGeometry() const { return m_pMesh; }

  // Sets the font's drawing state for this object under the parent's
  // transform: in font space (4096 units, y down, turned by SetRotation) as
  // game code draws with the font itself, or in layout space as the
  // renderer draws. Nothing without font or text.
  void ApplyToFont(CFont* font, const Vector2& parentPosition, const Vector2& parentScale, float parentAngle,
                   bool fontSpace);
  // Prints the text with the resource's bitmap font in layout space.
  void PrintToFont();
  // Another text the same way, under the given parent transform.
  void PrintTextToFont(const char* text, const Vector2& parentPosition, const Vector2& parentScale,
                       float parentAngle);

  // On a loaded text-view font: frees the view's render data and writes its
  // frame (the object's box in screen pixels), settings, mark-up text and
  // colours. The object's own scale grows the box, not the font.
  void BuildTextView();
  Zarn::Text::TextView& GetTextView() { return m_textView; }

  // The mark-up the text view shows: the "Attributes" text, the text, and a
  // closing tag for every tag the attributes leave open.
  static std::string ComposeViewText(const char* attributes, const char* text);

  CResourceFont* GetFontResource() const { return m_pFontResource; }
  CResourceFont* GetAppliedFontResource() const { return m_pAppliedFont; }
  float GetFontSize() const { return m_fFontSize; }
  float GetWrapWidth() const { return m_fWrapWidth; }
  float GetLineSpacing() const { return m_fLineSpacing; }
  RGBA GetOwnColor() const { return m_ownColor; }

  CGenericProperty<float>* m_pFontSize;
  CGenericProperty<float>* m_pLineSpacingExtra;
  CGenericProperty<float>* m_pAspect;
  CGenericProperty<bool>* m_pWrapWords;
  CGenericProperty<bool>* m_pJustify;
  CGenericProperty<bool>* m_pUseBaseline;
  CGenericProperty<EFontAlignment>* m_pHAlign;
  CGenericProperty<EFontAlignment>* m_pVAlign;
  CGenericProperty<TextRenderCase>* m_pTextRenderCase;
  CGenericProperty<Vector2>* m_pShadow;
  CStringProperty* m_pAttributes;

private:
  void DropMesh();

  CResourceFont* m_pFontResource = nullptr; // the "Asset" listened to, when it is a font
  float m_fFontSize = 20.0f;
  float m_fWrapWidth = 65535.0f;
  float m_fLineSpacing = 0.0f;
  CResourceFont* m_pAppliedFont = nullptr;
  RGBA m_ownColor{255, 255, 255, 255};
  bool m_bBreakAtSpaces = true;
  bool m_bCaching = true;
  std::unique_ptr<ITextSource> m_pSource;
  CFont::STextMesh* m_pMesh = nullptr; // owned
  Zarn::Text::TextView m_textView;
};

// Reads the text source of text objects: a "TextSource" element in layout
// XML, a source record after the text properties in the binary body.
class CTextObjectLoader : public CGenericObjectLoader<CTextObject> {
public:
  CTextObjectLoader() : CGenericObjectLoader(OBJECT_TEXT) {}
  void LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element, const SLoadContext& context) override;
  void LoadExtraBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

// Draws text objects: on the engine-font path it prints once after each
// update and draws the kept mesh from then on (every time while caching is
// off); on the text-view path it lays out and builds after each update and
// draws the built text, turned about its centre.
class CTextRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
  // On: text-view texts leave the target's alpha as it is.
  void SetRgbOnly(bool rgbOnly) { m_bRgbOnly = rgbOnly; }

private:
  void RenderTextView(CTextObject* text);

  bool m_bRgbOnly = false;
};

} // namespace Ulmara::Layout
