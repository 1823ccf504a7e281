/*
 * Keeps a volume slider's knob, value and pictures in step. The knob's x is the one source: the
 * value is computed from it, and every change of it ends in PlaceKnobs, which moves the pictures
 * by what they still lack. Press only starts a drag and notes the grab distance. MoveKnobTo
 * doesn't add that distance, so its caller has to pass an x that already includes it.
 */
#include <algorithm>
#include <cmath>

#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Menu/ovOptionsDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"

namespace Ovenfly {

COptionsDialog::SSlider::~SSlider() { DeleteArrays(arrays); }

float COptionsDialog::SSlider::Value() const
{
  // Needs a track with length, since halfLength is the divisor. With the centre at 0.2, a half
  // length of 0.4 and the knob at 0.3, this gives 0.5 / 0.8 = 0.625.
  const float value = (knob.x - (trackCentre.x - halfLength)) / (2.0f * halfLength) * 100.0f * 0.01f;
  // A knob a pixel or two short of the left end looks off and must sound
  // off: a linear gain of a few thousandths is still plainly heard.
  return value < kOffBelow ? 0.0f : value;
}

void COptionsDialog::SSlider::SetValue(float value, bool atBuild)
{
  knob.x = (value - 0.5f) * halfLength * 2.0f + trackCentre.x;
  if (atBuild)
    knobAtBuild = knob;
  PlaceKnobs();
}

void COptionsDialog::SSlider::SetOffset(const Vector2& offset)
{
  // Counted from the build positions, so repeated calls don't add up. Only y follows the offset; x
  // stays with the value.
  knob.y = knobAtBuild.y + offset.y;
  trackCentre.y = boundsAtBuild.y + offset.y;
  m_fOffsetY = offset.y;
  PlaceKnobs();
}

void COptionsDialog::SSlider::PlaceKnobs()
{
  const Vector2 knobShift{knob.x - knobLayout.x, m_fOffsetY};
  const Vector2 barShift{0.0f, m_fOffsetY};
  ForEachArray(arrays, [&](CRenderDataArray* array) {
    const Vector2& wanted = array->m_iId == Bar ? barShift : knobShift;
    const Vector2& now = array->m_iId == Bar ? m_barShift : m_knobShift;
    // Arrays keep the moves made so far, so each gets only the difference from the shift already
    // applied; a second call with nothing changed moves nothing.
    array->MoveBy({wanted.x - now.x, wanted.y - now.y});
  });
  m_knobShift = knobShift;
  m_barShift = barShift;
}

void COptionsDialog::SSlider::AddArray(CRenderDataArray* array, int piece)
{
  // An array added late first catches up with the shift the others already have, or later
  // differences would leave it displaced.
  array->m_iId = piece;
  const Vector2 shift = piece == Bar ? m_barShift : m_knobShift;
  array->MoveBy(shift);
  arrays.PushBack(array);
}

bool COptionsDialog::SSlider::Press(const Vector2& point, bool mouse)
{
  const float scale = mouse ? 0.5f : 1.0f;
  if (std::fabs(point.x - knob.x) <= knobHalf.x * scale && std::fabs(point.y - knob.y) <= knobHalf.y * scale)
    grabOffset = knob.x - point.x;
  else if (std::fabs(point.x - trackCentre.x) <= halfLength + knobHalf.x &&
           std::fabs(point.y - trackCentre.y) <= knobHalf.y)
    grabOffset = 0.0f; // the knob jumps under the pointer at the first move
  else
    return false;
  state = Dragging;
  if (owner)
    owner->GetSoundLoader()->PlayUISound(Sound_Options_Slider, 0);
  travelled = 0.0f;
  return true;
}

bool COptionsDialog::SSlider::MoveKnobTo(float x)
{
  const float next = std::clamp(x, trackCentre.x - halfLength, trackCentre.x + halfLength);
  const float delta = next - knob.x;
  // One move counts for at most kMaxTickStep, so a single jump across the track can't tick by
  // itself.
  travelled += std::min(std::fabs(delta), kMaxTickStep);
  if (travelled > kTickDistance) {
    if (owner)
      owner->GetSoundLoader()->PlayUISound(Sound_Options_Slider, 0);
    travelled = 0.0f;
  }
  knob.x = next;
  PlaceKnobs();
  return delta != 0.0f;
}

bool COptionsDialog::SSlider::TrackContains(const Vector2& point) const
{
  return std::fabs(point.x - trackCentre.x) <= halfLength && std::fabs(point.y - trackCentre.y) <= halfHeight;
}

float COptionsDialog::SSlider::BarClipWidth(int width, int height) const
{
  const float w = float(std::max(1, width));
  const float aspect = w / float(std::max(1, height));
  // Scene x runs from -aspect to aspect over the screen: at 1920 by 1080, a knob at x 0 gives 960
  // pixels.
  return std::clamp((knob.x + aspect) * w / (2.0f * aspect), 0.0f, w);
}

void COptionsDialog::SSlider::RenderPiece(int piece)
{
  ForEachArray(arrays, [piece](CRenderDataArray* array) {
    if (array->m_iId == piece)
      array->Render();
  });
}

} // namespace Ovenfly
