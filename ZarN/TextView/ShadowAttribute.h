#pragma once
#include <cstdint>
#include <vector>

#include "ZarN/TextView/Attribute.h"
#include "ZarN/TextView/Length.h"

namespace Zarn::Text {

class ErrorFactory;

struct ShadowLayer {
  Length x, y;
  std::vector<Length> radii; // at least one
  uint32_t color = 0;
};

// "shadow": comma-separated layers of "x y colour" or "x y radius colour".
// Neighbouring layers of one offset and colour merge their radii; the layers
// are kept last written first. Geometry goes to the layout settings, colours
// to the style settings, in the same order.
class ShadowAttribute : public Attribute, public LayoutSettingsAttribute, public StyleSettingsAttribute {
public:
  explicit ShadowAttribute(std::vector<ShadowLayer> layers);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  // A blur radius past what the glyph sheet can hold stops there, reported.
  void ApplyChecked(LayoutSettings& settings, void* context, LayoutErrorReporter& errors) const override;
  using LayoutSettingsAttribute::Apply; // its layout part goes through ApplyChecked
  void Apply(StyleSettings& style, void* context) const override;

  const std::vector<ShadowLayer>& GetLayers() const { return m_layers; }

private:
  std::vector<ShadowLayer> m_layers;
};

} // namespace Zarn::Text
