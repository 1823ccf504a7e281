/*
 * Renders the typed code into a texture made in memory and puts that texture on the box's sprite.
 * The constructor registers the texture, draws it empty and swaps it in; each Draw fills a new
 * pixel buffer and reloads the texture from it. The destructor undoes this in reverse, giving the
 * sprite its picture back before the texture leaves the resource manager.
 */
#include "Src/Dialogs/Wallet/ovRedeemCodeTexture.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/TextView/IFont.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/TextView/TextServices.h"

namespace Ovenfly {

namespace {

Zarn::Font::IBasicFont* BasicFont(int32_t id)
{
  Zarn::Text::FontRegistry* fonts = Zarn::Text::g_pTextServices ? Zarn::Text::g_pTextServices->fonts : nullptr;
  // Takes the result of a name lookup as it comes: a negative or too large id, or an empty slot,
  // answers null.
  if (!fonts || id < 0 || id >= fonts->Size() || !(*fonts)[id])
    return nullptr;
  return (*fonts)[id]->Query<Zarn::Font::IBasicFont>();
}

bool DrawsEveryGlyph(Zarn::Font::IBasicFont& font, const std::u16string& text)
{
  // Checks each UTF-16 unit by itself, and an empty text passes with whichever font is asked.
  for (char16_t unit : text)
    if (font.GetGlyphIndex(unit) < 0)
      return false;
  return true;
}

int TextureGroup(Ulmara::CResourceManager& manager)
{
  const auto* loader = dynamic_cast<Ulmara::CResourceTexture::CLoader*>(manager.GetLoader("Texture"));
  return loader ? loader->m_textureGroup : 0;
}

} // namespace

Zarn::Font::IBasicFont* FindCodeFont(const std::u16string& text)
{
  Zarn::Text::FontRegistry* fonts = Zarn::Text::g_pTextServices ? Zarn::Text::g_pTextServices->fonts : nullptr;
  if (!fonts)
    return nullptr;
  Zarn::Font::IBasicFont* kept = BasicFont(fonts->Find(CRedeemCodeTexture::kFontName));
  if (kept && DrawsEveryGlyph(*kept, text))
    return kept;
  Zarn::Font::IBasicFont* first = nullptr;
  for (int32_t id = 0; id < fonts->Size(); ++id)
    if (Zarn::Font::IBasicFont* font = BasicFont(id)) {
      if (DrawsEveryGlyph(*font, text))
        return font;
      // Remembers the first usable font as a fallback for when none has all the glyphs.
      first = first ? first : font;
    }
  return kept ? kept : first;
}

int DrawTextPixels(uint8_t* pixels, int width, int height, const std::u16string& text, Zarn::Font::IBasicFont& font,
                   unsigned pixelSize, Ulmara::RGBA color)
{
  std::memset(pixels, 0, size_t(width) * size_t(height) * 4);
  font.SetSize(pixelSize);
  Zarn::Font::FontMetrics metrics;
  font.GetMetrics(metrics);
  // Centres the line when descent is negative. With height 64, ascent 34 and descent -8 the
  // baseline is 32 + 13 = 45, so the text spans rows 11 to 53 and leaves 11 rows on both sides.
  const int baseline = height / 2 + (metrics.ascent + metrics.descent) / 2;
  int pen = 0;
  int previous = -1;
  for (char16_t unit : text) {
    const int glyph = font.GetGlyphIndex(unit);
    // A unit without a glyph is left out without moving the pen, and the next glyph is kerned
    // against the last one found.
    if (glyph < 0)
      continue;
    if (previous >= 0)
      pen += font.GetKerning(previous, glyph).first;
    previous = glyph;
    Zarn::Font::GlyphBitmap bitmap;
    if (!font.RenderGlyph(glyph, bitmap))
      continue;
    for (int y = 0; y < bitmap.height; ++y) {
      // Glyph parts outside the buffer are skipped pixel by pixel, here for rows and below for
      // columns, so a long text is cut at the edge and never written past it.
      const int row = baseline - bitmap.top + y;
      if (row < 0 || row >= height)
        continue;
      for (int x = 0; x < bitmap.width; ++x) {
        const int column = pen + bitmap.left + x;
        if (column < 0 || column >= width)
          continue;
        // Textures take their rows bottom first.
        uint8_t* out = pixels + (size_t(height - 1 - row) * size_t(width) + size_t(column)) * 4;
        // Scales the glyph's coverage by the colour's alpha: coverage 200 with alpha 128 gives 200
        // * 128 / 255 = 100.
        const uint8_t alpha = uint8_t(bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] * color.a / 255);
        // Overlapping glyphs keep the stronger coverage.
        if (alpha <= out[3])
          continue;
        out[0] = color.r;
        out[1] = color.g;
        out[2] = color.b;
        out[3] = alpha;
      }
    }
    pen += bitmap.advance;
  }
  return std::clamp(pen, 0, width);
}

