#include "Platform/Companion/CheckForUpdate.h"

#include "Platform/Companion/Answers.h"

#include <mutex>
#include <utility>

namespace Platform::Companion::CheckForUpdate {
namespace {

std::mutex g_updateMutex;
std::optional<bool> g_updateResult;

} // namespace

void Check()
{
  const bool available = ReadAnswer("update-available") == "yes";
  std::lock_guard lock(g_updateMutex);
  g_updateResult = available;
}

std::optional<bool> TakeResult()
{
  std::lock_guard lock(g_updateMutex);
  return std::exchange(g_updateResult, std::nullopt);
}

} // namespace Platform::Companion::CheckForUpdate
