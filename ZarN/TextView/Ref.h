#pragma once
#include <cstdint>
#include <utility>

namespace Zarn {

// A counted handle. Handles made from one pointer share a node; the object
// is destroyed through its virtual destructor when the last of them goes.
// The null handle has no node and counts nothing.
template <class T> class Ref {
public:
  Ref() = default;
  explicit Ref(T* object) : m_node(object ? new Node{object, 1} : nullptr) {}
  Ref(const Ref& other) : m_node(other.m_node)
  {
    if (m_node)
      ++m_node->count;
  }
  Ref(Ref&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
  ~Ref() { Release(); }

  Ref& operator=(Ref other) noexcept
  {
    std::swap(m_node, other.m_node);
    return *this;
  }

  T* Get() const { return m_node ? m_node->object : nullptr; }
  T* operator->() const { return Get(); }
  bool IsNull() const { return !m_node; }
  explicit operator bool() const { return m_node != nullptr; }
  // Handles are the same when they share a node.
  bool operator==(const Ref& other) const { return m_node == other.m_node; }
  int32_t UseCount() const { return m_node ? m_node->count : 0; }

  void Release()
  {
    if (m_node && --m_node->count == 0) {
      delete m_node->object;
      delete m_node;
    }
    m_node = nullptr;
  }

private:
  struct Node {
    T* object;
    int32_t count;
  };
  Node* m_node = nullptr;
};

} // namespace Zarn
