#pragma once
#include "Currency/Binary/Property.h"

#include <string_view>

// The bases of the answer's revivers: each answers the one kind of value it
// takes, and null, which leaves its target as it was.
namespace currency {

class BaseStringProperty : public binary::Property, public binary::StringProperty {
public:
  binary::StringProperty* Text() override { return this; }
};

class BaseBufferProperty : public binary::Property, public binary::BufferProperty {
public:
  binary::BufferProperty* Bytes() override { return this; }
};

class BaseNumberProperty : public binary::Property, public binary::NumberProperty {
public:
  binary::NumberProperty* Number() override { return this; }
};

class BaseArrayProperty : public binary::Property, public binary::ArrayProperty {
public:
  binary::ArrayProperty* Array() override { return this; }
};

// An object of one type name.
class BaseTypeProperty : public binary::Property, public binary::Reviver {
public:
  explicit BaseTypeProperty(std::string_view typeName) : m_typeName(typeName) {}
  binary::Reviver* Object(std::string_view typeName) override { return typeName == m_typeName ? this : nullptr; }

private:
  std::string_view m_typeName;
};

} // namespace currency
