#pragma once
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>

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

// A line that may come over and over (a server sending the same fault in
// every answer): the first is written, the rest are only counted, and the
// count is written once, when this goes.
class RepeatedLine {
public:
  RepeatedLine(const char* tag, std::string text);
  ~RepeatedLine();
  RepeatedLine(const RepeatedLine&) = delete;
  RepeatedLine& operator=(const RepeatedLine&) = delete;

  void Note();

private:
  const char* const m_tag;
  const std::string m_text;
  std::mutex m_lock;
  uint64_t m_count = 0;
};

} // namespace Platform::System
