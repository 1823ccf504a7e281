#pragma once
#include <string>
#include <vector>

// The lines a test's log sink received. The sink is a plain function, so
// the lines live in one list the sink and the test both reach.
inline std::vector<std::string>& LogLines()
{
  static std::vector<std::string> lines;
  return lines;
}
