#pragma once
#include <cstdint>
#include <mutex>
#include <string>

namespace Platform::System {

// A log line that may come over and over (a server sending the same fault in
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
