#pragma once
#include "Currency/Binary/Builder.h"

#include <string_view>

namespace binary {

class ArrayBuilder;
class ObjectBuilder;
class ValueWriter;

// An object, array or one-value slot being written. With a known count the
// values go straight to the parent's writer; with an unknown one they are
// buffered and End writes the count in front of them.
class NestedBuilder {
public:
  static constexpr int kUnknownCount = -1;

  NestedBuilder(const NestedBuilder&) = delete;
  NestedBuilder& operator=(const NestedBuilder&) = delete;

  // "&", the name and LF; the value written next belongs to it.
  void Named(std::string_view name);
  void String(std::string_view bytes, bool compress);
  void Buffer(std::string_view bytes, bool compress);
  void Number(double value);
  void Null();
  void Reference(int index);
  void Value(const ValueWriter& value);
  bool BeginObject(ObjectBuilder& child, int count, std::string_view type);
  bool BeginArray(ArrayBuilder& child, int count);

  // Values still expected with a known count; values written with an
  // unknown one.
  int Count() const { return m_count; }

protected:
  NestedBuilder() = default;
  ~NestedBuilder();

  void Open(BuilderDelegate& parentWriter, int count);
  // Writes the buffered values (after the header line when there is one)
  // and detaches from the parent.
  void Close(std::string_view unknownCountPrefix);
  // The builder the next value is written with, counted; none when closed.
  bool TakeValue();
  Builder Content() { return Builder(*m_content); }

private:
  bool Attach(NestedBuilder& child);
  void Detach();

  StringWritter m_own;
  BuilderDelegate* m_parentWriter = nullptr;
  BuilderDelegate* m_content = nullptr;
  NestedBuilder* m_parent = nullptr;
  NestedBuilder* m_child = nullptr;
  int m_count = 0;
  bool m_countUnknown = false;
};

class ObjectBuilder : public NestedBuilder {
public:
  ObjectBuilder() = default;
  // On a writer of its own; a child is begun by its parent's BeginObject.
  void Begin(BuilderDelegate& writer, int count, std::string_view type);
  void End() { Close({}); }
};

class ArrayBuilder : public NestedBuilder {
public:
  ArrayBuilder() = default;
  void Begin(BuilderDelegate& writer, int count);
  void End() { Close("["); }
};

// Room for exactly one value on a writer.
class ValueBuilder : protected NestedBuilder {
public:
  explicit ValueBuilder(BuilderDelegate& writer);

  void Reference(int index);
  void Null();
  bool BeginToken(ObjectBuilder& child);
  void EndToken(ObjectBuilder& child);
  bool Written() const { return m_written; }

private:
  bool m_written = false;
};

} // namespace binary
