#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"
#include "Src/Dialogs/Menu/ovSupportReport.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

// The support screen: shows the device id and the version, copies a support
// report to the clipboard and opens the maker's support page with the same
// facts in its query. Offline it shows the wallet's no-internet notice.
class CSupportDialog : public CGroupedMenuDialog, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "Support";
  enum EGroup : int { CancelButton = 1, CopyButton = 2, DeviceIdText = 3, VersionText = 4, ContactButton = 16 };

  // What the screen asks of the online parts; each unset one falls back to
  // the program's own.
  struct SSources {
    std::function<std::string()> deviceId;
    std::function<std::string()> socialId;
    std::function<bool()> activeMode;
  };

  explicit CSupportDialog(CGameData* gameData);
  ~CSupportDialog() override;

  void SetSources(SSources sources) { m_sources = std::move(sources); }
  void OnShow() override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;

  // The facts as a click would send them now.
  SSupportFacts GatherFacts() const;
  const std::string& GetDeviceId() const { return m_deviceId; }
  CButtonNode* GetCancelButton() const { return m_pCancel; }
  CButtonNode* GetCopyButton() const { return m_pCopy; }
  CButtonNode* GetContactButton() const { return m_pContact; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  void AfterBuild() override;

private:
  void CopyReport();
  void ContactSupport();

  SSources m_sources;
  std::string m_deviceId;              // never longer than kSupportDeviceIdLength
  CButtonNode* m_pCancel = nullptr;    // owned by the button list
  CButtonNode* m_pCopy = nullptr;      // owned by the button list
  CButtonNode* m_pContact = nullptr;   // owned by the button list
};

} // namespace Ovenfly
