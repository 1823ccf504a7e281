#include "Platform/Companion/Points.h"

#include "Platform/Companion/Answers.h"
#include "Platform/System/Log.h"

#include <mutex>
#include <sstream>
#include <utility>

namespace Platform::Companion::Points {
namespace {

std::mutex g_pointsMutex;
std::optional<Award> g_award;

std::optional<Award> ParseAward(const std::string& text)
{
  Award award;
  std::istringstream fields(text);
  if (fields >> award.name >> award.amount >> award.currency)
    return award;
  if (!text.empty())
    System::LogTagged("Companion", "points answer \"%s\" is not \"<name> <amount> <currency>\"", text.c_str());
  return std::nullopt;
}

} // namespace

void Activate()
{
  auto award = ParseAward(ReadAnswer("points"));
  std::lock_guard lock(g_pointsMutex);
  g_award = std::move(award);
}

std::optional<Award> TakeAward()
{
  std::lock_guard lock(g_pointsMutex);
  return std::exchange(g_award, std::nullopt);
}

} // namespace Platform::Companion::Points
