/*
 * Shows a label by one of two ways, chosen by the format of its font resource. For a legacy font
 * the renderer lets the object write its settings into the font and print, and can keep the result
 * as a mesh. For other formats Update fills a text view, which the renderer lays out when needed
 * and draws turned about the world point. Both ways rely on the sizes stored by UpdateTransform
 * and on the text of the owned source, which the loader creates from the file.
 */
#include "Framework/Layout/ulTextObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Framework/Text/ulResourceFont.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/TextView/TransformAttributes.h"
#include "ZarN/ZMath.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <tinyxml2.h>

namespace Ulmara::Layout {

// For values from 0 up to 2048 the sum has steps of 1/4096, so the subtraction returns the value
// rounded to that grid: 0.1 becomes 410/4096, about 0.100098. The volatile variable forces a real
// float store; otherwise the two operations could be done in higher precision or cancelled out.
float RoundToFontGrid(float value)
{
  volatile float shifted = value + 2048.0f;
  return shifted - 2048.0f;
}

namespace {

// Halved bytes, which the font's 1/128 scale turns back into the colour.
void SetHalvedColor(CFont* font, const RGBA& c)
{
  // The lowest bit is lost: 100 and 101 both give 50, and 255 gives 127, just under full strength
  // at that scale.
  const uint8_t r = c.r >> 1, g = c.g >> 1, b = c.b >> 1, a = c.a >> 1;
  // Both ends of the gradient get the same colour, so the text is evenly filled.
  font->SetGradientColors(r, g, b, a, r, g, b, a);
}

float ScreenAspect() { return Zarn::g_Engine.screenAspect; }

} // namespace

CTextObject::CTextObject(CAppContext* context)
  : CAssetObject(OBJECT_TEXT, context),
    m_pFontSize(AddOwnProperty("FontSize", PROP_FLOAT, 20.0f)),
    m_pLineSpacingExtra(AddOwnProperty("LineSpacingExtra", PROP_FLOAT, 0.0f)),
    m_pAspect(AddOwnProperty("Aspect", PROP_FLOAT, 1.0f)),
    m_pWrapWords(AddOwnProperty("WrapWords", PROP_BOOL, false)),
    m_pJustify(AddOwnProperty("Justify", PROP_BOOL, false)),
    m_pUseBaseline(AddOwnProperty("UseBaseline", PROP_BOOL, false)),
    m_pHAlign(AddOwnProperty("HAlign", PROP_FONT_ALIGNMENT, FONT_ALIGN_CENTER)),
    m_pVAlign(AddOwnProperty("VAlign", PROP_FONT_ALIGNMENT, FONT_ALIGN_CENTER)),
    m_pTextRenderCase(AddOwnProperty("TextRenderCase", PROP_TEXT_RENDER_CASE, TEXT_CASE_ORIGINAL)),
    m_pShadow(AddOwnProperty("Shadow", PROP_VECTOR2, Vector2{})),
    m_pAttributes(AddOwnStringProperty("Attributes"))
{
}

CTextObject::~CTextObject() { DropMesh(); }

void CTextObject::RequestResources()
{
  CAssetObject::RequestResources();
  if (m_pSource)
    m_pSource->RequestResources();
}

void CTextObject::ReleaseResources()
{
  if (m_pSource)
    m_pSource->ReleaseResources();
  CAssetObject::ReleaseResources();
}

IObject* CTextObject::Clone() const
{
  auto* copy = new CTextObject(GetContext());
  CopyBaseInto(copy);
  // Each label owns its source, so the copy needs one of its own; a label without a source gives a
  // copy without one.
  copy->SetTextSource(m_pSource ? m_pSource->Clone() : nullptr);
  copy->m_pTextRenderCase->SetValue(m_pTextRenderCase->GetValue());
  FinishClone(copy);
  return copy;
}

void CTextObject::UpdateTransform()
{
  IObject::UpdateTransform();
  const float k = GetUnitScale();
  m_fFontSize = m_pFontSize->GetValue() * k;
  // One layout unit is 256 font units in height, and in width 256 divided by the screen aspect: at
  // 16:9 a width of 1 gives 144.
  m_fWrapWidth = RoundToFontGrid(GetSize().x * 256.0f / ScreenAspect());
  m_fLineSpacing = m_pLineSpacingExtra->GetValue() * k;
}

void CTextObject::Update()
{
  IObject::Update();
  if (BindAsset())
    DropMesh();
  // Null when the asset isn't a font, which turns off both printing and the text view.
  m_pFontResource = dynamic_cast<CResourceFont*>(GetResource());
  ApplyFontResource();
  UpdateColor();
  UpdateWrapFlag();
  // A kept mesh holds the old colour, size and wrapping, so it goes after any Update and the next
  // draw prints again.
  DropMesh();
  BuildTextView();
}

void CTextObject::BuildTextView()
{
  const char* source = GetText();
  CResourceFont* resource = m_pFontResource;
  // Legacy fonts are printed by PrintToFont instead. Each of these cases leaves the view with what
  // an earlier build put there.
  if (!source || !resource || resource->GetFormat() == CResourceFont::LegacyFnt || !resource->IsLoaded())
    return;
  Zarn::Text::TextView& view = m_textView;
  // RenderTextView lays out only when there is no render data, so the old data must go or the new
  // settings wouldn't show.
  if (view.HasRenderData())
    view.ReleaseRenderData();

  // The box in screen pixels (y down) about the world point; the parent's
  // scale sizes it, the own scale is already in the size.
  const float W = float(std::max(Zarn::g_Device.backBufferWidth, 1));
  // At least 1, so that W / H never divides by zero.
  const float H = float(std::max(Zarn::g_Device.backBufferHeight, 1));
  const STransform2D& world = GetWorldTransform();
  const STransform2D& parent = GetParentTransform();
  // Layout x runs from -W/H to W/H and y from -1 at the bottom to 1 at the top. At 1920 by 1080
  // the point (0.5, 0.5) gives cx = 1230 and cy = 270.
  const float cx = (W / H + world.x) * H / 2.0f, cy = (1.0f - world.y) * H / 2.0f;
  const Vector2 size = GetSize();
  // The absolute value keeps the box positive under a parent with a negative scale.
  const float width = size.x * H / 2.0f * std::fabs(parent.scaleX);
  const float height = size.y * H / 2.0f * std::fabs(parent.scaleY);
  view.SetFrame(cx - width / 2.0f, cy - height / 2.0f, width, height);

  // At a height of 1080 and a parent scale of 1 this is about 2.109, so a font size of 20 comes to
  // 42.19 and is cut to 42 pixels.
  const float pixelsPerFontUnit = std::fabs(parent.scaleY) * H / 512.0f;
  view.settings.size = uint32_t(int32_t(pixelsPerFontUnit * m_fFontSize));
  view.settings.lineSpacingMode = Zarn::Text::kModePixels;
  view.settings.lineSpacing = pixelsPerFontUnit * m_fLineSpacing;
  // The settings are written straight into the view's fields, so the counters are raised by hand
  // after each group to mark the change.
  ++view.textVersion;
  ++view.displayVersion;

  // The own value decides whether attributes are used at all, while the text inserted is the one
  // GetValue returns.
  const bool hasAttributes = !m_pAttributes->GetOwnValue().IsEmpty();
  view.SetText(hasAttributes ? ComposeViewText(m_pAttributes->GetValue(), source).c_str() : source);

  // Red is the lowest byte: (255, 128, 0, 255) packs to 0xFF0080FF. The casts come before the
  // shifts so that alpha isn't shifted into the sign bit of an int.
  const uint32_t color = uint32_t(m_ownColor.r) | uint32_t(m_ownColor.g) << 8 | uint32_t(m_ownColor.b) << 16 |
                         uint32_t(m_ownColor.a) << 24;
  view.baseStyle.fillTop = view.baseStyle.fillBottom = color;
  view.baseStyle.UpdateFillColors();
  ++view.textVersion;
  ++view.displayVersion;

  // Justify takes the place of "HAlign" here. The alignments are passed on as plain numbers, so
  // the property's values and the view's own must agree.
  view.settings.horizontalAlignment =
      m_pJustify->GetValue() ? Zarn::Text::kAlignJustify : int32_t(uint8_t(m_pHAlign->GetValue()));
  view.settings.verticalAlignment = int32_t(uint8_t(m_pVAlign->GetValue()));
  view.context = resource->GetContext();
  view.settings.font = resource->GetFontIndex();
  ++view.textVersion;
  ++view.displayVersion;

  switch (m_pTextRenderCase->GetValue()) {
  case TEXT_CASE_ORIGINAL:
    view.caseKind = -1;
    break;
  case TEXT_CASE_UPPER:
    view.caseKind = Zarn::Text::CaseAttribute::Upper;
    break;
  case TEXT_CASE_LOWER:
    view.caseKind = Zarn::Text::CaseAttribute::Lower;
    break;
  // An unknown value keeps the case set by an earlier build.
  default:
    break;
  }
}

void CTextObject::UpdateColor()
{
  // Printing takes the world colour, so a changed alpha must reach it too.
  IObject::UpdateColor();
  // Kept apart from the world colour: BuildTextView and ApplyToFont use this one.
  m_ownColor = m_pColor->GetValue();
}

void CTextObject::SetTextSource(ITextSource* source)
{
  // Takes ownership and deletes the former source; null leaves the label without text. The mesh
  // shows the old text and is dropped, while the text view changes only at the next Update.
  m_pSource.reset(source);
  DropMesh();
}

const char* CTextObject::GetText() const { return m_pSource ? m_pSource->GetText() : nullptr; }

void CTextObject::SetGeometryCaching(bool caching)
{
  m_bCaching = caching;
  if (!caching)
    DropMesh();
}

void CTextObject::SetCachedGeometry(CFont::STextMesh* mesh)
{
  // The old mesh is freed first, so the caller must never pass the mesh this label already holds.
  DropMesh();
  m_pMesh = mesh;
}

void CTextObject::DropMesh()
{
  CFont::FreeTextMesh(m_pMesh);
  // Cleared so that a second call can't free the same mesh again.
  m_pMesh = nullptr;
}

// Places the label as a child of the given parent and writes its size, style and position into the
// font, without printing. With fontSpace the values are in font units and include clipping and a
// rotation; otherwise they are in layout units. The print must follow before anything else changes
// the font.
void CTextObject::ApplyToFont(CFont* font, const Vector2& parentPosition, const Vector2& parentScale,
                              float parentAngle, bool fontSpace)
{
  if (!font || !GetText())
    return;
  const float W = float(std::max(Zarn::g_Device.backBufferWidth, 1));
  const float H = float(std::max(Zarn::g_Device.backBufferHeight, 1));
  const CAppContext* context = GetContext();
  const float aspect = context ? context->m_fAspect : W / H;
  // Applies only on a screen taller than wide with the property set: an m_fAspect of 0.5625 turns
  // an offset of 0.4 into 0.225. The font size isn't multiplied by it, as UpdateTransform has
  // already applied the unit scale.
  const float k = context && context->m_iHeight > context->m_iWidth && m_pSameSizeOnRot->GetValue()
                      ? context->m_fAspect
                      : 1.0f;

  Vector2 anchor{};
  if (m_pAnchorType->GetValue() == ANCHOR_TYPE_VIEWPORT) {
    // Left wins over right and top over bottom when both flags are set; with neither, that axis
    // stays at the centre.
    const int flags = m_pAnchor->GetValue();
    anchor.x = flags & ANCHOR_LEFT ? -aspect : flags & ANCHOR_RIGHT ? aspect : 0.0f;
    anchor.y = flags & ANCHOR_TOP ? 1.0f : flags & ANCHOR_BOTTOM ? -1.0f : 0.0f;
  }
  const Vector2 offset = m_pOffset->GetValue(), pivot = m_pPivotOffset->GetValue();
  const Vector2 pivotPoint{offset.x * k + anchor.x, offset.y * k + anchor.y};
  // The centre of the box, while pivotPoint is the point it turns about. With an offset of 0.5, a
  // pivot of 0.2, k = 1 and no anchor, the box is centred at 0.3 and turns about 0.5.
  const Vector2 reference{pivotPoint.x - pivot.x * k, pivotPoint.y - pivot.y * k};

  const Vector2& Sp = parentScale;
  // The lambda below scales, turns clockwise and then moves: at a quarter turn and scale 1, (1, 0)
  // lands one unit below the parent.
  const float c = std::cos(parentAngle), s = std::sin(parentAngle);
  auto toParent = [&](const Vector2& p) {
    return Vector2{parentPosition.x + Sp.x * p.x * c + Sp.y * p.y * s,
                   parentPosition.y - Sp.x * p.x * s + Sp.y * p.y * c};
  };
  const Vector2 TR = toParent(reference), TQ = toParent(pivotPoint);
  const float angle = m_pAngle->GetValue() + parentAngle;

  float fontSize = m_fFontSize * Sp.y, spacing = m_fLineSpacing * Sp.y, wrap = m_fWrapWidth * Sp.x;
  // The font size already carries Sp.y, so the width needs only the ratio: a parent scale of (2,
  // 1) makes the glyphs twice as wide. Font units are narrower in x by the screen aspect, which H
  // / W makes up for.
  font->m_fAspect = m_pAspect->GetValue() * Sp.x / Sp.y * (fontSpace ? H / W : 1.0f);
  if (!fontSpace) {
    // Layout units, y up: the glyphs grow towards -y.
    wrap = RoundToFontGrid(wrap) * ScreenAspect() * 2.0f / 512.0f;
    // Subtracting from 2048 and back negates the size and rounds it, and 2/512 turns font units
    // into layout units: 20 becomes -0.078125.
    fontSize = ((2048.0f - fontSize) - 2048.0f) * 2.0f / 512.0f;
    spacing = ((2048.0f - spacing) - 2048.0f) * 2.0f / 512.0f;
  }
  // The font belongs to the resource and not to this label, so these settings are written on every
  // call to replace those of an earlier user.
  font->m_bMonospace = 0;
  SetHalvedColor(font, m_ownColor);
  font->m_fSize = fontSize / font->m_fLineHeight;
  // The size is negative in layout units; the absolute value keeps that sign from mirroring the
  // glyphs sideways.
  font->m_fScaleX = std::fabs(font->m_fSize) * font->m_fAspect;
  font->m_fLineSpacing = spacing;

  const uint8_t hAlign = uint8_t(m_pHAlign->GetValue()), vAlign = uint8_t(m_pVAlign->GetValue());
  font->m_nHAlign = hAlign;
  font->m_nVAlign = vAlign;
  font->m_fWrapWidth = wrap;
  // Justifying needs a limited line width, so a wrap width of 65535 or more turns it off.
  font->m_nJustify = m_pJustify->GetValue() && wrap < 65535.0f ? 1 : 0;
  font->m_bBreakAtSpacesOnly = m_bBreakAtSpaces;
  font->m_bUseBaselineShift = m_pUseBaseline->GetValue();
  // A label that breaks at words is shrunk to its box rather than cut inside
  // a word or run over its neighbours.
  font->m_bFitToBox = m_bBreakAtSpaces;
  font->m_fFitHeight = std::fabs(Sp.y * GetSize().y) * (fontSpace ? 256.0f : 1.0f);

  Vector2 shadow = m_pShadow->GetValue();
  if (fontSpace)
    shadow = {RoundToFontGrid(shadow.x * 256.0f / ScreenAspect()), RoundToFontGrid(shadow.y * 256.0f)};
  font->m_fShadowDX = shadow.x;
  font->m_fShadowDY = shadow.y;
  // A shadow offset of practically zero switches the shadow off.
  font->m_bShadow = std::fabs(shadow.x) + std::fabs(shadow.y) >= 0.0001f;
  font->m_fShadowAlpha = 1.0f;
  font->m_afShadowColor[0] = font->m_afShadowColor[1] = font->m_afShadowColor[2] = 0.0f;
  // Read after SetHalvedColor above, so the shadow fades with the text's alpha.
  font->m_afShadowColor[3] = font->m_afBottomColor[3];

  // TR is the centre of the box, so start and end alignment move the print position to an edge: a
  // centre at 0.3 and a width of 0.8 give -0.1 for start. With y up, the vertical start is the top
  // edge, hence the opposite signs.
  const Vector2 size = GetSize();
  float x = TR.x, y = TR.y;
  if (hAlign == FONT_ALIGN_START)
    x -= std::fabs(Sp.x) * size.x / 2.0f;
  else if (hAlign == FONT_ALIGN_END)
    x += std::fabs(Sp.x) * size.x / 2.0f;
  if (vAlign == FONT_ALIGN_START)
    y += Sp.y * size.y / 2.0f;
  else if (vAlign == FONT_ALIGN_END)
    y -= Sp.y * size.y / 2.0f;

  if (fontSpace) {
    font->m_bClip = 1;
    // Font space has its middle at (2048, 2048) and y running down. At 16:9 the point (1, 0.5)
    // becomes (2192, 1920).
    font->m_fPosX = x * 256.0f / ScreenAspect() + 2048.0f;
    font->m_fPosY = 2048.0f - y * 256.0f;
    CFont::SetRotation(TQ.x * 256.0f / ScreenAspect() + 2048.0f, 2048.0f - TQ.y * 256.0f, -angle);
  } else {
    font->m_bClip = 0;
    font->m_fPosX = x;
    font->m_fPosY = y;
  }
}

void CTextObject::PrintToFont()
{
  CFont* font = m_pFontResource ? m_pFontResource->m_pFont : nullptr;
  const char* text = GetText();
  if (!font || !text)
    return;
  const STransform2D none;
  // The parent's transform is passed, not the label's own, because ApplyToFont adds the offset,
  // anchor and angle itself.
  const STransform2D& parent = GetParent() ? GetParent()->GetWorldTransform() : none;
  PrintTextToFont(text, {parent.x, parent.y}, {parent.scaleX, parent.scaleY}, parent.angle);
}

void CTextObject::PrintTextToFont(const char* text, const Vector2& parentPosition, const Vector2& parentScale,
                                  float parentAngle)
{
  CFont* font = m_pFontResource ? m_pFontResource->m_pFont : nullptr;
  if (!font || !text)
    return;
  ApplyToFont(font, parentPosition, parentScale, parentAngle, false);
  // Must follow ApplyToFont, which sets the label's own colour and would overwrite the world
  // colour.
  SetHalvedColor(font, GetWorldTransform().color);
  font->Print(text);
}

// Puts the attribute tags before the text and closes the spans they leave open: "{a}" and "Hi"
// give "{a}Hi{:}", while "{a}{b}{:}" needs just one closing tag. A null text counts as empty.
std::string CTextObject::ComposeViewText(const char* attributes, const char* text)
{
  std::string composed = text ? text : "";
  if (!attributes || !*attributes)
    return composed;
  // Each "{...}" is a tag; one whose last character is ":" closes a span.
  int open = 0;
  for (const char* p = std::strchr(attributes, '{'); p; p = std::strchr(p + 1, '{')) {
    const char* end = std::strchr(p + 1, '}');
    if (!end)
      break;
    // An empty "{}" isn't counted, and surplus closing tags can't take the count below zero.
    if (end - p > 1)
      open = end[-1] == ':' ? std::max(open - 1, 0) : open + 1;
  }
  composed.insert(0, attributes);
  for (int i = 0; i < open; ++i)
    composed += "{:}";
  return composed;
}

void CTextObjectLoader::LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element,
                                     const SLoadContext& context)
{
  auto* text = dynamic_cast<CTextObject*>(object);
  const tinyxml2::XMLElement* source = element ? element->FirstChildElement("TextSource") : nullptr;
  const char* type = source ? source->Attribute("Type") : nullptr;
  // A missing record or type keeps the label's present source, while an unknown type goes on and
  // clears it at the end.
  if (!text || !type)
    return;
  // At most one of the two gets set, which lets the loop below call the setters of the right
  // class.
  CPhraseText* phrase = nullptr;
  CPlainText* plain = nullptr;
  if (strcasecmp(type, "Phrase") == 0)
    phrase = new CPhraseText();
  else if (strcasecmp(type, "Plain") == 0)
    plain = new CPlainText();

  // Version 3 has the values directly below the source element; other versions wrap them in
  // "Properties".
  const tinyxml2::XMLElement* list = context.version == 3 ? source : source->FirstChildElement("Properties");
  for (const tinyxml2::XMLElement* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    IPropertyLoader* loader = e->Attribute("Type") ? FindXmlLoader(e, context) : nullptr;
    if (!loader)
      continue;
    // Each value is read into a temporary property, and its type as well as its name must fit
    // before it reaches the source.
    std::unique_ptr<IProperty> value(loader->CreateProperty(e->Name()));
    loader->LoadFromXml(value.get(), e->GetText(), context);
    const auto* asset = dynamic_cast<const CResourceProperty*>(value.get());
    const auto* string = dynamic_cast<const CStringProperty*>(value.get());
    if (phrase && asset && strcasecmp(e->Name(), "Asset") == 0)
      phrase->SetDictionary(dynamic_cast<CResourceDictionary*>(asset->GetValue()));
    else if (phrase && string && strcasecmp(e->Name(), "PhraseID") == 0)
      phrase->SetPhraseID(string->GetValue());
    else if (plain && string && strcasecmp(e->Name(), "Text") == 0)
      plain->SetText(string->GetValue());
  }
  text->SetTextSource(phrase ? static_cast<ITextSource*>(phrase) : plain);
}

