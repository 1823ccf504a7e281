#pragma once
#include "Currency/Binary/NestedBuilder.h"
#include "Currency/Binary/ValueWriter.h"

namespace currency {

// A shared value of the open batch, by its index there.
class Reference : public binary::ValueWriter {
public:
  explicit Reference(int index) : m_index(index) {}
  void WriteTo(binary::ValueBuilder& slot) const override { slot.Reference(m_index); }
  int Index() const { return m_index; }

private:
  int m_index;
};

} // namespace currency
