// Sizing the tutorial box to its text and placing it next to its point.
#include "Src/Tutorials/ovTutorialsManager.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "ZarN/Font.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::RoundToFontGrid;

// The width search gives up at this many layout units.
constexpr float kMaxWrapWidth = 2.0f;
// Each trial is 1% wider than the last, so going from 0.5 to the limit of 2.0 takes about 140
// measurements.
constexpr float kWrapStep = 1.01f;
constexpr float kTextMargin = 0.05f;

// A zero height counts as infinitely wide, which makes ChooseWrap skip its search for a finite
// aspect.
float Ratio(const Vector2& size) { return size.y != 0.0f ? size.x / size.y : HUGE_VALF; }

} // namespace

void CTutorialsManager::BindFrame()
{
  if (!m_pBoxNode)
    return;
  // Looks the layout up again if the node was created without one, as can happen before the
  // resource is loaded.
  if (!m_pBoxNode->m_pLayout)
    m_pBoxNode->m_pLayout = FindResource("InteractiveHelp");
  m_frame.Bind(m_pBoxNode->GetLayout());
  BindShade();
  // A frame without a text keeps the area size and aspect of the last successful binding.
  if (!m_frame.text.object)
    return;
  m_vTextAreaSize = m_frame.textAreaSize;
  m_fTextAspect = Ratio(m_vTextAreaSize);
}

// The shade takes its look from the help layout; its pieces are dropped
// with the layout, since they draw the layout's textures.
void CTutorialsManager::BindShade()
{
  CShadeNode* shade = GetShade();
  if (!shade)
    return;
  shade->ReplacePieces(kShadePieces);
  // A negative alpha leaves the shade's current value alone.
  if (m_frame.shadeAlpha >= 0)
    shade->m_uAlpha = uint8_t(m_frame.shadeAlpha);
  for (const STutorialFrame::SShadePiece& piece : m_frame.shadePieces)
    shade->AddPiece(piece.role, piece.object);
}

Ulmara::CSpineAnimation* CTutorialsManager::GirlAnimation() const
{
  auto* girl = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_frame.girl.object);
  return girl ? girl->GetAnimation() : nullptr;
}

// Offsets from the target point to the box centre that make an edge or corner of the box touch the
// point. A box of 0.8 by 0.4 gives (0, 0.2) first, then (0.4, 0.2) and so on around; entries four
// apart are opposite.
std::array<Vector2, CTutorialsManager::kDirections> CTutorialsManager::BoxAnchors(const Vector2& size)
{
  const float w = size.x / 2.0f, h = size.y / 2.0f;
  return {{{0.0f, h}, {w, h}, {w, 0.0f}, {w, -h}, {0.0f, -h}, {-w, -h}, {-w, 0.0f}, {-w, h}}};
}

// Arrow -1 centres the box on the point without a pointer. Arrows 1 to 8 force directions 0 to 7
// with no check against the screen, so arrow 3 gives direction 2.
CTutorialsManager::SPlacement CTutorialsManager::PlaceBox(int arrow, const Vector2& point, const Vector2& size,
                                                           const SRect& screen)
{
  if (arrow == -1)
    return {point, -1};
  const auto anchors = BoxAnchors(size);
  if (arrow >= 1 && arrow <= kDirections)
    return {point + anchors[size_t(arrow - 1)], arrow - 1};
  // Any other arrow takes the first side that fits; when none does the box
  // stays on the last side tried, and its pointer must face the point from
  // there.
  for (int d = 0; d < kDirections; ++d) {
    const Vector2 center = point + anchors[size_t(d)];
    const SRect box{center.x - size.x / 2.0f, center.y - size.y / 2.0f, center.x + size.x / 2.0f,
                    center.y + size.y / 2.0f};
    if (box.Inside(screen) || d == kDirections - 1)
      return {center, d};
  }
  return {point, -1};
}

bool CTutorialsManager::GirlFits(bool normal, const Vector2& right, const Vector2& left, float aspect)
{
  return (normal ? right.x < aspect : left.x > -aspect) && right.y < 1.0f;
}

// Finds a wrap width in two passes: the first looks for the text shape closest to the wanted
// aspect, the second widens the wrap until the text really keeps that shape. The last call to
// measure uses the returned width, so the font is left set to it.
CTutorialsManager::STextFit CTutorialsManager::ChooseWrap(float aspect, const Measure& measure)
{
  Vector2 chosen = measure(0.0f);
  if (aspect >= Ratio(chosen)) {
    float f = std::min(std::sqrt(aspect * chosen.x * chosen.y), chosen.x);
    for (;;) {
      f *= kWrapStep;
      const Vector2 tried = measure(f);
      if (std::fabs(aspect - Ratio(tried)) < std::fabs(aspect - Ratio(chosen)))
        chosen = tried;
      // Tested after the comparison, so the first shape past the aspect can still win: with aspect
      // 3, ratios 2.8 and then 3.1 choose 3.1 and stop.
      if (f > kMaxWrapWidth || aspect < Ratio(tried))
        break;
    }
  }
  float wrap = chosen.x;
  Vector2 held = measure(wrap);
  // Wrapping at exactly the chosen width can break lines differently, since measurements are
  // rounded. The wrap grows until the text is at least as wide and no taller than chosen, or the
  // limit is passed.
  while ((chosen.x > held.x || chosen.y < held.y) && wrap <= kMaxWrapWidth) {
    wrap *= kWrapStep;
    held = measure(wrap);
  }
  return {wrap, held};
}