void CTextObjectLoader::LoadExtraBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file,
                                        const SLoadContext& context)
{
  auto* text = dynamic_cast<CTextObject*>(object);
  if (!text)
    return;
  static const struct {
    int type;
    const char* name;
  } kFields[] = {
      {PROP_ASSET, "Asset"},    {PROP_BOOL, "WrapWords"},         {PROP_BOOL, "Justify"},
      {PROP_FLOAT, "FontSize"}, {PROP_FLOAT, "LineSpacingExtra"}, {PROP_FONT_ALIGNMENT, "HAlign"},
      {PROP_FONT_ALIGNMENT, "VAlign"}, {PROP_FLOAT, "Aspect"},
  };
  // The values are stored without gaps in this order, so the table must match the file row by row.
  for (const auto& field : kFields)
    LoadPropertyBinary(object, field.type, field.name, file, context);

  ITextSource* source = nullptr;
  // Kind 1 is followed by one string index, kind 2 by a skipped byte and two indices. Another
  // value leaves the label without a source.
  const int kind = file->ReadInt8();
  if (kind == 1) {
    source = new CPlainText(context.GetString(file->ReadInt32()));
  } else if (kind == 2) {
    file->ReadInt8();
    // Read in a statement of its own, since C++ doesn't fix the order in which call arguments are
    // evaluated and the dictionary comes before the phrase.
    const char* dictionary = context.GetString(file->ReadInt32());
    auto* resource = dynamic_cast<CResourceDictionary*>(context.FindAsset(dictionary));
    source = new CPhraseText(resource, context.GetString(file->ReadInt32()));
  }
  text->SetTextSource(source);
}

