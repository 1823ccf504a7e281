#pragma once
#include <memory>
#include <optional>
#include <string>

namespace adsystem::impl {
class IPoints;
}

// Stand-in for the companion component's points: activation takes up the
// "points" answer ("<name> <amount> <currency>"), given once.
namespace Platform::Companion::Points {

struct Award {
  std::string name;
  int amount = 0;
  int currency = 0;
};

void Activate();
// Keeps the program's callback object until the next one; awards reach it
// on the game thread (RunHandlers). One it does not take up is logged.
void Create(std::shared_ptr<adsystem::impl::IPoints> callback);
// An award as the component's server would send it (tests).
void Give(const Award& award);
std::optional<Award> TakeAward();

} // namespace Platform::Companion::Points
