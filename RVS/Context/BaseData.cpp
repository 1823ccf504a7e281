/*
 * Turns JSON objects of backend answers into typed values for record classes. Readers without a
 * fallback go through Member and those with one ask Has first; for numbers both then end in
 * ToInt32 or ToUint64. Failures leave as exceptions, which BuildRecord catches around a record's
 * constructor and passes to WarnRecordNotBuilt as the reason.
 */
#include "RVS/Context/BaseData.h"

#include "Platform/System/Log.h"

#include <cmath>
#include <stdexcept>

namespace RVS::Context {

BaseData::BaseData(const Object* context, const nlohmann::json& source, int32_t variant)
  : m_source(source), m_variant(variant)
{
  Init(context);
}

void WarnRecordNotBuilt(const char* kind, const char* reason)
{
  Platform::System::LogTagged("RVS", "%s record not built: %s", kind, reason);
}

namespace Fields {
namespace {

// The member; absent ones throw the library's out-of-range error.
const nlohmann::json& Member(const nlohmann::json& object, const char* key) { return object.at(key); }

bool Has(const nlohmann::json& object, const char* key) { return object.is_object() && object.contains(key); }

double CheckedFraction(const nlohmann::json& value, double low, double high, const char* key)
{
  const double number = std::trunc(value.get<double>());
  // Written as a negation so that NaN, which fails both comparisons, is refused as well.
  if (!(number >= low && number < high))
    throw std::out_of_range(std::string("number out of range for \"") + key + "\"");
  return number;
}

int32_t ToInt32(const nlohmann::json& value, const char* key)
{
  if (value.is_number_float())
    return int32_t(CheckedFraction(value, -2147483648.0, 2147483648.0, key));
  return value.get<int32_t>();
}

uint64_t ToUint64(const nlohmann::json& value, const char* key)
{
  if (value.is_number_float())
    return uint64_t(CheckedFraction(value, 0.0, 18446744073709551616.0, key));
  if (!value.is_number())
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
  return value.get<uint64_t>();
}

} // namespace

int32_t Int32(const nlohmann::json& object, const char* key) { return ToInt32(Member(object, key), key); }

int32_t Int32(const nlohmann::json& object, const char* key, int32_t fallback)
{
  // Has must come first, because the const operator[] needs an existing key. A key that holds null
  // counts as present, so it throws instead of giving the fallback.
  return Has(object, key) ? ToInt32(object[key], key) : fallback;
}

uint64_t Uint64(const nlohmann::json& object, const char* key) { return ToUint64(Member(object, key), key); }

uint64_t Uint64(const nlohmann::json& object, const char* key, uint64_t fallback)
{
  return Has(object, key) ? ToUint64(object[key], key) : fallback;
}

bool Bool(const nlohmann::json& object, const char* key, bool fallback)
{
  return Has(object, key) ? object[key].get<bool>() : fallback;
}

std::string String(const nlohmann::json& object, const char* key) { return Member(object, key).get<std::string>(); }

std::string String(const nlohmann::json& object, const char* key, const std::string& fallback)
{
  return Has(object, key) ? object[key].get<std::string>() : fallback;
}

nlohmann::json Value(const nlohmann::json& object, const char* key)
{
  return Has(object, key) ? object[key] : nlohmann::json();
}

} // namespace Fields
} // namespace RVS::Context
