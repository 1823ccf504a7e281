/*
 * Builds the two paths used for a resource of a kind, its own file and its file list, by joining
 * stored strings in a fixed order, and supplies the defaults for the dependency queries.
 */
#include "Framework/Core/Assets/ulResourceLoader.h"

#include "Framework/Core/Assets/ulResourceBase.h"

#include <cstring>
#include <tinyxml2.h>

namespace Ulmara {

CResourceLoader::CResourceLoader(const char* kindName, const char* folder, const char* extension)
  : m_sFolder(folder), m_sExtension(extension), m_sKindName(kindName)
{
}

const char* CResourceLoader::GetDependencyElement(const char*) { return nullptr; }

int CResourceLoader::GetDependencyDepth(const char*) { return -1; }

std::string CResourceLoader::ComposePath(const CString& fileName, const CResourceParams& params) const
{
  CString path(m_sRootPath.c_str());
  path += m_sDirectory.c_str();
  if (!params.explicitDir)
    path += m_sFolder.c_str();
  path += fileName;
  path += m_sExtension.c_str();
  return path.c_str();
}

std::string CResourceLoader::ComposeFileListPath(const CString& fileName, const CResourceParams& params) const
{
  // With directory "Data/", folder "Textures\", file "ui/icon" and kind "Texture", the last part
  // becomes "Texture-Data.Textures.ui.icon.filelist". The root path is joined afterwards and keeps
  // its separators.
  std::string listed = m_sDirectory + (params.explicitDir ? "" : m_sFolder) + fileName.c_str();
  for (char& c : listed)
    if (c == '\\' || c == '/')
      c = '.';
  return m_sRootPath + "AssetFiles/" + m_sKindName + "-" + listed + ".filelist";
}

bool CResourceLoader::IsTrue(const tinyxml2::XMLElement* element, const char* attribute)
{
  // A null element and a missing attribute both read as false.
  const char* value = element ? element->Attribute(attribute) : nullptr;
  return value && std::strcmp(value, "True") == 0;
}

} // namespace Ulmara
