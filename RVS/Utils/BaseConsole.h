#pragma once
#include "RVS/Object.h"

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The backend client's one console: messages with a level, written when the
// threshold lets them through, colour tags removed, to the user's output
// hook or else to the program's log.
namespace RVS::Utils {

class RequestData;

enum ConsoleLevel : int { kConsole = 0, kTrace = 1, kInfo = 2, kWarning = 3, kError = 4 };

class BaseConsole : public Object {
public:
  // True when it took the text; false lets the text through to the log too.
  using Output = std::function<bool(int level, const char* text)>;

  BaseConsole();

  // True when written, false when the threshold held it back. The formatted
  // message is cut at 16,383 bytes.
  virtual bool Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool LogV(int level, const char* format, va_list args);
  virtual void SetLevel(int level);
  // The hook is called under the console's lock: it must not log here.
  virtual void SetOutput(Output output);
  virtual int GetLevel() const;
  virtual std::string StripTags(const std::string& text) const;
  virtual std::string StripTagsAlt(const std::string& text) const;
  // Every request the sender sends; a derived console may log it.
  virtual void OnRequestSent(const RequestData& request);

  static const char* LevelName(int level);

private:
  struct TagEntry {
    std::string tag;
    std::string replacement;
  };
  static std::string Replace(const std::vector<TagEntry>& table, std::string text);

  std::vector<TagEntry> m_tags;
  std::vector<TagEntry> m_tagsAlt;
  int m_level = kTrace;
  Output m_output;
  mutable std::mutex m_lock;
};

// Logs through the object's console, or straight to the program's log when
// the object has none yet.
bool LogThrough(const Object& source, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace RVS::Utils
