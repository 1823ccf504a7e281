#pragma once
#include "Currency/AnswerBounds.h"
#include "Currency/PropertyBases.h"

#include <cstdint>
#include <limits>
#include <string>

// Revivers of single values; each is aimed at a place in a record just before
// it is handed out and lets go of it when its value ends.
namespace currency {

// Refuses a value that would take its target past the limit (the reader
// keeps a value to its declared length).
template <typename Base>
class BytesReviver : public Base {
public:
  binary::Property* Aim(std::string* target, size_t limit)
  {
    m_target = target;
    m_limit = limit;
    return this;
  }
  bool Begin(size_t length) override { return length <= m_limit && m_target->size() <= m_limit - length; }
  bool Data(const char* bytes, size_t length) override
  {
    m_target->append(bytes, length);
    return true;
  }
  bool End() override
  {
    m_target = nullptr;
    return true;
  }

private:
  std::string* m_target = nullptr;
  size_t m_limit = 0;
};

using StringReviver = BytesReviver<BaseStringProperty>;
using BufferReviver = BytesReviver<BaseBufferProperty>;

// The "error" text, stored as its status code.
class ErrorReviver : public BaseStringProperty {
public:
  binary::Property* Aim(int32_t* target)
  {
    m_target = target;
    return this;
  }
  bool Begin(size_t length) override { return length <= bounds::kStatusName - m_text.size(); }
  bool Data(const char* bytes, size_t length) override;
  bool End() override;

private:
  int32_t* m_target = nullptr;
  std::string m_text;
};

class DoubleReviver : public BaseNumberProperty {
public:
  binary::Property* Aim(double* target)
  {
    m_target = target;
    return this;
  }
  void Set(double value) override { *m_target = value; }

private:
  double* m_target = nullptr;
};

// Truncates; a number beyond the target's range stops at its end.
template <typename Integer>
class IntegerReviver : public BaseNumberProperty {
public:
  binary::Property* Aim(Integer* target)
  {
    m_target = target;
    return this;
  }
  void Set(double value) override
  {
    using Limits = std::numeric_limits<Integer>;
    if (value <= static_cast<double>(Limits::min()))
      *m_target = Limits::min();
    else if (value >= static_cast<double>(Limits::max()))
      *m_target = Limits::max();
    else
      *m_target = static_cast<Integer>(value);
  }

private:
  Integer* m_target = nullptr;
};

} // namespace currency
