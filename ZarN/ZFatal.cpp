#include "ZarN/ZFatal.h"

#include "ZarN/ZOsServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Zarn {

const char* g_szFatalFile = nullptr;
int g_iFatalLine = 0;

namespace {
std::atomic<ErrorCallback> g_errorCallback{nullptr};
std::atomic<FatalEndHandler> g_endHandler{nullptr};

[[noreturn]] void EndProcess(const char* /*dialogText*/)
{
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(kFatalExitStatus);
}
} // namespace

void SetErrorCallback(ErrorCallback callback) { g_errorCallback.store(callback); }
ErrorCallback GetErrorCallback() { return g_errorCallback.load(); }
void SetFatalEndHandler(FatalEndHandler handler) { g_endHandler.store(handler); }

void FatalError(const char* format, ...)
{
  const char* file = g_szFatalFile ? g_szFatalFile : "";
  const int line = g_iFatalLine;

  char text[kFatalTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);

  if (ErrorCallback callback = g_errorCallback.load())
    callback(file, line, text);

  char dialog[kFatalTextSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation" // cutting long reports is intended
  std::snprintf(dialog, sizeof dialog, "Fatal error at\n%s(%d): %s%s", file, line, text, "");
#pragma GCC diagnostic pop
  ShowMessage(dialog, nullptr);

  if (FatalEndHandler handler = g_endHandler.load())
    handler(dialog);
  EndProcess(dialog);
}

} // namespace Zarn
