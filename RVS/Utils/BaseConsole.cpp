/*
 * Filters messages by level, formats them, strips the colour tags and gives them to the output
 * hook or the debug output. Log and, where there is a console, LogThrough end in LogV, which holds
 * the mutex from the threshold test to the write. The setters take the same mutex, so level and
 * hook cannot change in the middle of a message.
 */
#include "RVS/Utils/BaseConsole.h"

#include "RVS/Utils/Utils.h"

#include <cstdio>

namespace RVS::Utils {
namespace {

constexpr size_t kMessageBuffer = 0x4000;

// Console and error messages pass at any threshold. For the others, 0 or less blocks them, 1
// passes traces alone and 2 or more passes them all: a warning is held back at 1 and written at 2.
bool LevelWritten(int threshold, int level)
{
  if (level == kConsole || level == kError)
    return true;
  if (threshold <= 0)
    return false;
  return threshold == 1 ? level == kTrace : true;
}

std::vector<std::pair<std::string, std::string>> DefaultTags()
{
  return {{"<red>", ""}, {"<blue>", ""}, {"<yellow>", ""}, {"<green>", ""}, {"</>", ""}};
}

} // namespace

BaseConsole::BaseConsole()
{
  for (auto& [tag, replacement] : DefaultTags()) {
    m_tags.push_back({tag, replacement});
    m_tagsAlt.push_back({tag, replacement});
  }
}

bool BaseConsole::Log(int level, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const bool written = LogV(level, format, args);
  va_end(args);
  return written;
}

bool BaseConsole::LogV(int level, const char* format, va_list args)
{
  std::lock_guard hold(m_lock);
  if (!LevelWritten(m_level, level))
    return false;
  char buffer[kMessageBuffer];
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  const std::string text = StripTags(buffer);
  if (!m_output || !m_output(level, text.c_str()))
    Utils::WriteDebugOutput(text);
  return true;
}

void BaseConsole::SetLevel(int level)
{
  std::lock_guard hold(m_lock);
  m_level = level;
}

void BaseConsole::SetOutput(Output output)
{
  std::lock_guard hold(m_lock);
  // The swap leaves the old hook in the parameter, which is destroyed after the lock is released,
  // so its destructor does not run under the mutex.
  m_output.swap(output);
}

int BaseConsole::GetLevel() const
{
  std::lock_guard hold(m_lock);
  return m_level;
}

std::string BaseConsole::StripTags(const std::string& text) const { return Replace(m_tags, text); }

std::string BaseConsole::StripTagsAlt(const std::string& text) const { return Replace(m_tagsAlt, text); }

void BaseConsole::OnRequestSent(const RequestData&) {}

const char* BaseConsole::LevelName(int level)
{
  switch (level) {
  case kConsole:
    return "RVS::CONSOLE";
  case kTrace:
    return "RVS::TRACE";
  case kInfo:
    return "RVS::INFO";
  case kWarning:
    return "RVS::WARNING";
  case kError:
    return "RVS::ERROR";
  default:
    return "RVS";
  }
}

std::string BaseConsole::Replace(const std::vector<TagEntry>& table, std::string text)
{
  for (const TagEntry& entry : table) {
    // An empty tag is found at every position, so the loop below would not end.
    if (entry.tag.empty())
      continue;
    for (size_t at = text.find(entry.tag); at != std::string::npos; at = text.find(entry.tag, at)) {
      text.replace(at, entry.tag.size(), entry.replacement);
      // Stepping over the replacement keeps a replacement that contains its own tag from being
      // replaced again.
      at += entry.replacement.size();
    }
  }
  return text;
}

bool LogThrough(const Object& source, int level, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  bool written = true;
  // Without a console no threshold applies, and the result is true.
  if (BaseConsole* console = source.GetConsole()) {
    written = console->LogV(level, format, args);
  } else {
    char buffer[kMessageBuffer];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    Utils::WriteDebugOutput(buffer);
  }
  va_end(args);
  return written;
}

} // namespace RVS::Utils
