#include <gtest/gtest.h>

#include "RVS/Context/Blob.h"
#include "RVS/Context/Settings.h"
#include "RVS/Utils/Base64.h"
#include "Tests/RVS/RvsFakes.h"

#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using RVS::Context::Settings;

TEST(RvsSettings, SameFacebookIdTwiceWritesOnceAndAnswersFalse)
{
  RvsClientRig rig;
  rig.session.reopenAnswer = true;
  EXPECT_TRUE(rig.settings.SetFacebookId("fb-1", true));
  EXPECT_EQ(rig.utils->GetValue("RVS::ID::FB"), "fb-1");
  EXPECT_EQ(rig.settings.GetFacebookIdState(), Settings::kIdSet);
  // Anything written the second time would replace this mark.
  rig.utils->SetValue("RVS::ID::FB", "mark");
  EXPECT_FALSE(rig.settings.SetFacebookId("fb-1", true));
  EXPECT_EQ(rig.utils->GetValue("RVS::ID::FB"), "mark");
  EXPECT_EQ(rig.session.reopens, 1);

  EXPECT_FALSE(rig.settings.SetFacebookId("", false));
  EXPECT_EQ(rig.settings.GetFacebookIdState(), Settings::kIdEmpty);
  EXPECT_EQ(rig.session.reopens, 1);

  // A stopped session is not reopened.
  rig.session.state = RvsFakeSession::Stopped;
  EXPECT_FALSE(rig.settings.SetFacebookId("fb-2", true));
  EXPECT_EQ(rig.session.reopens, 1);
}

TEST(RvsSettings, IdsWithoutASessionKeepOnlyTheirState)
{
  RvsClientRig rig(false);
  EXPECT_EQ(rig.settings.GetFacebookIdState(), Settings::kIdUnknown);
  EXPECT_FALSE(rig.settings.SetFacebookId("fb", true));
  rig.settings.SetDeviceId("device");
  EXPECT_EQ(rig.settings.GetFacebookIdState(), Settings::kIdSet);
  EXPECT_EQ(rig.utils->GetValue("RVS::ID::FB"), "");
  EXPECT_EQ(rig.utils->GetValue("RVS::ID::DID"), "");
  EXPECT_EQ(rig.utils->GetValue("RVS::IDSTATE::DID"), "YES");
}

TEST(RvsSettings, NickQueuesPlayerDataOnlyAfterLoadAndOnlyWhenChanged)
{
  RvsClientRig rig;
  EXPECT_TRUE(rig.settings.SetNick("before"));
  EXPECT_TRUE(rig.session.playerData.empty());
  EXPECT_EQ(rig.utils->GetValue("RVS::NICK"), "before");
  rig.settings.Load();
  rig.settings.SetNick("before");
  rig.settings.SetNick("after");
  ASSERT_EQ(rig.session.playerData.size(), 1u);
  EXPECT_EQ(rig.session.playerData[0], (std::pair<std::string, std::string>{"nick", "after"}));
}

TEST(RvsSettings, LoadFillsTheEmptyValuesAndTheSandboxMarkSurvives)
{
  RvsClientRig rig;
  rig.utils->SetValue("RVS::ID::FB", "stored-fb");
  rig.utils->SetValue("RVS::TOKEN", "tok");
  rig.settings.nickName = "given";
  rig.settings.SetSandbox(true);
  rig.settings.SetSandbox(false);
  EXPECT_TRUE(rig.settings.sandbox);
  rig.settings.Load();
  EXPECT_TRUE(rig.settings.loaded);
  EXPECT_TRUE(rig.settings.sandbox);
  EXPECT_EQ(rig.settings.facebookId, "stored-fb");
  EXPECT_EQ(rig.settings.token, "tok");
  EXPECT_EQ(rig.settings.nickName, "given");
  EXPECT_EQ(rig.settings.deviceId, rig.utils->GetDeviceId());
  EXPECT_FALSE(rig.settings.deviceId.empty());
  EXPECT_FALSE(rig.settings.gameVersion.empty());
  EXPECT_EQ(rig.utils->GetValue("RVS::ID::DID"), rig.settings.deviceId);
  EXPECT_EQ(rig.utils->GetValue("RVS::NICK"), "given");

  Settings restarted;
  restarted.SetReferences(rig.references);
  restarted.Load();
  EXPECT_TRUE(restarted.sandbox);
  EXPECT_EQ(restarted.nickName, "given");
}

