#pragma once

namespace Ovenfly::Shop {

// The shop's and the offers' phrases: a dictionary from the shop's content
// pack, in the game's dictionary list while the shop is loaded.
class CShopDictionary {
public:
  static constexpr const char* kResourceName = "Dictionary:Configs.Shop_Dictionary";
  static constexpr const char* kPackName = "SHOP_DICTIONARY";

  static CShopDictionary& GetInstance();

  // Nothing when loaded already, when the pack is still to come or when the
  // dictionary's file is missing.
  void Load();
  void Release();
  bool IsLoaded() const { return m_bLoaded; }

private:
  bool m_bLoaded = false;
};

// Starts the pack's download when downloads are possible and the pack is not
// ready; true while it downloads.
bool IsShopDictionaryDownloading();
// Mounts the pack once it exists.
void MountShopDictionaryPack();

} // namespace Ovenfly::Shop
