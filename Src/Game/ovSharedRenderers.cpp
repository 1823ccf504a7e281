/*
 * Keeps named object renderers in one map that owns them; the pointers it hands out end when their
 * name is registered again or the table is cleared.
 */
#include "Src/Game/ovSharedRenderers.h"

#include <map>
#include <memory>

#include "Framework/Layout/ulObjectRenderer.h"

namespace Ovenfly {

namespace {

std::map<std::string, std::unique_ptr<Ulmara::Layout::IObjectRenderer>>& Table()
{
  // Built on first use, so registering needs no start-up order.
  static std::map<std::string, std::unique_ptr<Ulmara::Layout::IObjectRenderer>> s_table;
  return s_table;
}

} // namespace

void RegisterSharedRenderer(const std::string& name, Ulmara::Layout::IObjectRenderer* renderer)
{
  Table()[name].reset(renderer);
}

Ulmara::Layout::IObjectRenderer* FindSharedRenderer(const std::string& name)
{
  auto found = Table().find(name);
  return found != Table().end() ? found->second.get() : nullptr;
}

void ClearSharedRenderers() { Table().clear(); }

} // namespace Ovenfly
