// Runs one fuzz target over files and folders of inputs, the way the fuzzer
// replays a corpus, so the test build checks every target without the
// fuzzer's own toolchain: `fuzz_replay TARGET PATH...`. A fault in a reader
// ends the process through the sanitizers or the crash itself.
#include "Tests/Fuzz/Replay/ReplayTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsIn(const fs::path& path)
{
  std::vector<fs::path> inputs;
  if (fs::is_directory(path)) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
        inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
  } else if (fs::is_regular_file(path)) {
    inputs.push_back(path);
  }
  return inputs;
}

const Fuzz::SReplayTarget* FindTarget(const char* name)
{
  for (const Fuzz::SReplayTarget& target : Fuzz::ReplayTargets())
    if (std::strcmp(target.name, name) == 0)
      return &target;
  return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
  const Fuzz::SReplayTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\ntargets:");
    for (const Fuzz::SReplayTarget& known : Fuzz::ReplayTargets())
      std::fprintf(stderr, " %s", known.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  size_t count = 0;
  for (int i = 2; i < argc; ++i) {
    for (const fs::path& input : InputsIn(argv[i])) {
      std::ifstream in(input, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The fuzzer never hands a target a null pointer, even for no bytes.
      static const uint8_t kNone = 0;
      target->run(bytes.empty() ? &kNone : bytes.data(), bytes.size());
      ++count;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "fuzz_replay: %s: no inputs\n", target->name);
    return 1;
  }
  std::printf("%s: %zu inputs replayed\n", target->name, count);
  return 0;
}
