#include "RVS/Utils/RestorableRequestBuilder.h"

namespace RVS::Utils {
namespace {

// A saved state from storage may lack a key or carry another type: such a
// key sends its empty form rather than throwing out of the update.
nlohmann::json SavedOr(const nlohmann::json& saved, const char* key, nlohmann::json fallback)
{
  if (saved.is_object()) {
    const auto found = saved.find(key);
    if (found != saved.end() && found->type() == fallback.type())
      return *found;
  }
  return fallback;
}

} // namespace

RestorableRequestBuilder::RestorableRequestBuilder(const Object* context, nlohmann::json saved)
  : RequestBuilder(0.0f, context), m_saved(std::move(saved))
{
}

RequestData& RestorableRequestBuilder::Build()
{
  RequestData& request = RequestBuilder::Build();
  nlohmann::json& data = request.envelope["data"];
  request.envelope["cmd"] = SavedOr(m_saved, "cmd", "");
  data["pid"] = SavedOr(m_saved, "pid", "");
  if (m_saved.is_object() && m_saved.contains("sess"))
    data["sess"] = m_saved["sess"];
  request.commandData = SavedOr(m_saved, "ccd", nlohmann::json::array());
  if (m_saved.is_object() && m_saved.contains("blobs")) {
    const nlohmann::json& blobs = m_saved["blobs"];
    if (!blobs.is_null() && !((blobs.is_object() || blobs.is_array()) && blobs.empty()))
      data["blobs"] = blobs;
  }
  data["ccd"] = request.commandData;
  return request;
}

} // namespace RVS::Utils
