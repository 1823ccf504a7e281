/*
 * Connects a fixed table of virtual-key codes to the mapped input. Installing gives each listed
 * key slot a function that asks the engine for that key, and removing walks the same table, so
 * both touch the same slots.
 */
#include "Framework/Core/Application/ulKeyReaders.h"

#include "Framework/Core/Application/ulEngineBridge.h"

namespace Ulmara {
namespace {

// The reader takes no argument, so the key code is compiled in, one function per key.
template <int VirtualKey>
bool IsDown()
{
  return EngineBridge::IsKeyDown(VirtualKey);
}

} // namespace

// The rows must number kKeyReaderCount: a missing one would leave a zeroed entry that installs an
// empty reader on slot 0.
const SKeyReader g_KeyReaders[kKeyReaderCount] = {
    {37, IsDown<37>}, {39, IsDown<39>}, {38, IsDown<38>}, {40, IsDown<40>}, // arrows: left, right, up, down
    {27, IsDown<27>},                                                       // Escape
    {67, IsDown<67>}, {68, IsDown<68>}, {76, IsDown<76>}, {78, IsDown<78>}, // C D L N
    {79, IsDown<79>}, {82, IsDown<82>}, {83, IsDown<83>}, {85, IsDown<85>}, // O R S U
    {96, IsDown<96>}, {97, IsDown<97>}, {98, IsDown<98>}, {99, IsDown<99>}, // keypad 0-9
    {100, IsDown<100>}, {101, IsDown<101>}, {102, IsDown<102>}, {103, IsDown<103>},
    {104, IsDown<104>}, {105, IsDown<105>},
};

void InstallKeyReaders(CMappedInput& input)
{
  for (const SKeyReader& reader : g_KeyReaders)
    input.Key(reader.virtualKey).stateFunction = reader.isDown;
}

void RemoveKeyReaders(CMappedInput& input)
{
  // The whole slot is reset, not just its function, so any other setting made on it is lost too.
  for (const SKeyReader& reader : g_KeyReaders)
    input.Key(reader.virtualKey) = CMappedInput::SKey{};
}

} // namespace Ulmara
