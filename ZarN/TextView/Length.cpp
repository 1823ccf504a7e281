/*
 * Reads mark-up lengths and converts them to pixels. ParseLength splits text into number and
 * suffix, ResolveLength finds the suffix's unit in the shared table, and the pixel methods run
 * that unit's Convert against the current settings or viewport.
 */
#include "ZarN/TextView/Length.h"

#include <cctype>
#include <cmath>

#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/ZCore.h"

namespace Zarn::Text {
namespace {

uint32_t ReadDigits(const char*& p, int* count)
{
  uint32_t value = 0;
  *count = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++*count)
    value = value * 10u + uint32_t(*p - '0');
  return value;
}

} // namespace

float RelativeLengthUnit::Convert(const LayoutSettings& /*settings*/, float value) const { return value * m_factor; }

float FontSizeRelativeLengthUnit::Convert(const LayoutSettings& settings, float value) const
{
  return float(settings.size) * value * m_factor;
}

float ScreenWidthRelativeLengthUnit::Convert(const LayoutSettings& /*settings*/, float value) const
{
  // With the 0.01 factor of "vw", "4vw" on a 1920 pixel viewport gives 76.8.
  return float(g_Engine.viewportWidth) * value * m_factor;
}

uint32_t Length::UnsignedPixels(const LayoutSettings& settings) const
{
  const float pixels = ToPixels(settings);
  // Written as a negated comparison so that NaN gives 0 as well. The limits matter because
  // converting an out-of-range float to an integer is undefined.
  if (!(pixels > 0))
    return 0;
  return pixels >= 4294967296.0f ? UINT32_MAX : uint32_t(pixels);
}

int32_t Length::SignedPixels(const LayoutSettings& settings) const
{
  const float pixels = ToPixels(settings);
  if (!(pixels > -2147483648.0f))
    return pixels != pixels ? 0 : INT32_MIN;
  return pixels >= 2147483648.0f ? INT32_MAX : int32_t(pixels);
}

void LengthUnitTable::FillDefaults()
{
  const auto add = [this](const char* suffix, std::unique_ptr<LengthUnit> unit) {
    // The map keeps a raw pointer and m_owned the ownership; a unit refused as a duplicate is
    // destroyed here.
    if (m_units.emplace(suffix, unit.get()).second)
      m_owned.push_back(std::move(unit));
  };
  add("px", std::make_unique<RelativeLengthUnit>(1.0f));
  add("em", std::make_unique<FontSizeRelativeLengthUnit>(1.0f));
  add("vw", std::make_unique<ScreenWidthRelativeLengthUnit>(0.01f));
}

bool LengthUnitTable::Find(const std::string& suffix, const LengthUnit** unit) const
{
  const auto found = m_units.find(suffix);
  if (found == m_units.end())
    return false;
  *unit = found->second;
  return true;
}

ParsedLength ParseLength(const char* text, const char** rest)
{
  ParsedLength parsed;
  const char* p = text;
  int count;
  parsed.value = float(ReadDigits(p, &count));
  if (*p == '.') {
    ++p;
    const uint32_t fraction = ReadDigits(p, &count);
    // The digit count sets the scale, so leading zeros matter: "1.05" reads 5 with count 2 and
    // adds 0.05.
    if (count > 0)
      parsed.value += float(fraction) / std::pow(10.0f, float(count));
  }
  const char* suffix = p;
  while (*p >= 'a' && *p <= 'z')
    ++p;
  parsed.suffix.assign(suffix, p);
  *rest = p;
  return parsed;
}

bool ResolveLength(const ParsedLength& parsed, Length* length)
{
  length->value = parsed.value;
  length->unit = nullptr;
  // An empty suffix skips the lookup and leaves the unit null, which ToPixels treats as pixels.
  return parsed.suffix.empty() || g_pTextServices->GetLengthUnits()->Find(parsed.suffix, &length->unit);
}

} // namespace Zarn::Text
