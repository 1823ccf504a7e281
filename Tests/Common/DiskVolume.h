#pragma once
#include "ZarN/ZVFS/ZVFS_Dir.h"

// Mounts the whole disk as a directory volume for one test, so files the test
// writes under its folder are found through the virtual file system by their
// absolute paths.
class ScopedDiskVolume {
public:
  ScopedDiskVolume() { m_volume.Mount(); }
  ~ScopedDiskVolume() { m_volume.Unmount(); }
  ScopedDiskVolume(const ScopedDiskVolume&) = delete;
  ScopedDiskVolume& operator=(const ScopedDiskVolume&) = delete;

private:
  Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8 m_volume{""};
};
