/*
 * Forwards posted tasks to the manager and copies or resets an object's references.
 */
#include "RVS/Object.h"

#include "Platform/System/Log.h"

namespace RVS {

void Object::Post(Task task) const
{
  if (!m_references.manager) {
    Platform::System::LogTagged("RVS", "a task posted before the manager is known is dropped");
    return;
  }
  m_references.manager->Post(std::move(task));
}

void Object::Init(const Object* other)
{
  // The pointers are copied once, so later changes in the other object do not show here.
  if (other)
    m_references = other->m_references;
  else
    Clear();
}

void Object::Clear() { m_references = {}; }

} // namespace RVS
