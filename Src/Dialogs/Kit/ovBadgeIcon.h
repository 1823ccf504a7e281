#pragma once
#include <string>

#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"

namespace Ovenfly {

// The small counter over a button or dialog element: a number from 0 to 99
// on a one-digit or two-digit background, built from the parts of a nested
// layout marked by "UI_BadgeIconPart".
class CBadgeIcon {
public:
  static constexpr int kPartCapacity = 3;

  // With a container, built from it at (0, 0) with scale 1.
  explicit CBadgeIcon(IObject* container = nullptr);
  virtual ~CBadgeIcon() = default;
  CBadgeIcon(const CBadgeIcon&) = delete;
  CBadgeIcon& operator=(const CBadgeIcon&) = delete;

  // Takes the parts of the container's nested layout; parts beyond the
  // arrays' room are refused with a log line.
  virtual void Build(IObject* container, float x, float y, float scaleX, float scaleY);
  virtual void Render();
  virtual void Draw() { Render(); }
  virtual void SetPosition(const Vector2& offset);
  // Clamped to 0 to 99.
  virtual void SetCount(int count);
  virtual void SetVisible(bool visible) { m_bVisible = visible; }

  int GetCount() const { return m_iCount; }
  // The centre of the background the count is drawn on; (0, 0) without one.
  Vector2 GetBackgroundCenter() const;
  const std::string& GetCountText() const { return m_countText; }
  bool IsVisible() const { return m_bVisible; }

protected:
  CTextDataArray m_countArray{1};
  CSpriteDataArray m_oneDigit{kPartCapacity};
  CSpriteDataArray m_twoDigits{kPartCapacity};
  int m_iCount = 0;
  std::string m_countText;
  bool m_bVisible = true;
};

// The badge of a callback button: it also shows and hides the container and
// the parts it was built from to match the count.
class CNewBadgeIcon : public CBadgeIcon {
public:
  explicit CNewBadgeIcon(IObject* container);

  void SetCount(int count) override;
  void SetVisible(bool visible) override;

private:
  IObject* m_pContainer; // not owned
};

} // namespace Ovenfly
