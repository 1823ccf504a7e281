#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Lengths of the mark-up: a decimal number and an optional unit suffix
// ("18", "1.5em", "4vw"). Attributes keep the resolved length and turn it into
// pixels each time they are applied, so relative units measure against the
// settings in force at that point of the text.
namespace Zarn::Text {

struct LayoutSettings;

class LengthUnit {
public:
  virtual ~LengthUnit() = default;
  // A number written in this unit, in pixels.
  virtual float Convert(const LayoutSettings& settings, float value) const = 0;
};

// value x factor.
class RelativeLengthUnit : public LengthUnit {
public:
  explicit RelativeLengthUnit(float factor) : m_factor(factor) {}
  float Convert(const LayoutSettings& settings, float value) const override;

private:
  float m_factor;
};

// Multiples of the font size in force.
class FontSizeRelativeLengthUnit : public LengthUnit {
public:
  explicit FontSizeRelativeLengthUnit(float factor) : m_factor(factor) {}
  float Convert(const LayoutSettings& settings, float value) const override;

private:
  float m_factor;
};

// Multiples of the engine's current viewport width.
class ScreenWidthRelativeLengthUnit : public LengthUnit {
public:
  explicit ScreenWidthRelativeLengthUnit(float factor) : m_factor(factor) {}
  float Convert(const LayoutSettings& settings, float value) const override;

private:
  float m_factor;
};

struct ParsedLength {
  float value = 0;
  std::string suffix; // as written, possibly empty
};

// A length as attributes keep it; no unit means pixels. The unit belongs to
// the length-unit table.
struct Length {
  float value = 0;
  const LengthUnit* unit = nullptr;

  float ToPixels(const LayoutSettings& settings) const { return unit ? unit->Convert(settings, value) : value; }
  // ToPixels truncated toward zero, held to the range of the result.
  uint32_t UnsignedPixels(const LayoutSettings& settings) const;
  int32_t SignedPixels(const LayoutSettings& settings) const;
  bool operator==(const Length& other) const { return value == other.value && unit == other.unit; }
};

// Suffix -> unit, compared byte by byte; owns its units.
class LengthUnitTable {
public:
  // "px", "em" and "vw"; a suffix already present keeps its unit.
  void FillDefaults();
  bool Find(const std::string& suffix, const LengthUnit** unit) const;

private:
  std::map<std::string, const LengthUnit*> m_units;
  std::vector<std::unique_ptr<LengthUnit>> m_owned;
};

// Digits, an optional "." and digits, then a run of lower-case ASCII letters
// as the suffix. No sign, exponent or blank is read; *rest is the first
// character not taken. Never fails.
ParsedLength ParseLength(const char* text, const char** rest);

// The parsed length with its unit from the text services' table; false for a
// suffix the table does not hold.
bool ResolveLength(const ParsedLength& parsed, Length* length);

} // namespace Zarn::Text
