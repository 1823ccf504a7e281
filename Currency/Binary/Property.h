#pragma once
#include <cstddef>
#include <string_view>

// The targets the reader delivers values into. A target that gives none for
// a value lets the reader read the value and drop it.
namespace binary {

class ArrayProperty;
class BufferProperty;
class NumberProperty;
class Reviver;
class StringProperty;

// One expected value; each kind of value asks for its own target.
class Property {
public:
  virtual ~Property() = default;
  virtual NumberProperty* Number() { return nullptr; }
  virtual StringProperty* Text() { return nullptr; }
  virtual BufferProperty* Bytes() { return nullptr; }
  virtual ArrayProperty* Array() { return nullptr; }
  virtual Reviver* Object(std::string_view /*typeName*/) { return nullptr; }
  virtual void Null() {}
};

class NumberProperty {
public:
  virtual ~NumberProperty() = default;
  virtual void Set(double value) = 0;
};

// A false from Begin or Data refuses the value, and with it the message: the
// target keeps no more than its field can hold.
class StringProperty {
public:
  virtual ~StringProperty() = default;
  virtual bool Begin(size_t length) = 0;
  virtual bool Data(const char* bytes, size_t length) = 0;
  virtual bool End() = 0;
};

class BufferProperty {
public:
  virtual ~BufferProperty() = default;
  virtual bool Begin(size_t length) = 0;
  virtual bool Data(const char* bytes, size_t length) = 0;
  virtual bool End() = 0;
};

class ArrayProperty {
public:
  virtual ~ArrayProperty() = default;
  // False refuses the array and the message.
  virtual bool Begin(size_t count) = 0;
  virtual Property* Element(size_t index) = 0;
  virtual void End() = 0;
};

// The fields of one object.
class Reviver {
public:
  virtual ~Reviver() = default;
  virtual Property* At(int position) = 0;
  virtual Property* Named(std::string_view name) = 0;
  virtual void End() = 0;
};

// The top level of a message.
class RootReviver {
public:
  virtual ~RootReviver() = default;
  virtual Reviver* ForType(std::string_view typeName) = 0;
  // The bytes an answer's signature covers, in order.
  virtual void AddDigestBytes(const char* /*bytes*/, size_t /*length*/) {}
};

// Texts and byte strings share one encoding; the reader reads both as bytes.
class BufferToString : public BufferProperty {
public:
  void Aim(StringProperty* target) { m_target = target; }
  bool Begin(size_t length) override { return m_target->Begin(length); }
  bool Data(const char* bytes, size_t length) override { return m_target->Data(bytes, length); }
  bool End() override { return m_target->End(); }

private:
  StringProperty* m_target = nullptr;
};

} // namespace binary
