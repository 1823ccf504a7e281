#pragma once
#include <cstdlib>

namespace Ovenfly {

// A text buffer handed between the promo-code entry and its owner; frees the
// buffer only when it owns it.
class CTextConverter {
public:
  CTextConverter() = default;
  virtual ~CTextConverter()
  {
    if (ownsBuffer)
      std::free(buffer);
  }
  CTextConverter(const CTextConverter&) = delete;
  CTextConverter& operator=(const CTextConverter&) = delete;

  char* buffer = nullptr;
  int length = 0;
  int capacity = 64;
  bool ownsBuffer = false;
};

} // namespace Ovenfly
