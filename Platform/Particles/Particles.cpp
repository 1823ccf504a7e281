/*
 * Offers the particle system as free functions on integer handles. Opening a file parses it and
 * gives a file handle; loading an emitter from the file's current folder gives an emitter handle,
 * which then serves updates, settings, events and render arrays. Handles are looked up in one
 * table under a lock, and the objects are used after it is released. An unknown handle yields a
 * neutral result such as 0, false or null.
 */
#include "Platform/Particles/Particles.h"
#include "Platform/System/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Particles {

namespace {

struct OpenFile {
  // Emitters share this data, so their definitions outlive the closing of the file.
  std::shared_ptr<const FileData> data;
  // These point into data and stay valid as long as it does. The vector always holds at least the
  // root.
  std::vector<const FolderDef*> folders; // the current folder last, the root first
};

struct EmitterSlot {
  Emitter emitter;
  RenderArrays arrays;
};

// The handle tables. Lookups hold the lock; the objects found are driven
// outside it.
struct Library {
  std::mutex lock;
  // Each object has its own allocation, so a pointer from a lookup survives changes to other
  // entries and dies only with its own.
  std::unordered_map<int, std::unique_ptr<OpenFile>> files;
  // Keys of files in the order they were opened; AtlasBase depends on both holding the same
  // handles.
  std::vector<int> openOrder;
  std::unordered_map<int, std::unique_ptr<EmitterSlot>> emitters;
  int lastHandle = 0;

  // The first handle is 1, which leaves 0 free to mean failure. Files and emitters draw from the
  // same counter, and callers hold the lock.
  int NewHandle() { return ++lastHandle; }
};

Library& Lib()
{
  static Library library;
  return library;
}

// Atomic because it is read and written without the library lock.
std::atomic<int> g_axis{0};

void Warn(const std::string& message)
{
  // The message goes in as an argument, because names from a file may contain percent signs.
  Platform::System::LogTagged("particles", "%s", message.c_str());
}

// The pointer is used after the lock is gone, so the caller must not close this file from another
// thread in the meantime. The same holds for FindSlot and unloading.
OpenFile* FindFile(int file)
{
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  auto it = lib.files.find(file);
  return it == lib.files.end() ? nullptr : it->second.get();
}

EmitterSlot* FindSlot(int emitter)
{
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  auto it = lib.emitters.find(emitter);
  return it == lib.emitters.end() ? nullptr : it->second.get();
}

Emitter* Find(int emitter)
{
  EmitterSlot* slot = FindSlot(emitter);
  return slot ? &slot->emitter : nullptr;
}

int AddEmitter(std::unique_ptr<EmitterSlot> slot)
{
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  const int handle = lib.NewHandle();
  lib.emitters.emplace(handle, std::move(slot));
  return handle;
}

// Gives the number of atlases in files opened earlier, which places a file's own indices in one
// common numbering. After files with 3 and 2 atlases the next one starts at 5. It is recomputed on
// each call because closing an earlier file lowers it.
int AtlasBase(int file)
{
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  int base = 0;
  for (int open : lib.openOrder) {
    if (open == file)
      return base;
    base += int(lib.files.at(open)->data->atlases.size());
  }
  return 0;
}

} // namespace

void Magic_SetAxis(int axis)
{
  g_axis = axis;
}

void Magic_SetStartingScaleForAtlas(float)
{
}

int Magic_OpenFileInMemory(const void* data, size_t size)
{
  auto file = std::make_unique<OpenFile>();
  auto contents = std::make_shared<FileData>();
  std::string error;
  // Parsing happens before the lock is taken, so a large file does not block other calls.
  if (!ParseParticleFile(data, size, *contents, error)) {
    Warn("cannot open a particle file: " + error);
    return 0;
  }
  file->data = contents;
  // The root's address stays fixed, since data shares this same object.
  file->folders = {&contents->root};
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  const int handle = lib.NewHandle();
  lib.files.emplace(handle, std::move(file));
  lib.openOrder.push_back(handle);
  return handle;
}

void Magic_CloseFile(int file)
{
  Library& lib = Lib();
  std::lock_guard guard(lib.lock);
  // The handle leaves both containers together; one left in openOrder would make the at call in
  // AtlasBase throw.
  if (lib.files.erase(file))
    std::erase(lib.openOrder, file);
}

