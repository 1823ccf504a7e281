#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Ovenfly::Logging {

// The game's diagnostic log. Created on first use by whichever thread logs
// first; it has no lock, so writers on several threads serialise their writes.
class Logger {
public:
  class Output {
  public:
    virtual ~Output() = default;
    virtual void Write(int indent, const std::string& text) = 0;
    virtual void NewLine() = 0;
    virtual void WriteTimestamp() = 0;
    virtual void Clear() = 0;

    bool enabled = false;
  };

  static Logger& Instance();

  // Takes the output.
  void AddOutput(Output* output) { m_outputs.push_back(output); }
  const std::vector<Output*>& GetOutputs() const { return m_outputs; }
  // Deletes every output.
  void RemoveOutputs();

  // One line on every enabled output; nothing for a null or empty text.
  void Write(const char* text);
  void Write(const std::string& text) { Write(text.c_str()); }
  // Callers wanting a time stamp on the next line.
  void WriteTimestamp();
  // "key : value" lines in map order.
  void WriteMap(const std::map<std::string, std::string>& entries);
  void WriteCounters(const std::map<std::string, uint64_t>& counters);
  // One line a level deeper than the current one.
  void WriteNested(const std::string& text);

  // Nested blocks of lines are indented by one tab per level.
  void Indent();
  void Unindent();
  int GetIndent() const { return m_iIndent; }

  ~Logger() { RemoveOutputs(); }

private:
  Logger() = default;

  std::vector<Output*> m_outputs; // owned
  int m_iIndent = 0;
};

// Keeps the log in memory; past the threshold the oldest lines are dropped up
// to the first line end at or after the trim position.
class StringOutput : public Logger::Output {
public:
  static constexpr size_t kThreshold = 204800;
  static constexpr size_t kTrimPosition = 25600;

  StringOutput() { m_text.reserve(kThreshold); }

  void Write(int indent, const std::string& text) override;
  void NewLine() override;
  void WriteTimestamp() override;
  void Clear() override { m_text.clear(); }

  const std::string& GetText() const { return m_text; }

private:
  void Trim();

  std::string m_text;
};

} // namespace Ovenfly::Logging
