#include "Platform/Companion/RequestCSharp.h"

#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/System/ThreadPool.h"

#include <atomic>

namespace Platform::Companion {
namespace {

std::atomic<int> g_inFlight{0};

} // namespace

int RequestCSharp::InFlight() { return g_inFlight; }

void RequestCSharp::Run() const
{
  ++g_inFlight;
  System::RunAsync(
    [request = *this] {
      HttpTransfer transfer(request.m_address);
      transfer.SetPost(request.m_body, request.m_digest);
      TransferOutcome outcome = transfer.Perform();
      PostHandler([request, outcome = std::move(outcome), body = transfer.Body(), digest = transfer.ResponseDigest()] {
        --g_inFlight;
        if (outcome.succeeded) {
          if (request.m_onSuccess)
            request.m_onSuccess(body, digest);
        } else if (request.m_onFail) {
          request.m_onFail(outcome.message, outcome.status);
        }
      });
    },
    System::WorkItemPriority::Normal);
}

} // namespace Platform::Companion