bool Magic_SetCurrentFolder(int file, const char* path)
{
  OpenFile* open = FindFile(file);
  if (!open || !path)
    return false;
  // The walk works on a copy, so a path that fails halfway leaves the current folder as it was.
  std::vector<const FolderDef*> folders = open->folders;
  // A leading slash or an empty path starts from the root; other paths start from the current
  // folder.
  if (*path == '/' || *path == '\0')
    folders.resize(1);
  const std::string text = path;
  size_t start = 0;
  while (start <= text.size()) {
    // When no slash is left, find returns npos and the minimum picks the end of the text. Start
    // then moves past the end and the loop finishes.
    const size_t end = std::min(text.find('/', start), text.size());
    const std::string step = text.substr(start, end - start);
    start = end + 1;
    // Doubled and trailing slashes give empty steps, so "a//b/" walks just a and b.
    if (step.empty() || step == ".")
      continue;
    if (step == "..") {
      // Going up from the root stays at the root and is not an error.
      if (folders.size() > 1)
        folders.pop_back();
      continue;
    }
    const FolderDef* next = nullptr;
    for (const FolderDef& sub : folders.back()->folders)
      if (sub.name == step)
        next = &sub;
    if (!next)
      return false;
    folders.push_back(next);
  }
  open->folders = std::move(folders);
  return true;
}

const char* Magic_FindFirst(int file, FindData* find, int mode)
{
  OpenFile* open = FindFile(file);
  if (!open || !find)
    return nullptr;
  *find = {mode, kFoundFolder, 0, file, open->folders.back()};
  // The folder is remembered in find, so changing the current folder during a search does not
  // disturb it.
  return Magic_FindNext(file, find);
}

const char* Magic_FindNext(int file, FindData* find)
{
  // The file must still be open, because the stored folder pointer leads into its data.
  if (!find || !find->folder || find->file != file || !FindFile(file))
    return nullptr;
  const FolderDef& folder = *static_cast<const FolderDef*>(find->folder);
  // One index runs over both lists, emitters first: with 2 emitters and 3 folders, 0 and 1 are
  // emitters and 2 to 4 are folders.
  const int emitters = int(folder.emitters.size()), total = emitters + int(folder.folders.size());
  while (find->next >= 0 && find->next < total) {
    // The index moves on before the filter is applied, so entries of an unwanted kind are passed
    // once and the next call resumes after the match.
    const int i = find->next++;
    if (i < emitters && (find->mode & kFindEmitters)) {
      find->type = kFoundEmitter;
      return folder.emitters[i].name.c_str();
    }
    if (i >= emitters && (find->mode & kFindFolders)) {
      find->type = kFoundFolder;
      return folder.folders[i - emitters].name.c_str();
    }
  }
  return nullptr;
}

int Magic_LoadEmitter(int file, const char* name)
{
  OpenFile* open = FindFile(file);
  if (!open || !name)
    return 0;
  // Only the current folder is searched, not its subfolders, so Magic_SetCurrentFolder has to come
  // first for a nested emitter.
  for (const EmitterDef& def : open->folders.back()->emitters)
    if (def.name == name)
      return AddEmitter(std::make_unique<EmitterSlot>(EmitterSlot{Emitter(open->data, def, file), {}}));
  return 0;
}

int Magic_GetStaticAtlasCount(int file)
{
  OpenFile* open = FindFile(file);
  return open ? int(open->data->atlases.size()) : 0;
}

bool Magic_GetStaticAtlas(int file, int index, StaticAtlas* atlas)
{
  OpenFile* open = FindFile(file);
  if (!open || !atlas || index < 0 || size_t(index) >= open->data->atlases.size())
    return false;
  // The strings handed out belong to the file data and must not be used once that is released.
  const StaticAtlasDef& def = open->data->atlases[size_t(index)];
  *atlas = {def.file.c_str(), def.folder.c_str()};
  return true;
}

int Magic_DuplicateEmitter(int emitter)
{
  const Emitter* original = Find(emitter);
  // The copy takes over live particles, timeline and settings under a new handle, but starts with
  // fresh render arrays.
  return original ? AddEmitter(std::make_unique<EmitterSlot>(EmitterSlot{*original, {}})) : 0;
}

void Magic_UnloadEmitter(int emitter)
{
  std::unique_ptr<EmitterSlot> gone; // destroyed outside the lock
  Library& lib = Lib();
  // The guard is declared after gone, and locals are destroyed in reverse order, so the lock is
  // released before the emitter is destroyed.
  std::lock_guard guard(lib.lock);
  auto it = lib.emitters.find(emitter);
  if (it != lib.emitters.end()) {
    gone = std::move(it->second);
    lib.emitters.erase(it);
  }
}

const char* Magic_GetEmitterName(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->Def().name.c_str() : nullptr;
}

void Magic_SetInterpolationMode(int emitter, bool on)
{
  if (Emitter* e = Find(emitter))
    e->SetInterpolation(on);
}

bool Magic_IsInterpolationMode(int emitter)
{
  const Emitter* e = Find(emitter);
  return e && e->GetInterpolation();
}

double Magic_GetUpdateTime(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->Def().updateTime : 0.0;
}

bool Magic_Update(int emitter, double milliseconds)
{
  Emitter* e = Find(emitter);
  // False covers both an emitter that has ended and an unknown handle.
  return e && e->Update(milliseconds);
}

int Magic_GetNextEvent(int emitter, Event* event)
{
  Emitter* e = Find(emitter);
  return e && event && e->NextEvent(*event) ? kIteratorMore : kIteratorDone;
}

