#pragma once
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulNoCaseLess.h"
#include "Framework/Core/Assets/ulResourceManager.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ulmara {

class CResourceBase;
class CResourceDescriptorList;

// Reads a descriptor list (".res") and registers what it declares: entries
// below the root, "Directory" elements that extend the directory and set the
// explicit-directory flag, "Condition" elements read only when each of their
// values names a condition held as true, and one element per resource named
// by its kind. Element and attribute names are compared exactly, kind names
// case-insensitively. Also reads the files of resources with dependencies;
// a file that an earlier resource's registration read is not read again
// while what it named is still registered.
class CResourceListReader {
public:
  explicit CResourceListReader(CResourceManager* manager);

  // Reads root path + path. Without an element name the root's children are
  // the entries; with one, the children of every element of that name found
  // within depth levels below the root (-1: any depth). With names, the
  // same reading also collects the name of every entry, those of Conditions
  // not held included.
  void ReadFile(const char* path, const char* elementName, int depth, std::vector<CResourceBase*>* out,
                std::vector<std::string>* names = nullptr);
  void ReadEntries(const tinyxml2::XMLElement* element, std::vector<CResourceBase*>* out);
  // Null when the kind has no loader or "Name" or "FileName" is missing.
  // Fatal when a resource would depend on itself, as a list including itself.
  CResourceBase* CreateFromElement(const tinyxml2::XMLElement* element);

  // Nothing in the program defines conditions; the table is here for them.
  std::map<std::string, bool, NoCaseLess> m_conditions;
  std::string m_sRootPath;
  std::string m_sDirectory;
  bool m_bExplicitDir = true;

private:
  void Search(const tinyxml2::XMLElement* element, const char* name, int depth, std::vector<CResourceBase*>* out);
  bool ConditionsHold(const tinyxml2::XMLElement* element) const;
  // Gives the resource what the kept scan of its file found, as reading the
  // file again would; false when there is none to take.
  bool TakeKeptScan(CResourceBase* resource, CResourceDescriptorList* list);

  CResourceManager* m_pManager;
  // Resources whose own files are being read: meeting one again is a cycle.
  std::vector<CResourceBase*> m_reading;
  // What each of those files' own reading finds so far.
  std::vector<CResourceManager::SDependencyScan> m_scans;
};

} // namespace Ulmara