class RvsBlobTest : public ::testing::Test {
protected:
  RVS::Context::Blob& Register()
  {
    auto blob = std::make_unique<RVS::Context::Blob>();
    blob->Init(&rig.settings);
    RVS::Context::Blob& registered = *blob;
    EXPECT_TRUE(rig.settings.RegisterBlob(std::move(blob)));
    registered.changedListeners.Add([this](RVS::Context::Blob*, bool fromStorage) { changes.push_back(fromStorage); });
    return registered;
  }
  static std::string Content(const RVS::Context::Blob& blob)
  {
    return std::string(blob.GetContent().begin(), blob.GetContent().end());
  }
  static bool UpdateWith(RVS::Context::Blob& blob, const std::string& bytes)
  {
    return blob.Update(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  }

  RvsClientRig rig;
  std::vector<bool> changes;
};

TEST_F(RvsBlobTest, UpdateStoresAndSendsButOnlyUncompressChangesTheContent)
{
  RVS::Context::Blob& blob = Register();
  ASSERT_TRUE(UpdateWith(blob, "{\"offers\":[1,2,3]}"));
  EXPECT_EQ(Content(blob), "");
  EXPECT_TRUE(changes.empty());
  ASSERT_EQ(rig.session.blobsSent.size(), 1u);
  EXPECT_EQ(rig.session.blobsSent[0], &blob);
  EXPECT_EQ(rig.utils->GetValue("RVS::BLOB~Offers"), blob.GetStoredText());

  ASSERT_TRUE(blob.Uncompress(blob.GetStoredText(), false));
  EXPECT_EQ(Content(blob), "{\"offers\":[1,2,3]}");
  EXPECT_EQ(changes, std::vector<bool>{false});

  // The next run finds it in storage.
  Settings restarted;
  restarted.SetReferences(rig.references);
  auto again = std::make_unique<RVS::Context::Blob>();
  again->Init(&restarted);
  RVS::Context::Blob& loaded = *again;
  ASSERT_TRUE(restarted.RegisterBlob(std::move(again)));
  EXPECT_EQ(Content(loaded), "{\"offers\":[1,2,3]}");
}

TEST_F(RvsBlobTest, UnregisteredBlobIsStoredButNotSent)
{
  RVS::Context::Blob blob;
  blob.Init(&rig.settings);
  ASSERT_TRUE(UpdateWith(blob, "x"));
  EXPECT_TRUE(rig.session.blobsSent.empty());
  EXPECT_FALSE(rig.utils->GetValue("RVS::BLOB~Offers").empty());
}

TEST_F(RvsBlobTest, NullEmptiesAndTellsWhileNonZlibTextChangesNothing)
{
  RVS::Context::Blob& blob = Register();
  ASSERT_TRUE(UpdateWith(blob, "kept"));
  ASSERT_TRUE(blob.Uncompress(blob.GetStoredText(), true));
  changes.clear();

  for (const char* text : {"bm90IHpsaWI=", "!!!", ""}) {
    EXPECT_FALSE(blob.Uncompress(text, false)) << text;
    EXPECT_EQ(Content(blob), "kept");
  }
  EXPECT_TRUE(changes.empty());

  EXPECT_TRUE(blob.Uncompress(nullptr, false));
  EXPECT_EQ(blob.GetContentSize(), 0);
  EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(RvsBlobTest, ContentAboveOneMebibyteFailsWithItsMessage)
{
  std::vector<std::pair<int, std::string>> lines;
  rig.console.SetOutput([&](int level, const char* text) {
    lines.emplace_back(level, text);
    return true;
  });
  RVS::Context::Blob& blob = Register();
  ASSERT_TRUE(UpdateWith(blob, "small"));
  const std::string stored = blob.GetStoredText();
  std::mt19937 noise(122);
  std::string big(1100000, '\0');
  for (char& c : big)
    c = char(noise());
  EXPECT_FALSE(UpdateWith(blob, big));
  EXPECT_EQ(blob.GetStoredText(), stored);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, RVS::Utils::kError);
  EXPECT_EQ(lines[0].second, "Blob::Update Failed Offers:-5.");

  // Stored content that unpacks past the limit is refused the same way.
  std::string zeros(1100000, '\0');
  std::vector<Bytef> packed(compressBound(uLong(zeros.size())));
  uLongf packedLength = uLongf(packed.size());
  ASSERT_EQ(compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(zeros.data()), zeros.size()), Z_OK);
  const std::string text = RVS::Utils::Base64Encode({reinterpret_cast<const char*>(packed.data()), packedLength});
  EXPECT_FALSE(blob.Uncompress(text, false));
  EXPECT_EQ(lines.back().second, "Blob::Uncompress failed Offers:-5.");
}

TEST(RvsBase64, PaddedEncodingAndDecodingThatStopsAtTheFirstStranger)
{
  EXPECT_EQ(RVS::Utils::Base64Encode("f"), "Zg==");
  EXPECT_EQ(RVS::Utils::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(RVS::Utils::Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(RVS::Utils::Base64Decode("Zm9vYmFy"), "foobar");
  EXPECT_EQ(RVS::Utils::Base64Decode("Zm8=Zm9v"), "fo");
  EXPECT_EQ(RVS::Utils::Base64Decode("Zm9v*YmFy"), "foo");
  const std::string bytes("\x00\xff\x10\x80", 4);
  EXPECT_EQ(RVS::Utils::Base64Decode(RVS::Utils::Base64Encode(bytes)), bytes);
}

} // namespace
