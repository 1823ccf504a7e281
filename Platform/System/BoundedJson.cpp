#include "Platform/System/BoundedJson.h"

#include <vector>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace Platform::System {
namespace {

std::string TooDeep(size_t maxDepth)
{
  return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

std::string TooLong(size_t maxBytes)
{
  return "longer than " + std::to_string(maxBytes) + " bytes";
}

// Builds the tree from the parser's events, keeping only the chain of open
// containers; refusing a container past the bound ends the parse.
class BoundedTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
  BoundedTreeBuilder(nlohmann::json& root, size_t maxDepth) : m_root(root), m_maxDepth(maxDepth) {}

  const std::string& Why() const { return m_why; }

  bool null() override { return Put(nullptr) != nullptr; }
  bool boolean(bool value) override { return Put(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Put(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Put(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override { return Put(value) != nullptr; }
  bool string(string_t& value) override { return Put(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return Put(nlohmann::json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
  bool key(string_t& name) override
  {
    m_key = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
  {
    // The text itself is not quoted: it may hold a key or a receipt.
    m_why = "not JSON at offset " + std::to_string(position);
    return false;
  }

private:
  nlohmann::json* Put(nlohmann::json value)
  {
    if (m_open.empty()) {
      m_root = std::move(value);
      return &m_root;
    }
    nlohmann::json& parent = *m_open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    nlohmann::json& slot = parent[m_key];
    slot = std::move(value);
    return &slot;
  }

  bool Open(nlohmann::json container)
  {
    if (m_open.size() >= m_maxDepth) {
      m_why = TooDeep(m_maxDepth);
      return false;
    }
    m_open.push_back(Put(std::move(container)));
    return true;
  }

  bool Close()
  {
    m_open.pop_back();
    return true;
  }

  nlohmann::json& m_root;
  const size_t m_maxDepth;
  std::vector<nlohmann::json*> m_open;
  std::string m_key;
  std::string m_why;
};

// Passes rapidjson's events on to the document, refusing a container past
// the bound.
class DepthGuard {
public:
  DepthGuard(rapidjson::Document& document, size_t maxDepth) : m_document(document), m_maxDepth(maxDepth) {}

  bool TooDeep() const { return m_tooDeep; }

  bool Null() { return m_document.Null(); }
  bool Bool(bool value) { return m_document.Bool(value); }
  bool Int(int value) { return m_document.Int(value); }
  bool Uint(unsigned value) { return m_document.Uint(value); }
  bool Int64(int64_t value) { return m_document.Int64(value); }
  bool Uint64(uint64_t value) { return m_document.Uint64(value); }
  bool Double(double value) { return m_document.Double(value); }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
  {
    return m_document.RawNumber(text, length, copy);
  }
  bool String(const char* text, rapidjson::SizeType length, bool copy)
  {
    return m_document.String(text, length, copy);
  }
  bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
  bool StartObject() { return Open() && m_document.StartObject(); }
  bool EndObject(rapidjson::SizeType members)
  {
    --m_depth;
    return m_document.EndObject(members);
  }
  bool StartArray() { return Open() && m_document.StartArray(); }
  bool EndArray(rapidjson::SizeType elements)
  {
    --m_depth;
    return m_document.EndArray(elements);
  }

private:
  bool Open()
  {
    if (m_depth >= m_maxDepth) {
      m_tooDeep = true;
      return false;
    }
    ++m_depth;
    return true;
  }

  rapidjson::Document& m_document;
  const size_t m_maxDepth;
  size_t m_depth = 0;
  bool m_tooDeep = false;
};

} // namespace

bool ParseBoundedJson(std::string_view text, nlohmann::json& out, const JsonBounds& bounds, std::string* why)
{
  out = nullptr;
  std::string reason;
  if (text.size() > bounds.maxBytes) {
    reason = TooLong(bounds.maxBytes);
  } else {
    BoundedTreeBuilder builder(out, bounds.maxDepth);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
      reason = builder.Why().empty() ? std::string("not JSON") : builder.Why();
  }
  if (reason.empty())
    return true;
  out = nullptr;
  if (why)
    *why = std::move(reason);
  return false;
}

bool ParseBoundedDocument(std::string_view text, rapidjson::Document& out, const JsonBounds& bounds, std::string* why)
{
  out.SetNull();
  std::string reason;
  if (text.size() > bounds.maxBytes) {
    reason = TooLong(bounds.maxBytes);
  } else {
    rapidjson::Reader reader;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& document) {
      DepthGuard guard(document, bounds.maxDepth);
      rapidjson::MemoryStream bytes(text.data(), text.size());
      rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
      const bool parsed = reader.Parse<rapidjson::kParseIterativeFlag>(stream, guard);
      tooDeep = guard.TooDeep();
      return parsed;
    };
    out.Populate(generate);
    if (tooDeep)
      reason = TooDeep(bounds.maxDepth);
    else if (reader.HasParseError())
      reason = std::string(rapidjson::GetParseError_En(reader.GetParseErrorCode())) + " at offset " +
               std::to_string(reader.GetErrorOffset());
  }
  if (reason.empty())
    return true;
  out.SetNull();
  if (why)
    *why = std::move(reason);
  return false;
}

} // namespace Platform::System
