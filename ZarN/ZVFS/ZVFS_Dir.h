#pragma once
#include <string>

#include "ZarN/ZVFS/ZVFS_Volume.h"

namespace Zarn::VirtualFileSystem::Volume {

// A directory tree read with the C runtime's file functions. Paths below the
// root may use '\\' or '/'; both become '/' on this platform.
class CFopenDir : public CBase {
public:
  bool Open(const char* path, void* fileData) override;
  void Close(void* fileData) override;
  int Read(void* fileData, void* dst, int size) override;
  int GetSize(void* fileData) override;
  int Tell(void* fileData) override;
  bool IsEof(void* fileData) override;
  void SeekSet(void* fileData, int offset) override;
  void SeekEnd(void* fileData, int offset) override;
  void SeekCur(void* fileData, int offset) override;

  // Stores the root with a trailing separator unless it is empty (the
  // current directory).
  void SetRoot(const char* root);
  const std::string& GetRoot() const { return m_root; }

private:
  void Seek(void* fileData, int offset, int origin);

  std::string m_root;
};

// The directory volume of the application: named "Win8Dir(<root>)" with the
// root as given.
class CVolumeDir_Win8 : public CFopenDir {
public:
  explicit CVolumeDir_Win8(const char* root);
  const char* GetName() const override { return m_name.c_str(); }

private:
  std::string m_name;
};

} // namespace Zarn::VirtualFileSystem::Volume
