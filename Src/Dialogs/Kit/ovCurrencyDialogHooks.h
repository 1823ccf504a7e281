#pragma once
#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

// What the wallet gives its no-internet (62) and timeout (63) dialogs.
class ICurrencyRetryDialog {
public:
  // Takes the callback; null leaves none.
  virtual void SetRetryCallback(ButtonCallback* callback) = 0;
  // The code the player quotes to support; -1 shows none.
  virtual void SetSupportCode(int code) = 0;

protected:
  ~ICurrencyRetryDialog() = default;
};

// What the wallet reads of the dialogs its own wait for: the restaurant
// unlock dialog (34) while it fetches a content pack, the challenge start
// dialog (44) while it is busy.
class IContentPackDialog {
public:
  // 64 and 128: a content pack of the restaurant is being fetched.
  virtual int GetDownloadState() const = 0;

protected:
  ~IContentPackDialog() = default;
};
class IBusyDialog {
public:
  virtual bool IsBusy() const = 0;

protected:
  ~IBusyDialog() = default;
};

} // namespace Ovenfly
