#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Render/ulVertex.h"

class CFont;

namespace Ulmara::Debug {

// A table of primitives drawn by key and emptied at every debug-module update.
class IDebugRenderer {
public:
  virtual ~IDebugRenderer() = default;
  virtual void Render(int key) = 0;
  virtual void Clear() = 0;
  // Marks every record of the key with key -1.
  virtual void Remove(int key) = 0;
  void Enable() { m_bEnabled = true; }
  void Disable() { m_bEnabled = false; }
  bool Toggle() { return m_bEnabled = !m_bEnabled; }

  bool m_bEnabled = true;
};

// 3D lines in world space, drawn as one line list.
class CDR_Line : public IDebugRenderer {
public:
  static constexpr int kMaxLines = 255;

  struct SLine {
    int key = 0;
    float start[3] = {};
    float end[3] = {};
    uint32_t color = 0xFFFFFFFFu;
  };

  void Render(int key) override;
  void Clear() override { m_iCount = 0; }
  void Remove(int key) override;
  // False (and nothing added) once the table is full.
  bool Add(const SLine& line);
  int GetCount() const { return m_iCount; }

private:
  SLine m_lines[kMaxLines];
  SVertex m_vertices[kMaxLines * 2] = {};
  int m_iCount = 0;
};

// Texts in screen space, printed with the debug font.
class CDR_Text2D : public IDebugRenderer {
public:
  static constexpr int kMaxTexts = 255;

  struct SText {
    int key = 0;
    std::string text;
    float x = 0.0f, y = 0.0f;
    float size = 16.0f;
    uint8_t color[4] = {128, 128, 128, 128}; // 128 and above are full intensity
    uint8_t style[2] = {1, 1};
  };

  explicit CDR_Text2D(CFont* font) : m_pFont(font) {}

  void Render(int key) override;
  void Clear() override { m_iCount = 0; }
  void Remove(int key) override;
  // False (and nothing added) once the table is full.
  bool Add(const SText& text);
  int GetCount() const { return m_iCount; }

private:
  CFont* m_pFont; // not owned
  SText m_texts[kMaxTexts];
  int m_iCount = 0;
};

// The debug renderers by name, drawn in insertion order.
class CRendererRegistry {
public:
  ~CRendererRegistry();
  // Takes the renderer; a name already there is replaced.
  void Add(const char* name, IDebugRenderer* renderer);
  IDebugRenderer* Find(const char* name) const;
  void Render();
  void Clear();

  int m_iKey = 0;

private:
  std::vector<std::pair<std::string, IDebugRenderer*>> m_renderers;
};

} // namespace Ulmara::Debug
