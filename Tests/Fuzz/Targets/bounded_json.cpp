#include "Platform/System/BoundedJson.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

// Outside JSON through both bounded parsers, at their default bounds and at
// tighter ones the first byte picks. A tree a parser hands back is never
// nested deeper than its bound; both trees are walked without recursion,
// as the readers' callers must.
namespace {

using Platform::System::JsonBounds;

size_t DepthOf(const nlohmann::json& root)
{
  size_t deepest = 0;
  std::vector<std::pair<const nlohmann::json*, size_t>> open{{&root, 0}};
  while (!open.empty()) {
    const auto [value, depth] = open.back();
    open.pop_back();
    if (!value->is_structured())
      continue;
    deepest = std::max(deepest, depth + 1);
    for (const nlohmann::json& child : *value)
      open.emplace_back(&child, depth + 1);
  }
  return deepest;
}

size_t DepthOf(const rapidjson::Value& root)
{
  size_t deepest = 0;
  std::vector<std::pair<const rapidjson::Value*, size_t>> open{{&root, 0}};
  while (!open.empty()) {
    const auto [value, depth] = open.back();
    open.pop_back();
    if (value->IsArray()) {
      deepest = std::max(deepest, depth + 1);
      for (const rapidjson::Value& child : value->GetArray())
        open.emplace_back(&child, depth + 1);
    } else if (value->IsObject()) {
      deepest = std::max(deepest, depth + 1);
      for (const auto& member : value->GetObject())
        open.emplace_back(&member.value, depth + 1);
    }
  }
  return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t pick = size ? data[0] : 0;
  const JsonBounds tight{.maxBytes = size - (pick & 1 ? 0 : size / 2), .maxDepth = pick % 9};
  for (const JsonBounds& bounds : {JsonBounds{}, tight}) {
    nlohmann::json tree;
    if (Platform::System::ParseBoundedJson(text, tree, bounds) &&
        (text.size() > bounds.maxBytes || DepthOf(tree) > bounds.maxDepth))
      std::abort();
    rapidjson::Document document;
    if (Platform::System::ParseBoundedDocument(text, document, bounds) &&
        (text.size() > bounds.maxBytes || DepthOf(document) > bounds.maxDepth))
      std::abort();
  }
  return 0;
}
