#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: the input becomes a file of a directory
// volume, so readers open it through the virtual file system as the program
// does, and a fatal report unwinds back to the target instead of ending the
// process, since refusing bad content that way is an expected outcome.
namespace Fuzz {

// Thrown by the fatal handler the targets install.
struct FatalStop {};

// Writes the bytes as the file called name (a plain name, no folders) in the
// target's own folder, which is mounted as a directory volume. Returns the
// name, which the volume finds.
const char* PutFile(const char* name, const uint8_t* data, size_t size);

// The folder's path on disk, with a trailing '/'.
const std::string& FolderOnDisk();

// Runs the body; a fatal report ends it early.
template <typename Body>
void UntilFatal(Body&& body)
{
  try {
    body();
  } catch (const FatalStop&) {
  }
}

} // namespace Fuzz
