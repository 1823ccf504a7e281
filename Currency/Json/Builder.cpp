/*
 * Writes JSON text straight to a sink as it is produced. Scopes place the commas and brackets of
 * nested objects and arrays. Parent and child scopes point at each other until one of them ends or
 * is destroyed.
 */
#include "Currency/Json/Builder.h"

#include "Currency/NumberText.h"

namespace json {

void Builder::WriteString(std::string_view text)
{
  Write("\"");
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Unescaped runs go out in one piece: a"b is written as a, then \", then b.
    if (c != '"' && c != '\\' && c != '\n')
      continue;
    Write(text.substr(plain, i - plain));
    Write(c == '\n' ? "\\n" : c == '"' ? "\\\"" : "\\\\");
    plain = i + 1;
  }
  Write(text.substr(plain));
  Write("\"");
}

Builder::Scope::~Scope()
{
  // A child that outlives its parent must not reach back into it when it detaches.
  if (m_child)
    m_child->m_parent = nullptr;
  Detach();
}

void Builder::Scope::Detach()
{
  if (m_parent)
    m_parent->m_child = nullptr;
  m_parent = nullptr;
}

void Builder::Scope::Key(std::string_view key)
{
  if (!m_builder)
    return;
  if (!m_first)
    m_builder->Write(",");
  m_builder->WriteString(key);
  m_builder->Write(":");
  m_first = false;
}

void Builder::Scope::AddNumber(std::string_view key, double value)
{
  if (!m_builder)
    return;
  Key(key);
  char text[32];
  m_builder->Write(currency::NumberText(value, text));
}

bool Builder::Scope::BeginChild(std::string_view name, Scope& child)
{
  // Refused without output if this scope has ended or has an open child, or if child is already
  // attached.
  if (!m_builder || m_child || child.m_parent)
    return false;
  child.m_builder = m_builder;
  child.m_parent = this;
  child.m_first = true;
  m_child = &child;
  Key(name);
  m_builder->Write(child.m_kind == kObject ? "{" : "[");
  return true;
}

void Builder::Scope::End()
{
  if (!m_builder)
    return;
  m_builder->Write(m_kind == kObject ? "}" : "]");
  m_builder = nullptr;
  Detach();
}

} // namespace json
