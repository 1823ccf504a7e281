#pragma once
#include <cstdint>
#include <string>

namespace Ulmara {

// What the scene manager draws. Bits 0 and 1 of the flag word are the
// visibility that Hide and Show switch; the manager draws a node only while
// bit 1 is set. Owners may clear single bits themselves.
class ISceneNode {
public:
  enum : uint32_t { Flag_Visible0 = 1, Flag_Drawn = 2, Flag_Extra = 4, Flags_Default = 7 };

  explicit ISceneNode(const char* name) : m_sName(name) {}
  virtual ~ISceneNode() = default;
  ISceneNode(const ISceneNode&) = delete;
  ISceneNode& operator=(const ISceneNode&) = delete;

  virtual void Update() = 0;
  virtual void Render() = 0;
  virtual void Hide() { m_uFlags &= ~uint32_t(Flag_Visible0 | Flag_Drawn); }
  virtual void Show() { m_uFlags |= Flag_Visible0 | Flag_Drawn; }

  bool IsDrawn() const { return (m_uFlags & Flag_Drawn) != 0; }

  std::string m_sName;
  uint32_t m_uFlags = Flags_Default;
};

// A node that lets any object draw itself through a one-method delegate.
class CQuickNode : public ISceneNode {
public:
  class Delegate {
  public:
    virtual ~Delegate() = default;
    virtual void Draw() = 0;
  };

  CQuickNode(const char* name, Delegate* delegate) : ISceneNode(name), m_pDelegate(delegate) {}

  void Update() override {}
  void Render() override
  {
    if (m_pDelegate)
      m_pDelegate->Draw();
  }

  Delegate* m_pDelegate; // not owned
};

} // namespace Ulmara
