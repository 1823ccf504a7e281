#pragma once
#include <cstdint>
#include <string>

namespace Ovenfly {

enum class ETutorialKind : uint8_t { General = 1, Location = 2, Level = 4 };

// One tutorial script file of the content; several tutorials may share it.
struct STutorialScriptFile {
  bool loaded = false;
  std::string resourceName; // "Scripts.Tutorials." + script
  std::string script;
};

// One configured tutorial. The file is an index into the manager's list of
// script files, which lives as long as the entries.
class CTutorialScript {
public:
  // A location and level that fit no kind stop the program.
  CTutorialScript(const char* name, int location, int level, int maxXpLevel, size_t file);

  bool completed = false;
  std::string name;
  int32_t level;
  int32_t location;
  int32_t maxXpLevel;
  ETutorialKind kind;
  size_t file;
};

} // namespace Ovenfly
