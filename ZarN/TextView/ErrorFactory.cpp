#include "ZarN/TextView/ErrorFactory.h"

#include "ZarN/ZFatal.h"

namespace Zarn::Text {

AttributeRef ErrorFactory::MakeError(const char* message) const
{
  ZARN_CHECK(m_creator, "No error attribute creator for \"%s\"", message);
  return m_creator(message);
}

} // namespace Zarn::Text
