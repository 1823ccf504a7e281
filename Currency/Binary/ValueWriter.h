#pragma once

namespace binary {

class BuilderDelegate;
class ValueBuilder;

// A value that knows how to write itself into a one-value slot.
class ValueWriter {
public:
  virtual ~ValueWriter() = default;
  virtual void WriteTo(ValueBuilder& slot) const = 0;
};

// Writes the value on the writer, or null when it wrote nothing.
void WriteValue(BuilderDelegate& writer, const ValueWriter& value);

} // namespace binary
