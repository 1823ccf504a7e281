#pragma once
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"

#include <memory>
#include <vector>

namespace Ovenfly::Currency {

// Ends the wallet's waiting pie once a cycle has run and calls what the
// dialogs left to run after it. One for the process.
class SpinnerDelegate : public CPieLoading::Delegate {
public:
  static SpinnerDelegate& Instance();

  // The pie it ends, set by its owner and taken back before the pie goes.
  void Attach(CPieLoading* pie) { m_pPie = pie; }
  void Detach(const CPieLoading* pie)
  {
    if (m_pPie == pie)
      m_pPie = nullptr;
  }
  void SetModal(bool modal) { m_bModal = modal; }
  bool IsModal() const { return m_bModal; }
  // Takes the callback.
  void AddCallback(ButtonCallback* callback) { m_callbacks.emplace_back(callback); }

  void OnPieCycle() override { OnDone(m_pPie); }
  void OnDone(CPieLoading* pie);

private:
  CPieLoading* m_pPie = nullptr; // owned by the currency manager
  bool m_bModal = false;
  std::vector<std::unique_ptr<ButtonCallback>> m_callbacks;
};

} // namespace Ovenfly::Currency
