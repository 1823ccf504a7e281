#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace Zarn::VideoMemory {

class CData;
class CTextureBase;

// Hands the created texture back; holds one reference of the request's group.
struct STextureRequestCallback {
  int32_t value = 0;
  void (*function)(int32_t value, CTextureBase* texture, void* user) = nullptr;
  void* user = nullptr;
  STextureRequestCallback* next = nullptr;
};

// A texture whose pixel data is prepared elsewhere and created on the engine
// thread at the end of a frame. The drain deletes the request, its callbacks
// and (without callbacks) its data.
struct STextureRequest {
  int32_t groupId = 0;
  std::atomic<int32_t> busy{1}; // the producer clears it once data is ready
  std::string name;
  STextureRequestCallback* callbacks = nullptr; // new'd
  CData* data = nullptr;                        // new'd
  STextureRequest* next = nullptr;
};

// Appends a new'd request to the queue (any thread).
void QueueTextureRequest(STextureRequest* request);
// Engine thread only, elsewhere nothing: creates the textures of the ready
// requests at the queue's head, in queue order, stopping at a busy one.
void ProcessTextureRequests();
// Requests still queued; for tests.
int CountTextureRequests();

// "ID$" and the file name, cut to 255 characters; the group does not count.
char* MakeTextureKey(char (&buffer)[256], int32_t groupId, const char* fileName);
// The texture of a file below the texture folder, shared by file name: a
// second load only adds a reference of the group.
CTextureBase* LoadTexture(int32_t groupId, const char* fileName);

} // namespace Zarn::VideoMemory
