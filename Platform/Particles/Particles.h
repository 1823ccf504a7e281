#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/Particles/Emitter.h"
#include "Platform/Particles/RenderArrays.h"

// The particle library: particle files opened from memory, emitters loaded
// from them, updated by time and turned into render arrays. Files, emitters
// and render arrays are named by handles; 0 is never a valid handle and every
// call given an unknown handle does nothing and answers 0, false or null.
// The calls may come from any thread, but one emitter is driven by one
// thread at a time.
//
// The three iterators (Magic_GetNextEvent, Magic_GetVertices,
// Magic_GetNextRenderState) answer kIteratorMore for each item they deliver
// and kIteratorDone after the last.
namespace Platform::Particles {

constexpr int kIteratorMore = -1;
constexpr int kIteratorDone = 0;

// Find records walk one folder of a file.
enum FindMode : int32_t { kFindEmitters = 1, kFindFolders = 2 };
enum FoundType : int32_t { kFoundFolder = 0, kFoundEmitter = 1 };
struct FindData {
  int32_t mode;
  int32_t type; // FoundType of the last name delivered
  int32_t next;
  int32_t file;
  const void* folder;
};

struct StaticAtlas {
  const char* file; // image file name
  const char* path; // its folder; empty when the file gives none
};

struct Point {
  float x, y;
};

// Library-wide settings.
// 0: y points down on screen (the default), 1: up. Only decides which edge of
// a sprite shows the top of its frame.
void Magic_SetAxis(int axis);
// Our atlases are all prebuilt images, so there is no atlas building for this
// scale to act on: the call is accepted and does nothing.
void Magic_SetStartingScaleForAtlas(float scale);

// Files. Damaged data is refused (handle 0) with a log line.
int Magic_OpenFileInMemory(const void* data, size_t size);
void Magic_CloseFile(int file);
// "" is the root, ".." the parent (the root's is the root), anything else a
// folder below the current one ('/' separates steps). False, with the folder
// unchanged, when there is no such folder.
bool Magic_SetCurrentFolder(int file, const char* path);
// The first and next names in the current folder (emitters before folders),
// or null after the last; the name stays valid while the file is open.
const char* Magic_FindFirst(int file, FindData* find, int mode);
const char* Magic_FindNext(int file, FindData* find);
// An emitter of the current folder, stopped; 0 when there is none.
int Magic_LoadEmitter(int file, const char* name);
// Static atlases are numbered over all open files in the order they were
// opened: a file's first atlas follows the last atlas of the files opened
// before it that are still open. Render states use that numbering.
int Magic_GetStaticAtlasCount(int file);
bool Magic_GetStaticAtlas(int file, int index, StaticAtlas* atlas);

// Emitters. An emitter stays usable after its file is closed.
// An independent copy in the same state; 0 when the emitter is unknown.
int Magic_DuplicateEmitter(int emitter);
void Magic_UnloadEmitter(int emitter);
const char* Magic_GetEmitterName(int emitter);
// Without interpolation an update advances by whole update steps only.
void Magic_SetInterpolationMode(int emitter, bool on);
bool Magic_IsInterpolationMode(int emitter);
// Milliseconds of one update step.
double Magic_GetUpdateTime(int emitter);
// Advances by milliseconds; false once the emitter has ended: it was never
// started or was stopped, or it makes no more particles (interrupted, or
// past interval 2 without looping) and the last one has died.
bool Magic_Update(int emitter, double milliseconds);
// The events of the last update.
int Magic_GetNextEvent(int emitter, Event* event);
// Removes every particle and rewinds; the emitter does nothing until started.
void Magic_Stop(int emitter);
// Starts the emitter: its timeline is played from 0 to interval 1 at once,
// so the effect begins warmed up, and the interrupt is cleared.
void Magic_EmitterToInterval1(int emitter);
void Magic_SetInterrupt(int emitter, bool interrupt);
// Looping: at interval 2 the timeline goes back to interval 1 and emission
// goes on. Otherwise emission ends at interval 2.
void Magic_SetLoopMode(int emitter, bool loop);
bool Magic_GetLoopMode(int emitter);
// The timeline position and the intervals, in milliseconds.
double Magic_GetPosition(int emitter);
// Moves a running emitter's timeline to that position at once, as if it had
// played there from 0; a stopped emitter is left alone.
void Magic_SetPosition(int emitter, double milliseconds);
double Magic_GetInterval1(int emitter);
double Magic_GetInterval2(int emitter);
// Milliseconds from interval 1 to interval 2.
double Magic_GetDuration(int emitter);
// Position mode true: live particles move along with the emitter.
bool Magic_GetEmitterPositionMode(int emitter);
void Magic_SetEmitterPositionMode(int emitter, bool withParticles);
void Magic_SetEmitterPosition(int emitter, Point position);
Point Magic_GetEmitterPosition(int emitter);
// Degrees: 0 along +x, growing from +x towards +y. Direction mode true: live
// particles turn along with the emitter.
float Magic_GetEmitterDirection(int emitter);
void Magic_SetEmitterDirectionMode(int emitter, bool withParticles);
void Magic_SetEmitterDirection(int emitter, float degrees);
// Turns the live particles about the emitter by degrees.
void Magic_RotateEmitterParticles(int emitter, float degrees);
// Size and speed of the particles born from now on.
void Magic_SetScale(int emitter, float scale);
float Magic_GetScale(int emitter);

// Drawing. Each emitter has one set of render arrays, whose handle is the
// emitter's; preparing again replaces it.
// Whether the emitter is between its start and its end.
bool Magic_InInterval(int emitter);
// Every particle as a sprite quad: colour and one texture layer, 16-bit
// indices, batches split where render states change.
int Magic_PrepareRenderArrays(int emitter, RenderingInfo* info);
bool Magic_GetRenderArrayData(int arrays, int number, RenderArrayData* data);
bool Magic_SetRenderArrayData(int arrays, int number, void* buffer, int offset, int stride);
void Magic_FillRenderArrays(int arrays);
int Magic_GetVertices(int arrays, RenderBatch* batch);
// The render states of the batch Magic_GetVertices delivered last.
int Magic_GetNextRenderState(int arrays, RenderState* state);

} // namespace Platform::Particles
