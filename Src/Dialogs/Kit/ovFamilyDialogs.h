#pragma once

namespace Ovenfly {

// What the dialog manager passes on to dialogs of the families, which rank
// above it: a dialog answers by deriving from the interface, and a dialog of
// that id that does not (a plain one) is left alone.

// The holiday present: the occasion it asks the wallet server for, and its
// own rules for opening.
class IHolidayDialog {
public:
  virtual void RequestOccasion(const char* name) = 0;
  virtual bool RequestOpen() = 0;

protected:
  ~IHolidayDialog() = default;
};
// The holiday's daily bonus: opens when one is due.
class IHolidayDailyBonusDialog {
public:
  virtual void OpenWhenDue() = 0;

protected:
  ~IHolidayDailyBonusDialog() = default;
};
// The merchandise dialog: shows the stored ribbon.
class IMerchandiseDialog {
public:
  virtual void Refresh() = 0;

protected:
  ~IMerchandiseDialog() = default;
};
// The update notice: the mode it opens in.
class IUpdatesDialog {
public:
  virtual void Show(int mode) = 0;

protected:
  ~IUpdatesDialog() = default;
};
// The slot machine: back to its idle display.
class ISlotMachineDialog {
public:
  virtual void ResetDisplay() = 0;

protected:
  ~ISlotMachineDialog() = default;
};
// A dialog about one restaurant (the information, the unlock): the
// restaurant its next showing is for.
class ILocationDialog {
public:
  virtual void SetLocation(int restaurant) = 0;
  virtual int GetLocation() const = 0;

protected:
  ~ILocationDialog() = default;
};
// The coming-soon dialog's two openings, each with its own layout.
class IComingSoonDialog {
public:
  virtual void ShowForRestaurant() = 0;
  virtual void ShowForMap() = 0;

protected:
  ~IComingSoonDialog() = default;
};
// The unlock dialog of a locked map: the map by its registered name.
class IMapUnlockDialog {
public:
  virtual void SetMapName(const char* name) = 0;

protected:
  ~IMapUnlockDialog() = default;
};
// The options: a slider drag ends without its value.
class IOptionsDialog {
public:
  virtual void CancelSliderDrag() = 0;

protected:
  ~IOptionsDialog() = default;
};
// The level-up dialog: whether it leaves the cloud sign-in prompt pending.
class ILevelUpDialog {
public:
  virtual void SetCloudSignInPending(bool pending) = 0;

protected:
  ~ILevelUpDialog() = default;
};

} // namespace Ovenfly
