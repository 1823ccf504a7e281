#pragma once
#include <cstdarg>

// The program's log: warnings and notes that never stop the program. One
// line per call, written whole so lines from several threads do not mix.
namespace Platform::System {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// With a tag, the line reads "tag: text".
void LogTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogTaggedV(const char* tag, const char* format, va_list args);

// Where lines go; null restores stderr. Tests capture the log with it.
using LogSink = void (*)(const char* line);
void SetLogSink(LogSink sink);

} // namespace Platform::System
