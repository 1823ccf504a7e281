/*
 * Asks uname and the firmware's sysfs entry; a failed call or an unreadable file leaves the result
 * empty.
 */
#include "Platform/System/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>

namespace Platform::System {

std::string GetDeviceOperatingSystem()
{
  utsname names{};
  return uname(&names) == 0 ? names.sysname : "";
}

std::string GetSystemManufacturer()
{
  std::string line;
  std::getline(std::ifstream("/sys/class/dmi/id/sys_vendor"), line);
  return line;
}

} // namespace Platform::System
