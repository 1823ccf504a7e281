/*
 * Sends log lines to the enabled outputs and keeps one indent level for all of them. Logger::Write
 * hands each output the text and then a line end, and the other line writers go through it.
 * StringOutput gathers the result in one string and trims its front after every addition, so
 * memory use stays bounded in a long session.
 */
#include "Src/Game/ovLogger.h"

#include <climits>

#include "Platform/System/Clock.h"
#include "Src/Game/ovFormat.h"

namespace Ovenfly::Logging {

Logger& Logger::Instance()
{
  // Function-local statics are made once, thread-safely.
  static Logger logger;
  return logger;
}

void Logger::RemoveOutputs()
{
  for (Output* output : m_outputs)
    delete output;
  m_outputs.clear();
}

void Logger::Write(const char* text)
{
  if (!text || !*text)
    return;
  const std::string line = text;
  for (Output* output : m_outputs)
    if (output->enabled) {
      output->Write(m_iIndent, line);
      output->NewLine();
    }
}

// Adds no line end, so the stamp stands in front of the next line written.
void Logger::WriteTimestamp()
{
  for (Output* output : m_outputs)
    if (output->enabled)
      output->WriteTimestamp();
}

void Logger::WriteMap(const std::map<std::string, std::string>& entries)
{
  std::string line;
  for (const auto& [key, value] : entries) {
    FormatString(line, "%s : %s", key.c_str(), value.c_str());
    Write(line);
  }
}

void Logger::WriteCounters(const std::map<std::string, uint64_t>& counters)
{
  std::string line;
  for (const auto& [key, value] : counters) {
    FormatString(line, "%s : %llu", key.c_str(), static_cast<unsigned long long>(value));
    Write(line);
  }
}

void Logger::WriteNested(const std::string& text)
{
  Indent();
  Write(text);
  Unindent();
}

void Logger::Indent()
{
  // Stops at the limit, since overflowing a signed int is undefined.
  if (m_iIndent < INT_MAX)
    ++m_iIndent;
}

void Logger::Unindent()
{
  // An Unindent too many is ignored, so the level can't go negative.
  if (m_iIndent > 0)
    --m_iIndent;
}

void StringOutput::Write(int indent, const std::string& text)
{
  m_text.append(size_t(indent > 0 ? indent : 0), '\t');
  m_text += text;
  Trim();
}

void StringOutput::NewLine()
{
  m_text += '\n';
  Trim();
}

void StringOutput::WriteTimestamp()
{
  // The clock gives microseconds; the calendar function gets whole seconds.
  const std::tm local = Platform::System::ToLocalCalendar(Platform::System::WallClockMicroseconds() / 1000000);
  std::string stamp;
  FormatString(stamp, "[%02d:%02d:%02d]", local.tm_hour, local.tm_min, local.tm_sec);
  m_text += stamp;
  Trim();
}

// At 204800 characters, with the first line end from 25600 on at 25650, the first 25651 characters
// go and the text starts on a whole line. Without a line end there, 25601 are cut. Removing a
// large block at once keeps the costly shift of the string rare.
void StringOutput::Trim()
{
  if (m_text.size() < kThreshold)
    return;
  size_t end = m_text.find('\n', kTrimPosition);
  if (end == std::string::npos)
    end = kTrimPosition;
  m_text.erase(0, end + 1);
}

} // namespace Ovenfly::Logging
