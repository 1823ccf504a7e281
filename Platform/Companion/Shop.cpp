#include "Platform/Companion/Shop.h"

#include "Platform/Companion/Answers.h"
#include "Platform/Companion/HandlerQueue.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Companion::Shop {
namespace {

std::mutex g_shopMutex;
std::optional<std::string> g_value;
// Shared with the posted delivery, so a shut-down listener is not called.
std::shared_ptr<Listener> g_listener;

void Deliver()
{
  std::shared_ptr<Listener> listener;
  {
    std::lock_guard lock(g_shopMutex);
    listener = g_listener;
  }
  if (!listener)
    return;
  if (const auto value = TakeValue())
    (*listener)(*value);
}

} // namespace

void Activate()
{
  std::string answer = ReadAnswer("shop");
  std::lock_guard lock(g_shopMutex);
  g_value = answer.empty() ? std::nullopt : std::optional<std::string>(std::move(answer));
}

void Create(Listener listener)
{
  {
    std::lock_guard lock(g_shopMutex);
    g_listener = listener ? std::make_shared<Listener>(std::move(listener)) : nullptr;
  }
  PostHandler(Deliver);
}

void Shutdown()
{
  std::shared_ptr<Listener> released;
  std::lock_guard lock(g_shopMutex);
  g_value.reset();
  released.swap(g_listener);
}

void Give(const std::string& json)
{
  {
    std::lock_guard lock(g_shopMutex);
    g_value = json;
  }
  PostHandler(Deliver);
}

std::optional<std::string> TakeValue()
{
  std::lock_guard lock(g_shopMutex);
  return std::exchange(g_value, std::nullopt);
}

} // namespace Platform::Companion::Shop
