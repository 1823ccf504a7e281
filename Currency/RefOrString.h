#pragma once
#include "Currency/Binary/ValueWriter.h"
#include "Currency/Reference.h"

#include <string>
#include <variant>

namespace currency {

// The token argument of a message: the player's token text, written as a
// "token" object, or inside a batch a reference to the shared one.
class RefOrString : public binary::ValueWriter {
public:
  explicit RefOrString(std::string token) : m_value(std::move(token)) {}
  explicit RefOrString(Reference reference) : m_value(reference) {}

  void WriteTo(binary::ValueBuilder& slot) const override;

private:
  std::variant<Reference, std::string> m_value;
};

} // namespace currency
