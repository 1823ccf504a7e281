/*
 * Writes nested objects and arrays whose headers need a count before their values. Begin writes
 * what is known of the header and Open picks where values go: the parent's writer, or an own
 * buffer that Close puts behind the final count. A parent links to one open child at a time, and
 * TakeValue keeps the count for each value or child written.
 */
#include "Currency/Binary/NestedBuilder.h"

#include "Currency/Binary/ValueWriter.h"

namespace binary {

NestedBuilder::~NestedBuilder()
{
  // Both links are cut, so neither a parent nor a child keeps a pointer to a destroyed builder.
  if (m_child)
    m_child->m_parent = nullptr;
  Detach();
}

void NestedBuilder::Open(BuilderDelegate& parentWriter, int count)
{
  m_parentWriter = &parentWriter;
  m_countUnknown = count == kUnknownCount;
  m_count = m_countUnknown ? 0 : count;
  m_content = m_countUnknown ? &m_own : m_parentWriter;
}

void NestedBuilder::Close(std::string_view unknownCountPrefix)
{
  // A builder already closed, or never opened, writes nothing.
  if (!m_content)
    return;
  if (m_countUnknown) {
    Builder parent(*m_parentWriter);
    parent.CountLine(unknownCountPrefix, static_cast<unsigned long>(m_count));
    parent.Raw(m_own.Text());
    m_own.Clear();
  }
  m_content = nullptr;
  Detach();
}

bool NestedBuilder::TakeValue()
{
  if (!m_content)
    return false;
  if (m_countUnknown)
    ++m_count;
  else if (m_count > 0)
    --m_count;
  return true;
}

bool NestedBuilder::Attach(NestedBuilder& child)
{
  // Refused when closed, while another child is open, when the child already has a parent, or when
  // a known count is used up.
  if (!m_content || m_child || child.m_parent || (!m_countUnknown && m_count <= 0))
    return false;
  TakeValue();
  child.m_parent = this;
  m_child = &child;
  return true;
}

void NestedBuilder::Detach()
{
  if (m_parent)
    m_parent->m_child = nullptr;
  m_parent = nullptr;
}

void NestedBuilder::Named(std::string_view name)
{
  if (m_content)
    Content().Line("&", name);
}

void NestedBuilder::String(std::string_view bytes, bool compress)
{
  if (TakeValue())
    Content().String(bytes, compress);
}

void NestedBuilder::Buffer(std::string_view bytes, bool compress)
{
  if (TakeValue())
    Content().Buffer(bytes, compress);
}

void NestedBuilder::Number(double value)
{
  if (TakeValue())
    Content().Number(value);
}

void NestedBuilder::Null()
{
  if (TakeValue())
    Content().Null();
}

void NestedBuilder::Reference(int index)
{
  if (TakeValue())
    Content().Reference(index);
}

void NestedBuilder::Value(const ValueWriter& value)
{
  if (TakeValue())
    WriteValue(*m_content, value);
}

bool NestedBuilder::BeginObject(ObjectBuilder& child, int count, std::string_view type)
{
  if (!Attach(child))
    return false;
  // The child writes to this builder's content, which is the buffer when its own count is still
  // unknown.
  child.Begin(*m_content, count, type);
  return true;
}

bool NestedBuilder::BeginArray(ArrayBuilder& child, int count)
{
  if (!Attach(child))
    return false;
  child.Begin(*m_content, count);
  return true;
}

void ObjectBuilder::Begin(BuilderDelegate& writer, int count, std::string_view type)
{
  Builder header(writer);
  header.Line("!", type);
  // An unknown count is left to Close, which writes it between the type line and the values.
  if (count != kUnknownCount)
    header.CountLine({}, static_cast<unsigned long>(count));
  Open(writer, count);
}

void ArrayBuilder::Begin(BuilderDelegate& writer, int count)
{
  if (count != kUnknownCount)
    Builder(writer).CountLine("[", static_cast<unsigned long>(count));
  Open(writer, count);
}

ValueBuilder::ValueBuilder(BuilderDelegate& writer)
{
  Open(writer, 1);
}

void ValueBuilder::Reference(int index)
{
  NestedBuilder::Reference(index);
  m_written = true;
}

void ValueBuilder::Null()
{
  NestedBuilder::Null();
  m_written = true;
}

bool ValueBuilder::BeginToken(ObjectBuilder& child)
{
  return BeginObject(child, 2, "token");
}

void ValueBuilder::EndToken(ObjectBuilder& child)
{
  child.End();
  m_written = true;
}

void WriteValue(BuilderDelegate& writer, const ValueWriter& value)
{
  ValueBuilder slot(writer);
  value.WriteTo(slot);
  // Without the null the slot would stay empty and the count in the surrounding header would be
  // one too high.
  if (!slot.Written())
    Builder(writer).Null();
}

} // namespace binary
