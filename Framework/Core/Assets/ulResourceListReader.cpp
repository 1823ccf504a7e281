#include "Framework/Core/Assets/ulResourceListReader.h"

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/ulHelpers.h"

#include "ZarN/ZFatal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tinyxml2.h>

namespace Ulmara {

namespace {

// Lists and layouts naming further lists nest this deep at most: each level
// costs the reading thread's stack, and a chain of thousands overflows it.
constexpr size_t kMaxNesting = 256;

bool Named(const tinyxml2::XMLElement* element, const char* name) { return std::strcmp(element->Name(), name) == 0; }

bool SaysFalse(const tinyxml2::XMLElement* element)
{
  const char* load = element->Attribute("Load");
  return load && std::strcmp(load, "False") == 0;
}

void CollectNames(const tinyxml2::XMLElement* element, std::vector<std::string>& names)
{
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Named(child, "Directory") || Named(child, "Condition"))
      CollectNames(child, names);
    else if (const char* name = child->Attribute("Name"))
      names.push_back(name);
  }
}

// The name of the text's first element, by its first start tag; empty when
// there is none.
std::string FirstElementName(const std::string& text)
{
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (next == '?' || next == '!' || next == '/')
      continue;
    const size_t end = text.find_first_of(" \t\r\n/>", at + 1);
    return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
  }
  return {};
}

// For the elements of one name, only the file's text up to the last end
// tag of that name is parsed, closed with the root's end tag: a layout's
// objects follow its resources, and parsing them to register the layout
// was most of the start-up's XML work. Where that part does not parse by
// itself (the tag inside a comment, in an element left open), the whole
// file is parsed; a file without the name has no such element.
void LoadUpToLast(const char* path, const char* elementName, tinyxml2::XMLDocument& document)
{
  const std::string text = ReadTextFile(path);
  if (text.find(std::string("<") + elementName) == std::string::npos)
    return;
  const std::string endTag = std::string("</") + elementName + ">";
  const size_t end = text.rfind(endTag);
  const std::string root = FirstElementName(text);
  if (end != std::string::npos && !root.empty()) {
    const std::string head = text.substr(0, end + endTag.size()) + "</" + root + ">";
    ParseXmlDocument(path, head.c_str(), document);
    if (!document.Error())
      return;
    document.Clear();
  }
  ParseXmlDocument(path, text.c_str(), document);
}

} // namespace

CResourceListReader::CResourceListReader(CResourceManager* manager) : m_pManager(manager) {}

void CResourceListReader::ReadFile(const char* path, const char* elementName, int depth,
                                   std::vector<CResourceBase*>* out, std::vector<std::string>* names)
{
  tinyxml2::XMLDocument document;
  const std::string fullPath = m_sRootPath + path;
  if (elementName)
    LoadUpToLast(fullPath.c_str(), elementName, document);
  else
    LoadXmlDocument(fullPath.c_str(), document);
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root)
    return;
  if (names)
    CollectNames(root, *names);
  if (!elementName)
    ReadEntries(root, out);
  else
    Search(root, elementName, depth, out);
}

void CResourceListReader::Search(const tinyxml2::XMLElement* element, const char* name, int depth,
                                 std::vector<CResourceBase*>* out)
{
  if (Named(element, name)) {
    ReadEntries(element, out);
    return;
  }
  if (depth == 0)
    return;
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    Search(child, name, depth > 0 ? depth - 1 : depth, out);
}

bool CResourceListReader::ConditionsHold(const tinyxml2::XMLElement* element) const
{
  for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
    auto it = m_conditions.find(attribute->Value());
    if (it == m_conditions.end() || !it->second)
      return false;
  }
  return true;
}

void CResourceListReader::ReadEntries(const tinyxml2::XMLElement* element, std::vector<CResourceBase*>* out)
{
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Named(child, "Directory")) {
      const std::string previous = m_sDirectory;
      // A Directory without "Path" adds nothing to the directory.
      const char* path = child->Attribute("Path");
      const size_t length = path ? std::strlen(path) : 0;
      if (length) {
        m_sDirectory += path;
        if (path[length - 1] != '\\' && path[length - 1] != '/')
          m_sDirectory += '\\';
      }
      // Not restored afterwards: it holds for the entries that follow too.
      m_bExplicitDir = CResourceLoader::IsTrue(child, "ExplicitDir");
      if (!m_scans.empty()) {
        m_scans.back().setsExplicitDir = true;
        m_scans.back().explicitDir = m_bExplicitDir;
      }
      ReadEntries(child, out);
      m_sDirectory = previous;
    } else if (Named(child, "Condition")) {
      if (ConditionsHold(child))
        ReadEntries(child, out);
    } else if (CResourceBase* resource = CreateFromElement(child)) {
      if (!m_scans.empty()) {
        CResourceManager::SDependencyScan& scan = m_scans.back();
        scan.entryNames.append(resource->m_szName).push_back('\0');
        scan.explicitLoads.push_back(SaysFalse(child));
      }
      if (out)
        out->push_back(resource);
    }
  }
}