void Magic_Stop(int emitter)
{
  if (Emitter* e = Find(emitter))
    e->Stop();
}

void Magic_EmitterToInterval1(int emitter)
{
  if (Emitter* e = Find(emitter))
    e->ToInterval1();
}

void Magic_SetInterrupt(int emitter, bool interrupt)
{
  if (Emitter* e = Find(emitter))
    e->SetInterrupt(interrupt);
}

void Magic_SetLoopMode(int emitter, bool loop)
{
  if (Emitter* e = Find(emitter))
    e->SetLoopMode(loop ? LoopMode::Loop : LoopMode::Once);
}

bool Magic_GetLoopMode(int emitter)
{
  const Emitter* e = Find(emitter);
  return e && e->GetLoopMode() == LoopMode::Loop;
}

double Magic_GetPosition(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->GetPosition() : 0.0;
}

// This moves the emitter along its timeline; Magic_SetEmitterPosition moves it in space.
void Magic_SetPosition(int emitter, double milliseconds)
{
  if (Emitter* e = Find(emitter))
    e->SetTimePosition(milliseconds);
}

double Magic_GetInterval1(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->Def().interval1 : 0.0;
}

double Magic_GetInterval2(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->Def().interval2 : 0.0;
}

double Magic_GetDuration(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? double(e->Def().interval2) - e->Def().interval1 : 0.0;
}

bool Magic_GetEmitterPositionMode(int emitter)
{
  const Emitter* e = Find(emitter);
  return e && e->GetPositionMode();
}

void Magic_SetEmitterPositionMode(int emitter, bool withParticles)
{
  if (Emitter* e = Find(emitter))
    e->SetPositionMode(withParticles);
}

void Magic_SetEmitterPosition(int emitter, Point position)
{
  if (Emitter* e = Find(emitter))
    e->SetPosition(position.x, position.y);
}

Point Magic_GetEmitterPosition(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? Point{e->GetX(), e->GetY()} : Point{0.0f, 0.0f};
}

float Magic_GetEmitterDirection(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->GetDirection() : 0.0f;
}

void Magic_SetEmitterDirectionMode(int emitter, bool withParticles)
{
  if (Emitter* e = Find(emitter))
    e->SetDirectionMode(withParticles);
}

void Magic_SetEmitterDirection(int emitter, float degrees)
{
  if (Emitter* e = Find(emitter))
    e->SetDirection(degrees);
}

void Magic_RotateEmitterParticles(int emitter, float degrees)
{
  if (Emitter* e = Find(emitter))
    e->RotateParticles(degrees);
}

void Magic_SetScale(int emitter, float scale)
{
  if (Emitter* e = Find(emitter))
    e->SetScale(scale);
}

float Magic_GetScale(int emitter)
{
  const Emitter* e = Find(emitter);
  return e ? e->GetScale() : 0.0f;
}

bool Magic_InInterval(int emitter)
{
  const Emitter* e = Find(emitter);
  // The answer is whether the emitter runs, not where its timeline stands: a one-shot emitter past
  // interval 2 still counts while particles live.
  return e && e->IsRunning();
}

int Magic_PrepareRenderArrays(int emitter, RenderingInfo* info)
{
  EmitterSlot* slot = FindSlot(emitter);
  if (!slot || !info)
    return 0;
  // The atlas base and axis are read afresh here, so files opened or closed since the last call
  // are taken into account. Once the emitter's own file is closed, the base is 0.
  slot->arrays.Prepare(slot->emitter, AtlasBase(slot->emitter.FileHandle()), g_axis == 1, *info);
  // The arrays live in the emitter's slot, so its handle doubles as theirs, and unloading the
  // emitter ends both.
  return emitter;
}

bool Magic_GetRenderArrayData(int arrays, int number, RenderArrayData* data)
{
  EmitterSlot* slot = FindSlot(arrays);
  return slot && data && slot->arrays.GetData(number, *data);
}

bool Magic_SetRenderArrayData(int arrays, int number, void* buffer, int offset, int stride)
{
  EmitterSlot* slot = FindSlot(arrays);
  return slot && slot->arrays.SetData(number, buffer, offset, stride);
}

void Magic_FillRenderArrays(int arrays)
{
  if (EmitterSlot* slot = FindSlot(arrays))
    slot->arrays.Fill();
}

int Magic_GetVertices(int arrays, RenderBatch* batch)
{
  EmitterSlot* slot = FindSlot(arrays);
  // The null test comes before NextBatch, so a call without a target does not use up a batch.
  return slot && batch && slot->arrays.NextBatch(*batch) ? kIteratorMore : kIteratorDone;
}

int Magic_GetNextRenderState(int arrays, RenderState* state)
{
  EmitterSlot* slot = FindSlot(arrays);
  return slot && state && slot->arrays.NextState(*state) ? kIteratorMore : kIteratorDone;
}

} // namespace Platform::Particles
