/*
 * Turns queued requests into textures at the end of a frame and loads texture files by name.
 * Producers append to a linked queue under one lock, and the engine thread unlinks ready requests
 * from its head, so textures come out in queue order. Creation and callbacks run after the lock is
 * released, which lets a callback queue another request.
 */
#include "ZarN/VideoMemory/ZVM_TextureRequests.h"

#include "Platform/System/CriticalSection.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"

#include <cstdio>
#include <thread>

namespace Zarn::VideoMemory {

namespace {

Platform::System::CriticalSection g_requestLock;
STextureRequest* g_firstRequest = nullptr;

// The first request when it is ready, unlinked; null otherwise.
STextureRequest* TakeReadyRequest()
{
  Platform::System::CriticalSectionLock lock(g_requestLock);
  STextureRequest* request = g_firstRequest;
  // Looks at the head alone: a busy head holds back ready requests behind it, which keeps the
  // order.
  if (!request || request->busy.load() != 0)
    return nullptr;
  g_firstRequest = request->next;
  request->next = nullptr;
  return request;
}

} // namespace

void QueueTextureRequest(STextureRequest* request)
{
  Platform::System::CriticalSectionLock lock(g_requestLock);
  request->next = nullptr;
  STextureRequest** link = &g_firstRequest;
  while (*link)
    link = &(*link)->next;
  *link = request;
}

int CountTextureRequests()
{
  Platform::System::CriticalSectionLock lock(g_requestLock);
  int count = 0;
  for (STextureRequest* request = g_firstRequest; request; request = request->next)
    ++count;
  return count;
}

void ProcessTextureRequests()
{
  // Other threads (the loading screen's) end frames too; textures are made
  // on the engine thread only.
  if (std::this_thread::get_id() != g_Engine.engineThread)
    return;
  while (STextureRequest* request = TakeReadyRequest()) {
    if (request->callbacks) {
      CTexture* texture = CreateTexture(request->groupId, request->name.c_str(), request->data);
      request->data = nullptr;
      // CreateTexture has added the first callback's reference, so three callbacks leave three
      // owners. They are added before a callback runs, because one that releases its reference
      // could otherwise destroy the texture the next one gets.
      for (STextureRequestCallback* callback = request->callbacks->next; callback; callback = callback->next)
        texture->owners.push_back(request->groupId);
      for (STextureRequestCallback* callback = request->callbacks; callback;) {
        STextureRequestCallback* next = callback->next;
        if (callback->function)
          callback->function(callback->value, texture, callback->user);
        delete callback;
        callback = next;
      }
    } else {
      delete request->data;
    }
    delete request;
  }
}

char* MakeTextureKey(char (&buffer)[256], int32_t, const char* fileName)
{
  std::snprintf(buffer, sizeof buffer, "ID$%s", fileName);
  return buffer;
}

CTextureBase* LoadTexture(int32_t groupId, const char* fileName)
{
  char key[256];
  MakeTextureKey(key, groupId, fileName);
  // The folder is not part of the key, so a name already loaded is found again whatever folder is
  // set now.
  if (CTexture* texture = FindTexture(key)) {
    texture->owners.push_back(groupId);
    return texture;
  }
  char path[260];
  std::snprintf(path, sizeof path, "%s%s", GetTextureFolder(), fileName);
  return CreateTexture(groupId, key, LoadData(path, true, false));
}

} // namespace Zarn::VideoMemory