void CTextRenderer::RenderObject(IObject* object, int)
{
  auto* text = dynamic_cast<CTextObject*>(object);
  CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  if (resource && resource->GetFormat() != CResourceFont::LegacyFnt) {
    RenderTextView(text);
    return;
  }
  CFont* font = resource ? resource->m_pFont : nullptr;
  if (!font)
    return;
  namespace SG = Zarn::SimpleGeometry;
  if (SG::g_State.transformMode != 0) {
    SG::SetTransformMode(0);
    SG::g_State.matrixDirty = true;
  }
  if (text->GetGeometryCaching()) {
    // With caching on, the text is printed only when no mesh is held. The mesh is made from what
    // PrintToFont has just put into the font, so nothing else may print to it in between.
    if (!text->GetCachedGeometry()) {
      text->PrintToFont();
      text->SetCachedGeometry(font->CreateTextMesh());
    }
    font->DrawTextMesh(text->GetCachedGeometry(), true);
  } else {
    text->PrintToFont();
    font->Flush(true);
  }
}

void CTextRenderer::RenderTextView(CTextObject* text)
{
  // Nothing without text or while the fonts are away: the view's glyphs may
  // live in their textures.
  if (!text->GetText() || !text->GetFontResource()->IsLoaded())
    return;
  const float W = float(std::max(Zarn::g_Device.backBufferWidth, 1));
  const float H = float(std::max(Zarn::g_Device.backBufferHeight, 1));
  const STransform2D& world = text->GetWorldTransform();
  // The same mapping to pixels as in BuildTextView, so the turn is centred on the middle of the
  // view's frame.
  const float px = (world.x + W / H) * H / 2.0f, py = (1.0f - world.y) * H / 2.0f;
  Zarn::M4 toOrigin, turn, back, m;
  Zarn::TranslationM4(toOrigin, -px, -py, 0.0f);
  Zarn::RotationZM4(turn, world.angle);
  Zarn::TranslationM4(back, px, py, 0.0f);
  // The matrices are multiplied in the order they act: the world point moves to the origin, the
  // view turns, and the point moves back, so it stays in place.
  Zarn::MulM4(m, toOrigin, turn);
  Zarn::MulM4(m, m, back);

  // Alpha writing is turned on again at the end, so no return may be added in between.
  if (m_bRgbOnly)
    Zarn::Render::DisableAlphaWrite();
  Zarn::Text::TextView& view = text->GetTextView();
  // The layout is made at the first draw after BuildTextView released the old data. Building may
  // yield nothing, hence the second test before drawing.
  if (!view.HasRenderData()) {
    view.UpdateLayout();
    view.BuildRenderData();
  }
  if (view.HasRenderData())
    view.Draw(m, 0xFFFFFFFFu);
  if (m_bRgbOnly)
    Zarn::Render::EnableAlphaWrite();
}

void CTextObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CTextObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
