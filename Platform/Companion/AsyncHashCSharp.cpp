/*
 * Hashes a file on the thread pool and posts the result to the handler queue for the callback.
 */
#include "Platform/Companion/AsyncHashCSharp.h"

#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Log.h"
#include "Platform/System/ThreadPool.h"

namespace Platform::Companion {

void AsyncHashCSharp::Run() const
{
  // The task captures a copy, so this object may go away before it runs.
  System::RunAsync(
    [hash = *this] {
      std::optional<std::string> digest = FileSha256Hex(hash.m_path);
      if (!digest)
        System::LogTagged("Companion", "cannot hash \"%s\"", hash.m_path.c_str());
      // A failed hash reaches the callback as an empty string.
      PostHandler([onFinish = hash.m_onFinish, digest = digest.value_or(std::string())] {
        if (onFinish)
          onFinish(digest);
      });
    },
    System::WorkItemPriority::Normal);
}

} // namespace Platform::Companion
