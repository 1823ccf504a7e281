/*
 * Builds error attributes through m_creator, which must be set before the first error is made.
 */
#include "ZarN/TextView/ErrorFactory.h"

#include <cstdarg>
#include <cstdio>

#include "ZarN/ZFatal.h"

namespace Zarn::Text {

AttributeRef ErrorFactory::MakeError(const char* message) const
{
  ZARN_CHECK(m_creator, "No error attribute creator for \"%s\"", message);
  return m_creator(message);
}

AttributeRef ErrorFactory::MakeErrorf(const char* format, ...) const
{
  char message[kMessageSize];
  va_list args;
  va_start(args, format);
  // A message too long for the buffer is cut and still terminated.
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  return MakeError(message);
}

} // namespace Zarn::Text
