#pragma once
#include <string>

namespace Platform::System {

// The client device's information: the kernel's operating-system name and
// the firmware's system manufacturer (DMI); empty where the machine does not
// tell.
std::string GetDeviceOperatingSystem();
std::string GetSystemManufacturer();

} // namespace Platform::System
