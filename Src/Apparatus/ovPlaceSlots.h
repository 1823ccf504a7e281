#pragma once
#include <array>
#include <cstddef>

#include "Platform/System/Log.h"

namespace Ovenfly {

// The slot of a layout place number (counted from 1) in a per-place array,
// or null with a log line when the layout names a place the appliance does
// not have.
template <class T, std::size_t N>
T* PlaceSlotOf(std::array<T, N>& slots, int place, const char* apparatus)
{
  if (place >= 1 && std::size_t(place) <= N)
    return &slots[std::size_t(place - 1)];
  Platform::System::LogTagged("Apparatus", "%s: place %d is outside 1 to %d; ignored", apparatus, place, int(N));
  return nullptr;
}

} // namespace Ovenfly
