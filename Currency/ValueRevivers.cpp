#include "Currency/ValueRevivers.h"

#include "Currency/Status.h"

namespace currency {

bool ErrorReviver::Data(const char* bytes, size_t length)
{
  m_text.append(bytes, length);
  return true;
}

bool ErrorReviver::End()
{
  *m_target = StatusFromError(m_text);
  m_text.clear();
  m_target = nullptr;
  return true;
}

} // namespace currency
