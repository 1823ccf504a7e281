#pragma once
#include "Currency/Binary/Builder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace json {

// Writes compact JSON onto a sink.
class Builder {
public:
  // The wallet value writer's sinks serve JSON as well.
  using Delegate = binary::BuilderDelegate;

  // An object or array being written. The outermost one's brackets are its
  // user's to write; nested ones are opened by BeginChild and closed by End.
  class Scope {
  public:
    enum Kind : uint8_t { kObject, kArray };

    explicit Scope(Kind kind) : m_kind(kind) {}
    Scope(Builder& builder, Kind kind) : m_builder(&builder), m_kind(kind) {}
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // A comma unless first, the key and ":"; the member's value follows.
    void Key(std::string_view key);
    void AddNumber(std::string_view key, double value);
    bool BeginChild(std::string_view name, Scope& child);
    void End();
    bool IsFirst() const { return m_first; }

  private:
    void Detach();

    Builder* m_builder = nullptr;
    Scope* m_parent = nullptr;
    Scope* m_child = nullptr;
    bool m_first = true;
    Kind m_kind;
  };

  explicit Builder(Delegate& sink) : m_sink(&sink) {}

  // Escapes only the double quote, the backslash and the line feed.
  void WriteString(std::string_view text);
  void Write(std::string_view raw) { m_sink->Write(raw.data(), raw.size()); }

private:
  Delegate* m_sink;
};

using StringBuilder = binary::StringWritter;

} // namespace json
