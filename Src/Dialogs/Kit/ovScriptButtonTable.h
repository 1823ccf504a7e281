#pragma once
#include <cstdint>
#include <initializer_list>

namespace Ovenfly {

// One control a dialog makes known to the tutorial scripts.
struct SScriptButton {
  const char* key;
  int32_t value;
};

// Replaces the script global of that name by a new table holding the pairs,
// so that publishing again never leaves a stale entry behind. Nothing
// happens while there is no script module.
void PublishScriptButtonTable(const char* tableName, std::initializer_list<SScriptButton> buttons);

} // namespace Ovenfly
