#pragma once
#include "Currency/ArrayRevivers.h"
#include "Currency/Binary/Property.h"
#include "Currency/Response.h"
#include "Currency/ValueRevivers.h"

namespace currency {

// Revives each "response" object of an answer into one record and hands the
// record over at the object's end.
class ResponseReviver : public binary::Reviver, public binary::RootReviver {
public:
  class Delegate {
  public:
    virtual ~Delegate() = default;
    // The record is cleared once this returns; take what is needed.
    virtual void OnResponse(Response& record) = 0;
    virtual void AddDigestBytes(const char* bytes, size_t length) = 0;
  };

  explicit ResponseReviver(Delegate& delegate) : m_delegate(&delegate) {}

  binary::Reviver* ForType(std::string_view typeName) override;
  void AddDigestBytes(const char* bytes, size_t length) override { m_delegate->AddDigestBytes(bytes, length); }
  binary::Property* At(int position) override;
  binary::Property* Named(std::string_view name) override;
  void End() override;

  void Clear() { m_record.Clear(); }

private:
  Response m_record;
  Delegate* m_delegate;
  StringReviver m_string;
  BufferReviver m_buffer;
  ErrorReviver m_error;
  FieldsReviver m_fields;
  StringArrayReviver m_strings;
  TokenReviver m_token;
  SavesReviver m_saves;
  DoubleReviver m_double;
  BundlesReviver m_bundles;
  FlagsReviver m_flags;
};

} // namespace currency
