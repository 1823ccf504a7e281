#include "Platform/System/Log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace Platform::System {
namespace {
std::atomic<LogSink> g_sink{nullptr};
}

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
  if (LogSink sink = g_sink.load()) {
    sink(line.c_str());
    return;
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

void SetLogSink(LogSink sink) { g_sink.store(sink); }

} // namespace Platform::System
