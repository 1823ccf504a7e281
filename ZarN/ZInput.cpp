#include "ZarN/ZInput.h"

namespace Zarn {

void UpdatePointers() {}
void UpdateKeyboard() {}

} // namespace Zarn
