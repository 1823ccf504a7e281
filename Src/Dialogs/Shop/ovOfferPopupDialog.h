#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"

namespace Ovenfly {

namespace Shop {
class CShopTimer;
}
struct SRotatedText;

// A pop-up advertising the backend offer whose pop-up Name is the dialog's
// node name: its price, its countdown and a buy button, from a layout that
// arrives with the offer.
class COfferPopupDialog : public CBaseDialogNode,
                          public RVSWrapper::RVSDelegate,
                          public Ulmara::IEventHandler,
                          public CWalletHostHolder {
public:
  static constexpr float kRetryDelay = 0.33f;
  static constexpr const char* kResourceGroup = "OffersPopupDialogs";
  static constexpr const char* kResourceListFolder = "GUI\\SpecialOffers\\ResourceLists\\";

  // The name is the dialog table's and outlives the dialog.
  COfferPopupDialog(const char* name, int kind, CGameData* gameData);
  ~COfferPopupDialog() override;

  void Load(int step) override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void Update(float dt) override;
  void Clear() override;
  // Opens now when nothing stands in the way, else retries every 0.33 s.
  bool RequestOpen() override;
  void ReleaseLayout() override;
  virtual void Buy();
  virtual void StorePriority(int priority);

  void OnEvent(const Ulmara::SEvent* event) override;
  void OnOfferUpdated(RVSWrapper::SOffer* offer) override;

  // Looked up at each use: the backend frees offers it removes.
  RVSWrapper::SOffer* GetOffer() const;
  Shop::CShopTimer* GetTimer() const { return m_pTimer.get(); }
  const std::string& GetResourceListPath() const { return m_resourceListPath; }
  IObject* GetPriceText() const { return m_pPriceText; }
  size_t GetRotatedTextCount() const { return m_rotatedTexts.size(); }

protected:
  // A button over a nested layout (any object when anyKind), added to the
  // dialog's buttons; null for another kind.
  CButton* MakeButton(IObject* object, ButtonCallback* action, int set, bool anyKind = false);

  std::vector<IObject*> m_spines;
  std::string m_resourceListPath;
  std::vector<std::unique_ptr<SRotatedText>> m_rotatedTexts;
  IObject* m_pPriceText = nullptr;
  std::unique_ptr<Shop::CShopTimer> m_pTimer;

private:
  void Subscribe();
  void Unsubscribe();
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
