/*
 * Hands out class and feature ids and keeps the table that maps a feature and a class to a byte
 * offset. Constructors fill it through AddOnce and queries read it through Find, both under one
 * lock. Release drops the table and advances the generation, which makes older registration stamps
 * stale.
 */
#include "ZarN/TextView/Interface.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace Zarn {
namespace {

std::atomic<int32_t> g_nextClassId{0};
std::atomic<int32_t> g_nextFeatureId{0};

// Indexed by feature id: class id -> offset. Made on first use.
std::vector<std::map<int32_t, int32_t>>* g_registry = nullptr;
// Starts at 1 because a class's stamp starts at 0, meaning not yet registered.
uint32_t g_generation = 1;
std::mutex g_lock;

std::map<int32_t, int32_t>& MapOf(int32_t featureId)
{
  // The caller must hold g_lock. The returned reference lasts only until a later call resizes the
  // table or Release deletes it.
  if (!g_registry)
    g_registry = new std::vector<std::map<int32_t, int32_t>>();
  if (size_t(featureId) >= g_registry->size())
    g_registry->resize(size_t(featureId) + 1);
  return (*g_registry)[size_t(featureId)];
}

} // namespace

int32_t NextClassId() { return g_nextClassId++; }
int32_t NextFeatureId() { return g_nextFeatureId++; }

namespace FeatureRegistry {

void AddOnce(int32_t classId, uint32_t* registeredIn, std::initializer_list<Placement> placements)
{
  std::lock_guard<std::mutex> lock(g_lock);
  if (*registeredIn == g_generation)
    return;
  for (const Placement& p : placements)
    MapOf(p.featureId).emplace(classId, p.offset);
  *registeredIn = g_generation;
}

bool Find(int32_t featureId, int32_t classId, int32_t* offset)
{
  std::lock_guard<std::mutex> lock(g_lock);
  // A lookup of an unknown feature also goes through MapOf, so it may create or grow the table.
  const std::map<int32_t, int32_t>& classes = MapOf(featureId);
  const auto it = classes.find(classId);
  if (it == classes.end())
    return false;
  *offset = it->second;
  return true;
}

void Release()
{
  std::lock_guard<std::mutex> lock(g_lock);
  delete g_registry;
  g_registry = nullptr;
  ++g_generation;
}

uint32_t Generation()
{
  std::lock_guard<std::mutex> lock(g_lock);
  return g_generation;
}

} // namespace FeatureRegistry
} // namespace Zarn
