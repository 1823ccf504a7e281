#pragma once
#include <string>
#include <vector>

namespace Zarn::VirtualFileSystem {

// Bytes a volume may keep per open file, inside the open-file record.
constexpr int kFileDataSize = 256;

namespace Volume {

// A source of files searched by path. Mounted volumes form a list; the most
// recently mounted one is asked first.
class CBase {
public:
  CBase() = default;
  CBase(const CBase&) = delete;
  CBase& operator=(const CBase&) = delete;
  // Unmounts first when still linked.
  virtual ~CBase();

  // Display name; messages show it followed by "://".
  virtual const char* GetName() const = 0;
  // On success fills the kFileDataSize bytes of fileData and returns true.
  virtual bool Open(const char* path, void* fileData) = 0;
  virtual void Close(void* fileData) = 0;
  virtual int Read(void* fileData, void* dst, int size) = 0;
  virtual int GetSize(void* fileData) = 0;
  virtual int Tell(void* fileData) = 0;
  virtual bool IsEof(void* fileData) = 0;
  virtual void SeekSet(void* fileData, int offset) = 0;
  virtual void SeekEnd(void* fileData, int offset) = 0;
  virtual void SeekCur(void* fileData, int offset) = 0;

  // Pushes the volume at the head of the mount list; a volume that is
  // already mounted moves to the head.
  void Mount();
  // Fatal when the volume is not mounted. Does not destroy it.
  void Unmount();
  bool IsMounted() const;

  CBase* GetNext() const { return m_next; }

protected:
  // Content must not reach files outside the volume: a path whose ".."
  // climbs above the root is logged and answers false. Otherwise fills the
  // path's segments (SplitVolumePath).
  bool SplitInsideRoot(const char* path, std::vector<std::string>& segments) const;

private:
  CBase* m_prev = nullptr;
  CBase* m_next = nullptr;
};

// Head of the mount list (null when nothing is mounted).
CBase* GetFirstMounted();

// The segments of a path below a volume's root, split at '/' and '\\', with
// empty and "." segments dropped and each ".." removing the one before it.
// False when a ".." has nothing left to remove.
bool SplitVolumePath(const char* path, std::vector<std::string>& segments);

} // namespace Volume
} // namespace Zarn::VirtualFileSystem
