/*
 * Writes a command's fields as JSON text and ends in a new CommandRequest. The constructor opens
 * the object, the Add methods append to it and return the builder for chaining, and Build closes
 * it.
 */
#include "Src/Currency/ovCommandBuilder.h"

#include "Currency/NumberText.h"
#include "Src/Currency/ovCommandRequest.h"

namespace Ovenfly::Currency {

CommandBuilder::CommandBuilder() { Write("{"); }

// A double holds every 32-bit integer exactly, so nothing is lost.
CommandBuilder& CommandBuilder::AddInt(std::string_view key, int32_t value) { return AddDouble(key, double(value)); }

CommandBuilder& CommandBuilder::AddDouble(std::string_view key, double value)
{
  m_root.AddNumber(key, value);
  return *this;
}

CommandBuilder& CommandBuilder::AddString(std::string_view key, std::string_view value)
{
  m_root.Key(key);
  m_writer.WriteString(value);
  return *this;
}

CommandBuilder& CommandBuilder::AddIntList(std::string_view key, const std::vector<int32_t>& values)
{
  m_root.Key(key);
  Write("[");
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0)
      Write(",");
    char text[32];
    const std::string_view number = currency::NumberText(double(values[i]), text);
    Write(number.data(), number.size());
  }
  Write("]");
  return *this;
}

CommandRequest* CommandBuilder::Build(ICurrencyManager* manager)
{
  // Closes the object once, so a second Build makes another request from the same text without a
  // second brace.
  if (m_bOpen) {
    Write("}");
    m_bOpen = false;
  }
  // Without fields the request gets an empty string, not "{}", and Send then uses the call that
  // takes no fields.
  auto* request = new CommandRequest(manager, m_sCommandName, IsFirstField() ? std::string() : Text());
  request->m_bReported = m_bReported;
  request->m_pDelegate = m_pDelegate;
  request->m_iAttemptLimit = m_iAttemptLimit;
  request->m_bRestorable = m_bRestorable;
  return request;
}

} // namespace Ovenfly::Currency
