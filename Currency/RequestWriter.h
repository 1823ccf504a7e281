#pragma once
#include "Currency/Binary/NestedBuilder.h"

#include <string>
#include <string_view>

namespace currency {

// A request object whose fields are counted as they are written; Finish
// adds the "request-id" field and writes the count in front of the fields.
class RequestWriter : public binary::ObjectBuilder {
public:
  RequestWriter(binary::BuilderDelegate& message, std::string_view name, std::string requestId);
  void Finish();

private:
  std::string m_requestId;
};

// The field every request object ends with.
void WriteRequestIdField(binary::NestedBuilder& request, std::string_view requestId);

} // namespace currency
