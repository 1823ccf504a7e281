#pragma once

namespace Ulmara {

// Doubly linked list of heap nodes that carry their payload by value. The list
// owns its nodes and nothing else: a pointer payload's object is never touched.
// Callers iterate from head along next (or from tail along prev) and read count.
template <typename T>
class CList {
public:
  struct Node {
    Node* next;
    Node* prev;
    T payload;
  };

  Node* head = nullptr;
  Node* tail = nullptr;
  int count = 0;

  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() { Clear(); }

  void PushBack(const T& payload)
  {
    Node* node = new Node{nullptr, tail, payload};
    if (tail)
      tail->next = node;
    else
      head = node;
    tail = node;
    ++count;
  }

  void PushFront(const T& payload)
  {
    Node* node = new Node{head, nullptr, payload};
    if (head)
      head->prev = node;
    else
      tail = node;
    head = node;
    ++count;
  }

  void PopFront()
  {
    if (!head)
      return;
    Node* old = head;
    if (head == tail) {
      head = tail = nullptr;
      count = 0;
    } else {
      head = old->next;
      head->prev = nullptr;
      --count;
    }
    delete old;
  }

  void PopBack()
  {
    if (!tail)
      return;
    Node* old = tail;
    if (head == tail) {
      head = tail = nullptr;
      count = 0;
    } else {
      tail = old->prev;
      tail->next = nullptr;
      --count;
    }
    delete old;
  }

  // The node must belong to this list.
  void Erase(Node* node)
  {
    if (node == head) {
      PopFront();
    } else if (node == tail) {
      PopBack();
    } else {
      node->prev->next = node->next;
      node->next->prev = node->prev;
      delete node;
      --count;
    }
  }

  // Removes the node after the given one; null means the first node.
  void EraseAfter(Node* node)
  {
    if (!node) {
      PopFront();
      return;
    }
    Node* victim = node->next;
    if (!victim)
      return;
    node->next = victim->next;
    if (victim->next)
      victim->next->prev = node;
    else
      tail = node;
    delete victim;
    --count;
  }

  // Removes the node in front of the given one; null means the last node.
  void EraseBefore(Node* node)
  {
    if (!node) {
      PopBack();
      return;
    }
    if (node->prev)
      Erase(node->prev);
  }

  // Erases the first node whose payload equals the value.
  bool Remove(const T& payload)
  {
    for (Node* node = head; node; node = node->next) {
      if (node->payload == payload) {
        Erase(node);
        return true;
      }
    }
    return false;
  }

  void Clear()
  {
    for (int i = count; i > 0 && head; --i) {
      Node* next = head->next;
      delete head;
      head = next;
    }
    head = tail = nullptr;
    count = 0;
  }

  // Exchanges the positions of two nodes of this list; payloads stay in their nodes.
  void SwapNodes(Node* a, Node* b)
  {
    if (a == b)
      return;
    if (b->next == a) {
      Node* t = a;
      a = b;
      b = t;
    }
    if (a->next == b) {
      // ... p a b n ...  becomes  ... p b a n ...
      Node* p = a->prev;
      Node* n = b->next;
      if (p)
        p->next = b;
      else
        head = b;
      if (n)
        n->prev = a;
      else
        tail = a;
      b->prev = p;
      b->next = a;
      a->prev = b;
      a->next = n;
      return;
    }
    Node* ap = a->prev;
    Node* an = a->next;
    Node* bp = b->prev;
    Node* bn = b->next;
    if (ap)
      ap->next = b;
    else
      head = b;
    if (an)
      an->prev = b;
    else
      tail = b;
    if (bp)
      bp->next = a;
    else
      head = a;
    if (bn)
      bn->prev = a;
    else
      tail = a;
    a->prev = bp;
    a->next = bn;
    b->prev = ap;
    b->next = an;
  }
};

} // namespace Ulmara
