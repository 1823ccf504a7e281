#pragma once

namespace Zarn::Text {

// Where layout and the attributes it applies report problems inside a
// text. The answer tells the reporting code whether to go on.
class LayoutErrorReporter {
public:
  virtual ~LayoutErrorReporter() = default;
  virtual bool ReportError(const char* message) = 0;
};

} // namespace Zarn::Text
