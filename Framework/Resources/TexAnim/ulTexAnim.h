#pragma once
#include <cstdint>
#include <vector>

namespace Ulmara {

class CResourceTexture;

// What a texture animation shows now: the texture and the texture
// coordinates of its four corners (first, then clockwise: top-left,
// top-right, bottom-right, bottom-left of the picture).
struct STexAnimFrame {
  CResourceTexture* texture = nullptr;
  float uv[4][2] = {};
};

// A flip-book: one texture per frame, played over a position from 0 (first
// frame) to 1 (end of the pass). Players copy the loaded record.
class CTexAnim {
public:
  struct SFrame {
    CResourceTexture* texture = nullptr; // not owned; null: no texture
    float uA = 0.0f, vA = 1.0f, uB = 1.0f, vB = 0.0f;
  };

  void PlayForward();
  void PlayBackward();
  // The frame at the current position, its coordinates cut to the picture
  // when the texture is padded.
  void GetFrame(STexAnimFrame& out) const;
  // Moves the position by dt while playing and not paused; at an end it wraps
  // when looping, else it stops there.
  void Advance(float dt);
  // The frame at the position, kept within the frames; -1 without frames.
  int GetFrameIndex() const;

  int32_t kind = -1; // 0 "UV", 1 "File"
  int32_t frameCount = 0;
  float duration = 1.0f;
  float frameRate = 30.0f;
  float speed = 1.0f;
  bool loop = false;
  float position = 0.0f;
  std::vector<SFrame> frames;
  bool playing = false;
  bool paused = false;         // stops Advance while set
  bool initialPlaying = false; // what a reset restores into playing
  bool backward = false;
};

} // namespace Ulmara
