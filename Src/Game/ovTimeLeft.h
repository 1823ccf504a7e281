#pragma once
#include <cstdint>

#include "Framework/Core/ulString.h"
#include "Src/Game/ovTimeValue.h"

namespace Ovenfly {

// A countdown to an end time, split into hours, minutes and seconds for its
// text. "changed" tells whoever formats the text that it is out of date;
// only that reader clears it.
struct STimeLeft {
  // False once the end time has passed (everything then reads 0).
  bool Update(const STimeValue& end);

  bool changed = true;
  int32_t remaining = 0; // whole seconds, never below 0
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  Ulmara::CString text;
};

} // namespace Ovenfly
