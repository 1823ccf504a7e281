/*
 * Resamples one link by linear interpolation, working out each input position in whole numbers
 * from the running output count, so rounding errors do not add up over a long link.
 */
#include "ZarN/oggdec/ZRateConverter.h"

namespace Zarn {

void CRateConverter::Start(int64_t fromRate, int64_t toRate)
{
  *this = CRateConverter();
  m_from = uint64_t(fromRate > 0 ? fromRate : 1);
  m_to = uint64_t(toRate > 0 ? toRate : 1);
}

void CRateConverter::Feed(const float* samples, int count)
{
  m_input = samples;
  m_count = count > 0 ? count : 0;
}

int CRateConverter::Produce(float* out, int max)
{
  const uint64_t end = m_consumed + uint64_t(m_count);
  int n = 0;
  while (n < max) {
    // Output sample k lies at input position k * from / to, kept exact.
    const uint64_t position = m_produced * m_from;
    const uint64_t i = position / m_to;
    const uint64_t remainder = position % m_to;
    // A sample between two inputs needs the later one too, so it waits for the next block.
    if ((remainder == 0 ? i : i + 1) >= end)
      break;
    const float a = i < m_consumed ? m_last : m_input[i - m_consumed];
    out[n++] = remainder == 0 ? a : a + (m_input[i + 1 - m_consumed] - a) * (float(remainder) / float(m_to));
    ++m_produced;
  }
  // With n equal to max the block stays for the next call.
  if (n < max) {
    if (m_count > 0)
      m_last = m_input[m_count - 1];
    m_consumed = end;
    m_input = nullptr;
    m_count = 0;
  }
  return n;
}

} // namespace Zarn
