/*
 * Counts a request's fields while they are written, from the constructor's Begin to Finish, which
 * must come after the last field.
 */
#include "Currency/RequestWriter.h"

namespace currency {

RequestWriter::RequestWriter(binary::BuilderDelegate& message, std::string_view name, std::string requestId)
    : m_requestId(std::move(requestId))
{
  Begin(message, kUnknownCount, name);
}

void RequestWriter::Finish()
{
  // The id is a field too, so it goes in before End closes the object.
  WriteRequestIdField(*this, m_requestId);
  End();
}

void WriteRequestIdField(binary::NestedBuilder& request, std::string_view requestId)
{
  request.Named("request-id");
  request.String(requestId, false);
}

} // namespace currency
