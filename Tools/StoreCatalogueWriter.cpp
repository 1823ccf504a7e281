#include "Tools/StoreCatalogueWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace Tools {
namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void Field(JsonWriter& writer, const char* name, const std::string& value)
{
  writer.Key(name);
  writer.String(value.c_str(), rapidjson::SizeType(value.size()));
}

} // namespace

std::string WriteStoreCatalogue(const Platform::Store::Catalogue& catalogue)
{
  rapidjson::StringBuffer buffer;
  JsonWriter writer(buffer);
  writer.SetIndent(' ', 2);
  writer.StartObject();
  Field(writer, "market", catalogue.market);
  Field(writer, "currency", catalogue.currency);
  writer.Key("products");
  writer.StartArray();
  for (const Platform::Store::CatalogueProduct& product : catalogue.products) {
    writer.StartObject();
    Field(writer, "id", product.id);
    if (!product.name.empty())
      Field(writer, "name", product.name);
    Field(writer, "price", product.price);
    Field(writer, "outcome", Platform::Store::OutcomeName(product.outcome));
    if (!product.message.empty())
      Field(writer, "message", product.message);
    writer.EndObject();
  }
  writer.EndArray();
  writer.EndObject();
  return std::string(buffer.GetString()) + "\n";
}

} // namespace Tools
