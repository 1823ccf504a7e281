#include "Platform/System/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Pages of the block in memory, of those wholly inside it; none once the
// block is no longer mapped.
size_t ResidentBlockPages(uintptr_t begin, size_t bytes)
{
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t end = begin + bytes;
  const uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
  std::vector<unsigned char> resident(last > first ? (last - first) / page : 0);
  if (resident.empty() || mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
    return 0;
  return size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

unsigned char* WrittenBlock(size_t bytes)
{
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  std::memset(block, 1, bytes);
  asm volatile("" : : "r"(block) : "memory"); // written, whatever the optimiser sees
  return block;
}

// Whether every large block freed left the memory at once, even after a
// larger one was freed (which would have moved the library's bound past it).
bool FreedLargeBlocksLeaveMemory()
{
  std::free(WrittenBlock(16u << 20));
  bool left = true;
  for (const size_t bytes : {Platform::System::kSeparateBlockBytes, size_t(1) << 20, size_t(4) << 20}) {
    unsigned char* block = WrittenBlock(bytes);
    const auto address = reinterpret_cast<uintptr_t>(block);
    left = left && ResidentBlockPages(address, bytes) > 0;
    std::free(block);
    left = left && ResidentBlockPages(address, bytes) == 0;
  }
  return left;
}

} // namespace

// In a new process, set up as the program starts: blocks freed earlier in
// this one may lie free in the library's heaps, and a large block is served
// from those before it is mapped apart.
TEST(LargeBlocks, AFreedLargeBlockLeavesMemoryAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Platform::System::MapLargeBlocksApart();
        std::_Exit(FreedLargeBlocksLeaveMemory() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
