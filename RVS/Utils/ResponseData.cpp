#include "RVS/Utils/ResponseData.h"

namespace RVS::Utils {

const nlohmann::json& ResponseData::GetCommandResult(int64_t index) const
{
  const uint64_t at = index < 0 ? currentCommandIndex : uint64_t(index);
  if (commandResults.is_array() && at < commandResults.size() && commandResults[at].is_object())
    return commandResults[at];
  return empty;
}

} // namespace RVS::Utils
