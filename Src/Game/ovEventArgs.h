#pragma once
#include <cstdint>

#include "Framework/Core/Application/ulEvents.h"

namespace Ovenfly {

// One integer.
class CIntArg : public Ulmara::CEventArgs {
public:
  static constexpr int kKind = 16;
  explicit CIntArg(int32_t value) : CEventArgs(kKind), m_iValue(value) {}
  int32_t m_iValue;
};

// A screen or a dialog to show.
class CDialogArg : public Ulmara::CEventArgs {
public:
  static constexpr int kKind = 12;
  CDialogArg() : CEventArgs(kKind) {}
  int m_iStateId = -1;
  int m_iDialogId = -1;
  bool m_bFlag = true;
  int m_iValue = 0;
};

} // namespace Ovenfly
