/*
 * Turns a printf-style message and the source position held in two globals into one report, then
 * ends the process. FatalError first tells the error callback, then shows the message, then runs
 * the end handler, with EndProcess as the default. Callback and handler are atomics, so they can
 * be replaced while another thread reads them.
 */
#include "ZarN/ZFatal.h"

#include "ZarN/ZOsServices.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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
  // _Exit runs no static destructors or atexit handlers, hence the explicit flushes before it.
  std::_Exit(kFatalExitStatus);
}
} // namespace

void SetErrorCallback(ErrorCallback callback) { g_errorCallback.store(callback); }
ErrorCallback GetErrorCallback() { return g_errorCallback.load(); }
void SetFatalEndHandler(FatalEndHandler handler) { g_endHandler.store(handler); }

void FatalError(const char* format, ...)
{
  // Reports name a source file by its base name, "ovApparatus(245)", however
  // the build spelt its path.
  const std::string_view path = g_szFatalFile ? g_szFatalFile : "";
  const size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Drops the last extension only: "src/ovApparatus.cpp" gives "ovApparatus". A name whose only
  // dot comes first keeps it.
  if (const size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0)
    base = base.substr(0, dot);
  char file[256];
  std::snprintf(file, sizeof file, "%.*s", int(std::min<size_t>(base.size(), sizeof file - 1)), base.data());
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
  // The buffer is no larger than the text alone, so the heading pushes the end of a very long
  // message out.
  std::snprintf(dialog, sizeof dialog, "Fatal error at\n%s(%d): %s%s", file, line, text, "");
#pragma GCC diagnostic pop
  ShowMessage(dialog, nullptr);

  if (FatalEndHandler handler = g_endHandler.load())
    handler(dialog);
  EndProcess(dialog);
}

} // namespace Zarn
