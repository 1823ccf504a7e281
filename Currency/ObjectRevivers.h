#pragma once
#include "Currency/ValueRevivers.h"

#include <cstdint>
#include <map>
#include <string>

// Revivers of the typed objects inside an answer.
namespace currency {

// An object of one type revived into a place of a record.
template <typename Record>
class TypedReviver : public BaseTypeProperty {
public:
  using BaseTypeProperty::BaseTypeProperty;
  binary::Property* Aim(Record* target)
  {
    m_target = target;
    return this;
  }
  binary::Property* Named(std::string_view) override { return nullptr; }
  void End() override { m_target = nullptr; }

protected:
  Record* m_target = nullptr;
};

// "currencies": named amounts; a later amount of a name replaces the earlier.
class FieldsReviver : public TypedReviver<std::map<std::string, uint64_t>> {
public:
  FieldsReviver() : TypedReviver("currencies") {}
  binary::Property* At(int) override { return nullptr; }
  binary::Property* Named(std::string_view name) override;

private:
  IntegerReviver<uint64_t> m_amount;
};

// "token": a text part and a byte part, kept as the text part, "." and the
// bytes in base64.
class TokenReviver : public TypedReviver<std::string> {
public:
  TokenReviver() : TypedReviver("token") {}
  binary::Property* At(int position) override;
  void End() override;

private:
  std::string m_text;
  std::string m_bytes;
  StringReviver m_textReviver;
  BufferReviver m_bytesReviver;
};

struct SSaveRecord {
  std::string name;
  std::string data;
  int32_t number = 0;
};

// "save": name, data and a number the client does not keep.
class SaveReviver : public TypedReviver<SSaveRecord> {
public:
  SaveReviver() : TypedReviver("save") {}
  binary::Property* At(int position) override;

private:
  StringReviver m_name;
  BufferReviver m_data;
  IntegerReviver<int32_t> m_number;
};

struct SBundleRecord {
  std::string key;
  std::string value;
};

// "bundle": a key and a value.
class BundleReviver : public TypedReviver<SBundleRecord> {
public:
  BundleReviver() : TypedReviver("bundle") {}
  binary::Property* At(int position) override;

private:
  StringReviver m_text;
};

} // namespace currency
