#include "Platform/System/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Platform::System {
namespace {
// Threads log at once; a sink is called by one at a time, and not at all once
// it has been replaced.
std::recursive_mutex g_sinkMutex;
LogSink g_sink = nullptr;
} // namespace

void LogTaggedV(const char* tag, const char* format, va_list args)
{
  char text[2048];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line;
  if (tag && *tag) {
    line = tag;
    line += ": ";
  }
  line += text;
  while (!line.empty() && line.back() == '\n')
    line.pop_back();
  {
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
      g_sink(line.c_str());
      return;
    }
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

void LogTagged(const char* tag, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  LogTaggedV(tag, format, args);
  va_end(args);
}

void Log(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  LogTaggedV(nullptr, format, args);
  va_end(args);
}

void SetLogSink(LogSink sink)
{
  std::lock_guard lock(g_sinkMutex);
  g_sink = sink;
}

} // namespace Platform::System
