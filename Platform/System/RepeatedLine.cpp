/*
 * Writes a repeated log line once and sums up the repeats on destruction.
 */
#include "Platform/System/RepeatedLine.h"

#include "Platform/System/Log.h"

#include <utility>

namespace Platform::System {

RepeatedLine::RepeatedLine(const char* tag, std::string text) : m_tag(tag), m_text(std::move(text)) {}

RepeatedLine::~RepeatedLine()
{
  // Five calls of Note give the line once, then "(4 more times)" here.
  if (m_count > 1)
    LogTagged(m_tag, "%s (%llu more times)", m_text.c_str(), static_cast<unsigned long long>(m_count - 1));
}

void RepeatedLine::Note()
{
  std::lock_guard lock(m_lock);
  if (m_count++ == 0)
    LogTagged(m_tag, "%s", m_text.c_str());
}

} // namespace Platform::System