// Measures the text, stretches the frame, places the box and lays out its parts, in that order,
// since each step uses the size found before it. A missing text or font leaves the frame reset and
// the box where it was.
void CTutorialsManager::FitBox(const char* text, bool translate, bool normal)
{
  m_frame.Reset();
  if (translate && text)
    text = GetPhrase(text);
  Ulmara::Layout::CTextObject* object = m_frame.GetText();
  Ulmara::CResourceFont* resource = object ? object->GetAppliedFontResource() : nullptr;
  CFont* font = resource ? resource->m_pFont : nullptr;
  if (!text || !font)
    return;
  object->ApplyToFont(font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  const STextFit fit = ChooseWrap(m_fTextAspect, [&](float width) {
    // Turns layout units into font units, and the return below turns them back. At aspect 2 a
    // width of 0.5 becomes 64, and 64 * 2 / 256 is 0.5 again, apart from rounding.
    font->m_fWrapWidth = RoundToFontGrid(width * 512.0f * 0.5f / aspect);
    float w = 0.0f, h = 0.0f;
    font->GetTextSize(text, 0, &w, &h);
    return Vector2{RoundToFontGrid(w) * aspect / 256.0f, RoundToFontGrid(h) / 256.0f};
  });

  const Vector2 area = m_vTextAreaSize;
  if (area.x > 0.0f)
    object->SetScale(m_frame.text.scale * (fit.wrap / area.x));
  // The part of the text area outside the centre piece, which keeps its size while the centre
  // grows. With an area 0.8 wide and a centre of 0.5 it is 0.3, so a wrap of 1.3 needs a growth of
  // 2. The larger of both directions is used so that width and height both suffice.
  const Vector2 inner = area - m_frame.centerSize;
  const float grow = std::max((fit.wrap - inner.x) / (area.x - inner.x),
                              (fit.wrap * fit.size.y / fit.size.x - inner.y) / (area.y - inner.y));
  m_vBoxSize = m_frame.Stretch(grow);

  const SPlacement placed = PlaceBox(m_nBoxArrowArg, m_vBoxPos, m_vBoxSize, m_rcScreen);
  m_vBoxCenter = placed.center;
  m_nArrowDirection = placed.direction;
  m_rcBox = {m_vBoxCenter.x - m_vBoxSize.x / 2.0f, m_vBoxCenter.y - m_vBoxSize.y / 2.0f,
             m_vBoxCenter.x + m_vBoxSize.x / 2.0f, m_vBoxCenter.y + m_vBoxSize.y / 2.0f};
  m_pBoxNode->m_position = m_vBoxCenter;

  if (auto* plain = dynamic_cast<Ulmara::Layout::CPlainText*>(object->GetTextSource()))
    plain->SetText(text);
  else
    object->SetTextSource(new Ulmara::Layout::CPlainText(text));
  // Moves the girl's corners from box to screen coordinates for the test in ShowPointerAndGirl.
  // The sum would build up over repeated fits without the Reset at the start.
  m_frame.girlRight = m_frame.girlRight + m_vBoxCenter;
  m_frame.girlLeft = m_frame.girlLeft + m_vBoxCenter;
  m_frame.Layout(normal, std::max(fit.size.x + kTextMargin, m_frame.minBoxSize.x),
                 std::max(fit.size.y + kTextMargin, m_frame.minBoxSize.y), m_nBoxArrowArg);
}

// Call after FitBox, which sets the corners and the direction used here. With eitherSide the girl
// is shown if she fits in at least one orientation.
void CTutorialsManager::ShowPointerAndGirl(bool eitherSide)
{
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  const bool fits = eitherSide ? GirlFits(true, m_frame.girlRight, m_frame.girlLeft, aspect) ||
                                     GirlFits(false, m_frame.girlRight, m_frame.girlLeft, aspect)
                               : GirlFits(m_bNormalOrientation, m_frame.girlRight, m_frame.girlLeft, aspect);
  m_frame.SetGirlVisible(fits);
  if (m_nBoxArrowArg != -1)
    m_frame.ShowPointer(m_nArrowDirection);
}

void CTutorialsManager::RelayoutBox()
{
  if (!IsTutorialRunning() || m_szBoxPhrase.empty())
    return;
  // The stored phrase is a key, so its text is looked up again on each relayout.
  FitBox(m_szBoxPhrase.c_str(), true, m_bNormalOrientation);
  ShowPointerAndGirl(true);
}

} // namespace Ovenfly
