#pragma once
#include <fstream>
#include <string>

#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/UrlLauncher.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

// The notices over the real dialog manager, with one web page set in the
// online settings, the launcher only logging, and the connection as a test
// fixes it.
namespace NoticesSupport {

class NoticesFixture : public WalletDialogsSupport::WalletDialogsFixture {
protected:
  NoticesFixture(const char* setting, const char* page) : m_setting(setting), m_page(page) {}
  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
    Platform::System::SetDataFolder(TestDir() + "/");
    std::ofstream(TestDir() + "/online.json") << "{\"" << m_setting << "\":\"" << m_page << "\"}";
    Platform::System::SetUrlOpener(std::string());
  }
  void TearDown() override
  {
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetDataFolder("");
    WalletDialogsFixture::TearDown();
  }
  static void Online(bool online)
  {
    Platform::System::FixInternetConnectionProfile(Platform::System::ConnectionProfile{
        online ? Platform::System::NetworkConnectivityLevel::InternetAccess
               : Platform::System::NetworkConnectivityLevel::None});
  }
  // How often the page was handed to the launcher since the log was cleared.
  int Opened() const
  {
    int opened = 0;
    for (const std::string& line : HUDTest::LoggedLines())
      opened += line.rfind("OpenUrl: " + m_page, 0) == 0;
    return opened;
  }

private:
  std::string m_setting;
  std::string m_page;
};

} // namespace NoticesSupport
