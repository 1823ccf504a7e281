#pragma once
#include "ZarN/TextView/Attribute.h"

namespace Zarn::Text {

// Turns a message into an error attribute that shows the problem in place.
// Everything that finds a problem inside a text makes its error attribute
// here; the framework installs its creator at start-up.
class ErrorFactory {
public:
  using Creator = AttributeRef (*)(const char* message);

  void Install(Creator creator) { m_creator = creator; }
  bool IsInstalled() const { return m_creator != nullptr; }
  // Fatal while no creator is installed.
  AttributeRef MakeError(const char* message) const;
  // MakeError with a message formatted into kMessageSize bytes (longer ones
  // are cut).
  AttributeRef MakeErrorf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  static constexpr int kMessageSize = 256;

private:
  Creator m_creator = nullptr;
};

} // namespace Zarn::Text