bool CResourceListReader::TakeKeptScan(CResourceBase* resource, CResourceDescriptorList* list)
{
  const CResourceManager::SDependencyScan* scan =
      m_conditions.empty() ? m_pManager->FindDependencyScan(resource->m_sPath) : nullptr;
  if (!scan)
    return false;
  // A resource the file names that has gone since is made anew only by
  // reading the file.
  std::vector<CResourceBase*> found;
  for (size_t at = 0; at < scan->entryNames.size(); at += std::strlen(scan->entryNames.c_str() + at) + 1) {
    CResourceBase* existing = m_pManager->FindResource(scan->entryNames.c_str() + at);
    if (!existing)
      return false;
    found.push_back(existing);
  }
  // As reading the file would meet them: every one is already registered.
  for (size_t i = 0; i < found.size(); ++i) {
    CResourceBase* existing = found[i];
    if (existing == resource || std::find(m_reading.begin(), m_reading.end(), existing) != m_reading.end())
      ZARN_FATAL("\"%s\" includes itself through \"%s\"", existing->m_sPath.c_str(), existing->m_szName);
    ++existing->m_iReferenceCount;
    existing->m_bLoadExplicitly = existing->m_bLoadExplicitly && scan->explicitLoads[i];
    resource->m_dependencies.push_back(existing);
  }
  if (list)
    list->m_names = scan->listNames;
  if (scan->setsExplicitDir)
    m_bExplicitDir = scan->explicitDir;
  return true;
}

CResourceBase* CResourceListReader::CreateFromElement(const tinyxml2::XMLElement* element)
{
  CResourceLoader* loader = m_pManager->GetLoader(element->Name());
  if (!loader)
    return nullptr;
  const char* name = element->Attribute("Name");
  const char* fileName = element->Attribute("FileName");
  if (!name || !fileName)
    return nullptr;
  const bool explicitLoad = SaysFalse(element);

  if (CResourceBase* existing = m_pManager->FindResource(name)) {
    // Walks over dependencies would never end.
    if (std::find(m_reading.begin(), m_reading.end(), existing) != m_reading.end())
      ZARN_FATAL("\"%s\" includes itself through \"%s\"", existing->m_sPath.c_str(), name);
    ++existing->m_iReferenceCount;
    existing->m_bLoadExplicitly = existing->m_bLoadExplicitly && explicitLoad;
    return existing;
  }

  loader->m_sDirectory = m_sDirectory;
  CResourceBase* resource = loader->CreateFromXml(name, fileName, element, m_bExplicitDir);
  resource->m_bLoadExplicitly = explicitLoad;
  m_pManager->AddResource(name, resource);

  auto* list = dynamic_cast<CResourceDescriptorList*>(resource);
  if (resource->HasDependencies() && !TakeKeptScan(resource, list)) {
    const std::string savedRoot = m_sRootPath;
    const std::string savedDirectory = m_sDirectory;
    m_sRootPath.clear();
    m_sDirectory.clear();
    const std::string path = resource->m_sPath;
    if (m_reading.size() >= kMaxNesting)
      ZARN_FATAL("\"%s\" nests resource lists deeper than %zu", path.c_str(), kMaxNesting);
    m_reading.push_back(resource);
    m_scans.emplace_back();
    // A list resource holds what its file names: taken from this reading,
    // so that loading it does not parse the file again.
    ReadFile(path.c_str(), loader->GetDependencyElement(path.c_str()), loader->GetDependencyDepth(path.c_str()),
             &resource->m_dependencies, list ? &list->m_names : nullptr);
    CResourceManager::SDependencyScan scan = std::move(m_scans.back());
    m_scans.pop_back();
    m_reading.pop_back();
    m_sRootPath = savedRoot;
    m_sDirectory = savedDirectory;
    // Conditions may differ from one reader to the next.
    if (m_conditions.empty()) {
      if (list)
        scan.listNames = list->m_names;
      scan.entryNames.shrink_to_fit();
      m_pManager->KeepDependencyScan(path, std::move(scan));
    }
  }
  return resource;
}

} // namespace Ulmara
