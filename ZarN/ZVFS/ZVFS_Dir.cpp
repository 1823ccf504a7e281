/*
 * Serves files from a folder on disk through stdio, keeping the stream, position and size in the
 * data block that the caller supplies. Open joins the path to the root and tries it as written,
 * then falls back to matching each part without regard to case. Reads and seeks update the stored
 * position, which Tell and IsEof report without asking the stream.
 */
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include "ZarN/ZFatal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace Zarn::VirtualFileSystem::Volume {

namespace {

struct SDirFile {
  std::FILE* file;
  int position;
  int size;
};
// The record is placed in the caller's fixed block, so it must fit when fields are added.
static_assert(sizeof(SDirFile) <= kFileDataSize);

SDirFile& DirData(void* fileData) { return *static_cast<SDirFile*>(fileData); }

void ToSlashes(std::string& text)
{
  for (char& c : text)
    if (c == '\\')
      c = '/';
}

// The name in folder that matches name whatever its case: the exact one when
// present, else the first found; empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
  // An empty folder means the current directory, which opendir needs spelled as a dot.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir)
    return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0)
      continue;
    found = entry->d_name;
    if (found == name)
      break;
  }
  closedir(dir);
  return found;
}

// Regular files only: folders open too on this platform.
std::FILE* OpenRegular(const std::string& name)
{
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file)
    return nullptr;
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

} // namespace

void CFopenDir::SetRoot(const char* root)
{
  m_root = root ? root : "";
  ToSlashes(m_root);
  // Names are appended directly to the root, so "data" must become "data/". An empty root stays
  // empty, since a slash would turn it into the disk's root.
  if (!m_root.empty() && m_root.back() != '/')
    m_root += '/';
}

bool CFopenDir::Open(const char* path, void* fileData)
{
  std::vector<std::string> segments;
  if (!SplitInsideRoot(path, segments) || segments.empty())
    return false;
  // A leading separator is kept: below an empty root it names a path from
  // the disk's root, as it always did.
  const std::string start = m_root + (path[0] == '/' || path[0] == '\\' ? "/" : "");
  std::string fullName = start;
  for (size_t i = 0; i < segments.size(); ++i)
    fullName += (i ? "/" : "") + segments[i];
  // The exact name is tried first, which saves listing a folder for each part of the path.
  std::FILE* file = OpenRegular(fullName);
  if (!file) {
    // Content made on a system that ignores case names files loosely.
    fullName = start;
    // Works from the root down, because a folder can be listed only once its real spelling is
    // known. "Maps/Town.dat" may resolve to "maps/" and then "maps/town.DAT".
    for (size_t i = 0; i < segments.size(); ++i) {
      const std::string name = FindNoCase(fullName, segments[i]);
      if (name.empty())
        return false;
      fullName += name + (i + 1 < segments.size() ? "/" : "");
    }
    if (!(file = OpenRegular(fullName)))
      return false;
  }
  // The size is measured once here, so later growth of the file does not move the end that IsEof
  // uses.
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  DirData(fileData) = {file, 0, static_cast<int>(size)};
  return true;
}

void CFopenDir::Close(void* fileData)
{
  SDirFile& data = DirData(fileData);
  if (data.file)
    std::fclose(data.file);
  // A null stream makes a repeated close harmless.
  data.file = nullptr;
}

int CFopenDir::Read(void* fileData, void* dst, int size)
{
  SDirFile& data = DirData(fileData);
  if (size <= 0)
    return 0;
  const size_t count = std::fread(dst, 1, static_cast<size_t>(size), data.file);
  // A short count at the end of the file is a normal result for the caller to judge; any other is
  // fatal.
  if (count < static_cast<size_t>(size) && !std::feof(data.file))
    ZARN_FATAL("ferror() %d\n", std::ferror(data.file) ? errno : 0);
  data.position += static_cast<int>(count);
  return static_cast<int>(count);
}

int CFopenDir::GetSize(void* fileData) { return DirData(fileData).size; }
int CFopenDir::Tell(void* fileData) { return DirData(fileData).position; }
// Compares numbers because feof turns true only after a read has tried to pass the end.
bool CFopenDir::IsEof(void* fileData) { return DirData(fileData).position >= DirData(fileData).size; }

void CFopenDir::Seek(void* fileData, int offset, int origin)
{
  SDirFile& data = DirData(fileData);
  std::fseek(data.file, offset, origin);
  // Taken from the stream rather than computed, so it stays right for all three origins.
  data.position = static_cast<int>(std::ftell(data.file));
}

void CFopenDir::SeekSet(void* fileData, int offset) { Seek(fileData, offset, SEEK_SET); }
void CFopenDir::SeekEnd(void* fileData, int offset) { Seek(fileData, offset, SEEK_END); }
void CFopenDir::SeekCur(void* fileData, int offset) { Seek(fileData, offset, SEEK_CUR); }

CVolumeDir_Win8::CVolumeDir_Win8(const char* root)
{
  m_name = std::string("Win8Dir(") + (root ? root : "") + ")";
  SetRoot(root);
}

} // namespace Zarn::VirtualFileSystem::Volume
