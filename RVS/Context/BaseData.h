#pragma once
#include "RVS/Object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace RVS::Context {

// A record built from one object of a backend answer, keeping that object.
// Constructors throw when a required key is absent or a key has a value of
// the wrong type; BuildRecord turns that into no record and a warning.
class BaseData : public Object {
public:
  // Takes the context's references (none without one) and copies the object.
  BaseData(const Object* context, const nlohmann::json& source, int32_t variant);

  const nlohmann::json& GetJson() const { return m_source; }
  int32_t GetVariant() const { return m_variant; }

private:
  nlohmann::json m_source;
  int32_t m_variant;
};

// Field readers with the JSON library's conversions: an int32 takes any
// number (a fraction is cut towards zero) or a boolean, a uint64 any number,
// a bool only a boolean, a string only a string. A number out of the
// field's range is refused. Without a fallback the key is required.
namespace Fields {
int32_t Int32(const nlohmann::json& object, const char* key);
int32_t Int32(const nlohmann::json& object, const char* key, int32_t fallback);
uint64_t Uint64(const nlohmann::json& object, const char* key);
uint64_t Uint64(const nlohmann::json& object, const char* key, uint64_t fallback);
bool Bool(const nlohmann::json& object, const char* key, bool fallback);
std::string String(const nlohmann::json& object, const char* key);
std::string String(const nlohmann::json& object, const char* key, const std::string& fallback);
// Null when absent.
nlohmann::json Value(const nlohmann::json& object, const char* key);
} // namespace Fields

void WarnRecordNotBuilt(const char* kind, const char* reason);

// The record, or null with a warning when the object does not make one.
template <typename Record, typename... Args>
std::unique_ptr<Record> BuildRecord(const char* kind, Args&&... args)
{
  try {
    return std::make_unique<Record>(std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    WarnRecordNotBuilt(kind, error.what());
    return nullptr;
  }
}

} // namespace RVS::Context
