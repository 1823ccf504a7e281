/*
 * Other threads change the tables of views and shared sizes by posting commands into a locked
 * ring, which the frame start drains. The drain resolves names, edits the tables and ends in a
 * fatal error when a needed name is missing. Entries are heap objects that carry their own table
 * position. Once the ring is empty, the oldest remaining view is fitted to the back buffer and
 * engine viewport. Lookups take no lock, so they belong on the draining thread.
 */
#include "ZarN/Multiview.h"

#include "Platform/System/CriticalSection.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zarn {

CViewCamera* g_pCurrentCamera = nullptr;

CViewCamera::CViewCamera(float aspect)
{
  // Half of a 45 degree vertical field of view: the tangent is about 0.414, and an aspect of 16 /
  // 9 makes tanHalfFovX about 0.736.
  const float tangent = std::tan(3.14159265358979f / 8.0f);
  tanHalfFovY = tangent;
  tanHalfFovX = tangent * aspect;
}

CViewCamera::~CViewCamera()
{
  if (g_pCurrentCamera == this)
    g_pCurrentCamera = nullptr;
}

namespace Multiview {

namespace {

// The indexes name the slot last written and the slot last read, so equal indexes mean an empty
// ring and one slot stays unused.
struct SRing {
  Platform::System::CriticalSection lock;
  SCommand slots[kRingSlots];
  int writeIndex = 0;
  int readIndex = 0;
};
SRing g_ring;

// Touched by the drain only, on the thread that begins frames.
std::vector<SView*> g_views;
std::vector<SSharedSize*> g_sizes;

float Fraction(uint32_t value, uint32_t whole) { return std::clamp(float(value) / float(whole), 0.0f, 1.0f); }

// Returns false when the ring was empty.
bool ApplyNextCommand()
{
  // Held until the command is applied, so no poster can overwrite the slot that command refers to.
  Platform::System::CriticalSectionLock lock(g_ring.lock);
  if (g_ring.writeIndex == g_ring.readIndex)
    return false;
  g_ring.readIndex = (g_ring.readIndex + 1) % kRingSlots;
  const SCommand& command = g_ring.slots[g_ring.readIndex];
  SSharedSize* size = nullptr;
  if (command.kind == cmd_RemoveSharedSize || command.kind == cmd_SetSharedSize || command.kind == cmd_AddView) {
    size = FindSharedSize(command.sizeName);
    if (!size)
      ZARN_FATAL("\n%s(%d): SharedSize named \"%s\" not found", command.file, command.line, command.sizeName);
  }
  switch (command.kind) {
  case cmd_AddSharedSize:
    AddSharedSize(command.sizeName, command.valueA, command.valueB);
    break;
  case cmd_RemoveSharedSize:
    RemoveSharedSize(size);
    break;
  case cmd_SetSharedSize:
    size->width = command.valueA;
    size->height = command.valueB;
    break;
  case cmd_AddView:
    AddView(command.viewName, size);
    break;
  case cmd_RemoveView: {
    SView* view = FindView(command.viewName);
    if (!view)
      ZARN_FATAL("\n%s(%d): View named \"%s\" not found", command.file, command.line, command.viewName);
    RemoveView(view);
    break;
  }
  default:
    break; // unknown kinds are consumed
  }
  return true;
}

// Removing index 1 of four entries turns indexes 2 and 3 into 1 and 2. An entry that is not in the
// table, null included, is left alone.
template <class T>
void RemoveEntry(std::vector<T*>& table, T* entry)
{
  auto it = std::find(table.begin(), table.end(), entry);
  if (it == table.end())
    return;
  for (auto later = it + 1; later != table.end(); ++later)
    --(*later)->index;
  table.erase(it);
  delete entry;
}

// The first match wins, as adding does not reject duplicate names. A null name finds nothing,
// although AddView stores one as an empty name.
template <class T>
T* FindEntry(const std::vector<T*>& table, const char* name)
{
  if (!name)
    return nullptr;
  for (T* entry : table)
    if (entry->name == name)
      return entry;
  return nullptr;
}

} // namespace

bool PostCommand(const SCommand& command)
{
  Platform::System::CriticalSectionLock lock(g_ring.lock);
  // With readIndex 0 and writeIndex 15, next wraps to 0 and the post is refused; the caller has to
  // post again after a drain.
  const int next = (g_ring.writeIndex + 1) % kRingSlots;
  if (next == g_ring.readIndex)
    return false; // full: one more would look empty
  g_ring.slots[next] = command;
  g_ring.writeIndex = next;
  return true;
}

void ProcessCommands()
{
  // The lock is released between commands, so those posted during the drain are applied in this
  // call too.
  while (ApplyNextCommand()) {
  }
  if (g_views.empty())
    return;
  SView& view = *g_views.front();
  const uint32_t width = uint32_t(g_Device.backBufferWidth), height = uint32_t(g_Device.backBufferHeight);
  view.sharedSize->width = width;
  view.sharedSize->height = height;
  if (width == 0 || height == 0)
    return; // no back buffer yet: the rectangle stays
  // With a width of 1280, a viewport at x 320 that is 640 wide gives left 0.25 and right 0.75.
  view.left = Fraction(g_Engine.viewportX, width);
  view.right = Fraction(g_Engine.viewportWidth + g_Engine.viewportX, width);
  view.top = Fraction(g_Engine.viewportY, height);
  view.bottom = Fraction(g_Engine.viewportHeight + g_Engine.viewportY, height);
}

SSharedSize* AddSharedSize(const char* name, uint32_t width, uint32_t height)
{
  auto* size = new SSharedSize{name ? name : "", uint32_t(g_sizes.size()), width, height};
  g_sizes.push_back(size);
  return size;
}

// Views keep a plain pointer to their size, so the views over a size have to be removed before it.
void RemoveSharedSize(SSharedSize* size) { RemoveEntry(g_sizes, size); }

SSharedSize* FindSharedSize(const char* name) { return FindEntry(g_sizes, name); }

SView* AddView(const char* name, SSharedSize* size)
{
  // A viewport without height (no window yet) counts as square.
  const float aspect =
      g_Engine.viewportHeight ? float(g_Engine.viewportWidth) / float(g_Engine.viewportHeight) : 1.0f;
  // The aspect is taken once, here; ProcessCommands later moves the rectangle but leaves the
  // camera as it is.
  auto* view = new SView(name ? name : "", uint32_t(g_views.size()), size, aspect);
  g_views.push_back(view);
  return view;
}

void RemoveView(SView* view) { RemoveEntry(g_views, view); }

SView* FindView(const char* name) { return FindEntry(g_views, name); }

int GetViewCount() { return int(g_views.size()); }
SView* GetView(int index) { return index >= 0 && index < GetViewCount() ? g_views[size_t(index)] : nullptr; }
int GetSharedSizeCount() { return int(g_sizes.size()); }
SSharedSize* GetSharedSize(int index)
{
  return index >= 0 && index < GetSharedSizeCount() ? g_sizes[size_t(index)] : nullptr;
}

void ResetForTests()
{
  Platform::System::CriticalSectionLock lock(g_ring.lock);
  g_ring.writeIndex = g_ring.readIndex = 0;
  for (SView* view : g_views)
    delete view;
  g_views.clear();
  for (SSharedSize* size : g_sizes)
    delete size;
  g_sizes.clear();
}

} // namespace Multiview
} // namespace Zarn
