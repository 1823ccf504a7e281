/*
 * Keeps a registry that finds renderers by name, ignoring ASCII case. An entry sits in two chains
 * at once, a hash bucket for lookup and a doubly linked list in registration order for walking,
 * and both must be updated together. A CRenderer registers itself when constructed and removes its
 * entries when destroyed; the registry owns the entries, not the renderers. Nothing here locks, so
 * changes from several threads need outside ordering.
 */
#include "ZarN/ZRenderer.h"

#include "ZarN/ZTextConvert.h"

#include <cstring>
#include <strings.h>

namespace Zarn::Render {

namespace {

constexpr int kBuckets = 113;

// Plain zero-initialised storage: usable by any global constructor.
struct SRegistry {
  SRendererEntry* buckets[kBuckets];
  SRendererEntry* first;
  SRendererEntry* last;
  int32_t count;
};
constinit SRegistry g_registry{};

// The texture-name cache's hash: bytes taken as signed, reduced whenever the
// sum grows past 0x3ffffdf.
int Bucket(const std::string& key)
{
  uint32_t h = 0;
  for (char c : key) {
    // "AB" gives 65 * 32 + 66 = 2146, which is bucket 112. The limit leaves room for one more
    // step: 0x3ffffdf * 32 plus an ASCII character stays below 2^31.
    h = h * 32u + uint32_t(int32_t(int8_t(c)));
    if (h > 0x3ffffdfu)
      h %= kBuckets;
  }
  return int(h % kBuckets);
}

// A global renderer constructed before this object is destroyed after it; its destructor then
// finds the registry empty and removes nothing.
struct SRegistryLifetime {
  SRegistryLifetime() { InitRendererRegistry(); }
  ~SRegistryLifetime() { ClearRendererRegistry(); }
} g_registryLifetime;

} // namespace

constinit SRenderPass* g_pFirstRenderPass = nullptr;
constinit CRenderer::CInitBase* CRenderer::s_pFirstInit = nullptr;

void InitRendererRegistry()
{
  // Renderers may have registered from earlier global constructors; keep them.
  if (g_registry.count == 0)
    g_registry = SRegistry{};
}

// Frees the entries only, so entry pointers handed out earlier are invalid afterwards.
void ClearRendererRegistry()
{
  for (SRendererEntry*& head : g_registry.buckets) {
    for (SRendererEntry* entry = head; entry;) {
      SRendererEntry* next = entry->nextInBucket;
      delete entry;
      entry = next;
    }
    head = nullptr;
  }
  g_registry.first = g_registry.last = nullptr;
  g_registry.count = 0;
}

SRendererEntry* RegisterRenderer(const char* name, CRenderer* renderer)
{
  auto* entry = new SRendererEntry;
  entry->key = UpperAscii(name);
  entry->renderer = renderer;
  SRendererEntry*& head = g_registry.buckets[Bucket(entry->key)];
  if (head) {
    // Only the head's bucketLast is maintained, which spares a walk through the bucket. Because
    // new entries go to the end, FindRenderer returns the oldest of several with the same name.
    head->bucketLast->nextInBucket = entry;
    head->bucketLast = entry;
  } else {
    head = entry;
    entry->bucketLast = entry;
  }
  entry->previous = g_registry.last;
  if (g_registry.last)
    g_registry.last->next = entry;
  else
    g_registry.first = entry;
  g_registry.last = entry;
  ++g_registry.count;
  return entry;
}

void UnregisterRenderer(SRendererEntry* entry)
{
  SRendererEntry*& head = g_registry.buckets[Bucket(entry->key)];
  if (head == entry) {
    head = entry->nextInBucket;
    // With A, B, C in the bucket, removing A makes B the head, and B must take over the pointer to
    // C for the next append.
    if (head)
      head->bucketLast = entry->bucketLast;
  } else {
    SRendererEntry* before = head;
    while (before && before->nextInBucket != entry)
      before = before->nextInBucket;
    if (!before)
      return; // not registered
    before->nextInBucket = entry->nextInBucket;
    if (head->bucketLast == entry)
      head->bucketLast = before;
  }
  if (entry->previous)
    entry->previous->next = entry->next;
  else
    g_registry.first = entry->next;
  if (entry->next)
    entry->next->previous = entry->previous;
  else
    g_registry.last = entry->previous;
  --g_registry.count;
  delete entry;
}

SRendererEntry* FindRenderer(const char* name)
{
  if (!name)
    return nullptr;
  const std::string key = UpperAscii({name, strnlen(name, 255)});
  for (SRendererEntry* entry = g_registry.buckets[Bucket(key)]; entry; entry = entry->nextInBucket)
    if (entry->key == key)
      return entry;
  return nullptr;
}

SRendererEntry* GetFirstRendererEntry() { return g_registry.first; }
int GetRendererCount() { return g_registry.count; }

const M4& GetUnitScaleMatrix()
{
  static const M4 unit = [] {
    M4 m;
    ScaleM4(m, 1.0f, 1.0f, 1.0f);
    return m;
  }();
  return unit;
}

// Links in at the front, so the list runs from the newest object to the oldest.
CRenderer::CInitBase::CInitBase() : next(s_pFirstInit) { s_pFirstInit = this; }

CRenderer::CRenderer(const char* name) : m_name(name)
{
  RegisterRenderer(name, this);
  // The first matching pass wins; one linked in after this constructor has run is not picked up.
  for (SRenderPass* pass = g_pFirstRenderPass; pass; pass = pass->next)
    if (strcasecmp(pass->name, m_passName) == 0) {
      m_pass = pass;
      break;
    }
}

CRenderer::~CRenderer()
{
  // Every entry of this renderer goes, however often it was registered.
  for (bool found = true; found;) {
    // Unregistering frees the entry together with its next pointer, so the search starts again
    // from the front.
    found = false;
    for (SRendererEntry* entry = g_registry.first; entry; entry = entry->next)
      if (entry->renderer == this) {
        UnregisterRenderer(entry);
        found = true;
        break;
      }
  }
}

void CRenderer::DeclareField(const char tag[5], const char* name, int32_t layoutFormat, int32_t dataFormat)
{
  // Tags are always four bytes without a terminator: "UV" is stored as U, V and two spaces.
  char padded[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; i < 4 && tag[i]; ++i)
    padded[i] = tag[i];
  SVertexField field{};
  std::memcpy(&field.tag, padded, 4);
  field.name = name;
  field.layoutFormat = layoutFormat;
  field.flag = false;
  field.dataFormat = dataFormat;
  m_fields.push_back(field);
}

} // namespace Zarn::Render
