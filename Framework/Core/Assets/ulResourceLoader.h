#pragma once
#include <string>

#include "Framework/Core/ulString.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ulmara {

class CResourceBase;
class CResourceManager;
class CResourceParams;

// Makes the resources of one kind. Create composes the path and constructs
// the resource unregistered; CreateFromXml reads the kind's attributes of a
// descriptor entry into the kind's parameters and calls Create.
class CResourceLoader {
public:
  CResourceLoader(const char* kindName, const char* folder, const char* extension);
  virtual ~CResourceLoader() = default;
  CResourceLoader(const CResourceLoader&) = delete;
  CResourceLoader& operator=(const CResourceLoader&) = delete;

  // The parameters are of the kind's own class. The name is not used by the
  // kinds of this program.
  virtual CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) = 0;
  // The element may be null (then the kind's defaults apply).
  virtual CResourceBase* CreateFromXml(const CString& name, const CString& fileName,
                                       const tinyxml2::XMLElement* element, bool explicitDir) = 0;
  // The element of the resource's own file that lists its dependencies (null:
  // the whole file) and how deep below the root it may be (-1: no limit).
  virtual const char* GetDependencyElement(const char* path);
  virtual int GetDependencyDepth(const char* path);

  // Root path, directory, the kind folder unless explicitDir, the file name
  // and the extension, joined as they are (no separator is added).
  std::string ComposePath(const CString& fileName, const CResourceParams& params) const;
  // Where the list of the files a resource reads is kept: the root path,
  // "AssetFiles/", the kind name and "-", then the directory, the kind folder
  // unless explicitDir and the file name with every separator made a dot,
  // then ".filelist".
  std::string ComposeFileListPath(const CString& fileName, const CResourceParams& params) const;

  // An attribute of a descriptor entry holds exactly "True".
  static bool IsTrue(const tinyxml2::XMLElement* element, const char* attribute);

  // Written by the manager.
  std::string m_sRootPath;
  // The Directory in force while a descriptor list is read; written by the
  // list reader before every CreateFromXml.
  std::string m_sDirectory;
  std::string m_sFolder;
  std::string m_sExtension;
  std::string m_sKindName;
  CResourceManager* m_pManager = nullptr;
};

} // namespace Ulmara