CRedeemCodeTexture::CRedeemCodeTexture(Ulmara::Layout::IObject* sprite)
  : m_pManager(Ulmara::CResourceManager::GetInstance()), m_pSprite(sprite)
{
  auto* image = dynamic_cast<Ulmara::Layout::CSpriteObject*>(sprite);
  const Ulmara::Vector2 size = sprite ? sprite->GetSize() : Ulmara::Vector2{};
  if (!m_pManager || !image || size.y <= 0.0f)
    return;
  // Keeps the sprite's proportions at the fixed height: a 400 by 50 sprite gives 64 * 400 / 50 =
  // 512 pixels. The minimum of 1 avoids an empty texture for a very narrow sprite.
  m_iWidth = std::max(1, int(float(kHeight) * size.x / size.y));
  Ulmara::CResourceTexture::CParams params;
  params.fromMemory = true;
  params.widthInMemory = m_iWidth;
  params.heightInMemory = kHeight;
  m_pTexture = new Ulmara::CResourceTexture(kResourceName, m_pManager, params, TextureGroup(*m_pManager));
  m_pManager->AddResource(kResourceName, m_pTexture);
  // In use while the box shows it: a dialog loaded over the entry unloads
  // every resource nobody asked for, and the box would be left blank.
  ++m_pTexture->m_iRequestCount;
  // Drawn once without text so that the texture has cleared pixels before the sprite shows it.
  Draw({}, {});
  Ulmara::Layout::ImageSource* source = image->GetImageSource();
  if (!source) {
    m_bOwnSource = true;
    image->SetImageSource(new Ulmara::Layout::ImageFromTexture(m_pTexture));
    return;
  }
  // The old picture is remembered by name and looked up again in the destructor, so no pointer to
  // it is held in between.
  if (const Ulmara::CResourceBase* own = source->GetBoundResource(); own && own->m_szName)
    m_ownImage = own->m_szName;
  source->SetAsset(m_pTexture);
}

CRedeemCodeTexture::~CRedeemCodeTexture()
{
  // No texture means the constructor returned early and never touched the sprite.
  if (!m_pTexture)
    return;
  if (auto* image = dynamic_cast<Ulmara::Layout::CSpriteObject*>(m_pSprite); image && image->GetImageSource()) {
    if (m_bOwnSource)
      image->SetImageSource(nullptr);
    else
      image->GetImageSource()->SetAsset(m_ownImage.empty() ? nullptr : m_pManager->FindResource(m_ownImage.c_str()));
  }
  // Gives back the request counted in the constructor, after the sprite has let go of the texture.
  --m_pTexture->m_iRequestCount;
  m_pManager->RemoveResource(m_pTexture);
}

void CRedeemCodeTexture::Draw(const std::u16string& text, Ulmara::RGBA color)
{
  if (!m_pTexture)
    return;
  // Stays 0 when no font is found, so the end of an earlier text is not reported for this one.
  m_iTextEnd = 0;
  // A fresh clear buffer each time: a load hands the last one to the texture.
  uint8_t* pixels = m_pTexture->AllocatePixels(m_iWidth, kHeight);
  if (Zarn::Font::IBasicFont* font = FindCodeFont(text))
    m_iTextEnd = DrawTextPixels(pixels, m_iWidth, kHeight, text, *font, kFontSize, color);
  // Without a device (headless tools) the pixels wait for the next load.
  if (!Zarn::GetRenderDevice())
    return;
  m_pTexture->Unload();
  m_pTexture->BeginLoad();
  m_pTexture->EndLoad();
}

} // namespace Ovenfly
