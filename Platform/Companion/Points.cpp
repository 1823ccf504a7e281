#include "Platform/Companion/Points.h"

#include "Platform/Companion/AdSystemCallbacks.h"
#include "Platform/Companion/Answers.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/PlatformText.h"
#include "Platform/System/Log.h"

#include <mutex>
#include <sstream>
#include <utility>

namespace Platform::Companion::Points {
namespace {

std::mutex g_pointsMutex;
std::optional<Award> g_award;
std::shared_ptr<adsystem::impl::IPoints> g_callback;

void Deliver()
{
  std::shared_ptr<adsystem::impl::IPoints> callback;
  {
    std::lock_guard lock(g_pointsMutex);
    callback = g_callback;
  }
  if (!callback)
    return;
  const auto award = TakeAward();
  if (award && !callback->PointsReceived(ToPlatformText(award->name).c_str(), award->amount, award->currency))
    System::LogTagged("Companion", "points \"%s\" were not taken up", award->name.c_str());
}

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

void Create(std::shared_ptr<adsystem::impl::IPoints> callback)
{
  {
    std::lock_guard lock(g_pointsMutex);
    g_callback.swap(callback);
  }
  PostHandler(Deliver);
}

void Give(const Award& award)
{
  {
    std::lock_guard lock(g_pointsMutex);
    g_award = award;
  }
  PostHandler(Deliver);
}

std::optional<Award> TakeAward()
{
  std::lock_guard lock(g_pointsMutex);
  return std::exchange(g_award, std::nullopt);
}

} // namespace Platform::Companion::Points
