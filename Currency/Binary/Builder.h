/*
 * Defines the sink interface, a sink that gathers everything in one string, and the Builder that
 * formats values onto a sink. Builder keeps no text of its own: each call goes straight to the
 * sink, so the order of calls is the order of the output.
 */
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace binary {

// Where encoded values go.
class BuilderDelegate {
public:
  virtual ~BuilderDelegate() = default;
  virtual void Write(const char* bytes, size_t length) = 0;
  // Takes text up to its terminating zero; bytes that may hold a zero need the other overload.
  virtual void Write(const char* text) = 0;
  virtual void Fail() = 0;
};

class StringWritter : public BuilderDelegate {
public:
  void Write(const char* bytes, size_t length) override { m_text.append(bytes, length); }
  void Write(const char* text) override { m_text.append(text); }
  void Fail() override { m_failed = true; }

  const std::string& Text() const { return m_text; }
  bool Failed() const { return m_failed; }
  void Clear()
  {
    m_text.clear();
    m_failed = false;
  }

private:
  std::string m_text;
  bool m_failed = false;
};

// Writes single values and header lines onto a sink; it counts nothing.
class Builder {
public:
  explicit Builder(BuilderDelegate& sink) : m_sink(&sink) {}

  // Text and byte strings differ only in their mark.
  void String(std::string_view bytes, bool compress) { Data('$', bytes, compress); }
  void Buffer(std::string_view bytes, bool compress) { Data(':', bytes, compress); }
  void Number(double value);
  void Null() { Line("_", {}); }
  void Reference(int index) { CountLine("@", static_cast<unsigned long>(index)); }

  // prefix, text, LF.
  void Line(std::string_view prefix, std::string_view text);
  // prefix, the count in decimal, LF.
  void CountLine(std::string_view prefix, unsigned long count);
  void Raw(std::string_view bytes) { m_sink->Write(bytes.data(), bytes.size()); }

private:
  void Data(char mark, std::string_view bytes, bool compress);
  bool TryDeflate(std::string_view bytes);

  // Not owned: the sink must outlive the builder.
  BuilderDelegate* m_sink;
};

} // namespace binary
