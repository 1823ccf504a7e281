#pragma once
#include <string>
#include <vector>

namespace Ovenfly {

// Keeps every XML file read while it lives requested, so that a file read
// by several parts is parsed once for them even when a state switch unloads
// what nobody holds in between (start-up reads the restaurants' files in
// its start state and again when the map sets the central object up). One
// at a time; what it holds is let go when it goes.
class CXmlFileHold {
public:
  CXmlFileHold();
  ~CXmlFileHold();
  CXmlFileHold(const CXmlFileHold&) = delete;
  CXmlFileHold& operator=(const CXmlFileHold&) = delete;

  // Called for each XML file read by name; requests it once for the hold
  // that lives, if one does.
  static void Note(const char* name);

private:
  std::vector<std::string> m_names;
};

} // namespace Ovenfly
