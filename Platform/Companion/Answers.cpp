/*
 * Looks a key up by scanning the answers file from the top, so the first matching line wins.
 */
#include "Platform/Companion/Answers.h"

#include "Platform/System/DataFolder.h"

#include <fstream>

namespace Platform::Companion {

std::string ReadAnswer(const std::string& key)
{
  std::ifstream file(System::GetDataFolder() + "companion-answers", std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t equals = line.find('=');
    // Only the first equals sign splits the line: "a=b=c" answers "b=c" for "a".
    if (equals != std::string::npos && line.compare(0, equals, key) == 0 && equals == key.size())
      return line.substr(equals + 1);
  }
  return {};
}

} // namespace Platform::Companion
