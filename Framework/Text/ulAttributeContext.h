#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Ulmara {

// Which text-view font registry id has which style-font name ("<resource
// name>-Bold" ...). The font loader owns one; its resources add their style
// fonts when they register them and remove them when they unload. Text
// objects hand it to their texts as the context of every pass, which is how
// the style tags find the sibling fonts.
class AttributeContext {
public:
  virtual ~AttributeContext() = default;

  void Add(int32_t fontIndex, const std::string& name) { fonts[fontIndex] = name; }
  void Remove(int32_t fontIndex) { fonts.erase(fontIndex); }

  std::map<int32_t, std::string> fonts;
};

} // namespace Ulmara
