#pragma once
#include <cstdint>
#include <list>
#include <vector>

namespace Zarn::Font {

struct PackSize {
  uint32_t width = 0, height = 0;
};

// Where a rectangle went: its top-left corner inside the padding. Nothing is
// ever rotated, so flags stays 0.
struct PackPlacement {
  uint32_t x = 0, y = 0;
  uint32_t flags = 0;
  bool success = false;
};

class IBinPacker {
public:
  virtual ~IBinPacker() = default;
  virtual PackPlacement Insert(PackSize size) = 0;
  // Inserts in order and stops at the first that fails; answers the
  // placements made before it.
  virtual std::vector<PackPlacement> InsertMany(const std::vector<PackSize>& sizes);
  virtual void Reset(uint32_t width, uint32_t height) = 0;
  virtual void SetPadding(uint32_t padding) = 0;
  virtual void Clear() = 0;
  // The filled share of the atlas, 0 to 1.
  virtual float GetOccupancy() = 0;
  virtual uint32_t GetWidth() = 0;
  virtual uint32_t GetHeight() = 0;
};

// Skyline bottom-left packing: each rectangle goes to the lowest place where
// it fits, with empty padding kept on all four sides.
class SkylineBottomLeft : public IBinPacker {
public:
  struct Segment {
    uint32_t y;    // filled height
    uint32_t xEnd; // the segment covers the previous one's xEnd up to here
  };

  SkylineBottomLeft();
  PackPlacement Insert(PackSize size) override;
  void Reset(uint32_t width, uint32_t height) override;
  void SetPadding(uint32_t padding) override { m_nPadding = padding; }
  void Clear() override;
  float GetOccupancy() override;
  uint32_t GetWidth() override { return m_nWidth; }
  uint32_t GetHeight() override { return m_nHeight; }

  const std::list<Segment>& Skyline() const { return m_skyline; }
  // For tests: a skyline of segments that covers 0 to the width.
  void SetSkyline(std::list<Segment> skyline) { m_skyline = std::move(skyline); }

private:
  uint32_t m_nWidth = 512, m_nHeight = 512;
  uint32_t m_nPadding = 1;
  std::list<Segment> m_skyline;
};

} // namespace Zarn::Font
