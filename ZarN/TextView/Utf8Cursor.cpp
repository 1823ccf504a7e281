/*
 * Decodes on demand; a zero length marks an undecoded position and also keeps Advance at the
 * terminator.
 */
#include "ZarN/TextView/Utf8Cursor.h"

#include "ZarN/TextView/Unicode.h"

namespace Zarn::Text {

uint32_t Utf8Cursor::Current()
{
  if (sequenceLength == 0)
    sequenceLength = Utf8Read(position, &codePoint);
  return codePoint;
}

void Utf8Cursor::Advance()
{
  Current();
  position += sequenceLength;
  sequenceLength = 0;
}

} // namespace Zarn::Text
