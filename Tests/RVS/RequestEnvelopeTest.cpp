/*
 * Builds request envelopes through a RequestBuilder and compares the JSON with what the commands,
 * the session, a blob and the modules put in. Each test starts from a fresh rig whose settings the
 * builder and both commands share, with the wall clock fixed, so the local time in an id is known.
 * State goes in through the rig's session, its references or the builder's data, and comes out in
 * the envelope that Build returns. A builder can be built repeatedly: commands and blob texts stay
 * in its data, and Build reads the session anew.
 */
#include <gtest/gtest.h>

#include "Platform/System/Clock.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/DLCI.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/RVS/RvsFakes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

// The value of an id: base 36, least significant digit first.
uint64_t EnvelopeIdValue(const std::string& id)
{
  uint64_t value = 0;
  // The walk starts at the back, where the most significant digit is: "01" gives 1, then 1 * 36 +
  // 0 = 36.
  for (auto digit = id.rbegin(); digit != id.rend(); ++digit)
    value = value * 36 + uint64_t(*digit <= '9' ? *digit - '0' : *digit - 'A' + 10);
  return value;
}

struct EnvelopeContentId : RVS::Context::DLCI {
  void OnDownloadProgress(int, int64_t, int64_t) override {}
  std::string GetContentId() const override { return "content-7"; }
};

struct EnvelopeModule : RVS::Modules::BaseModule {
  EnvelopeModule() : BaseModule("Envelope") {}
  void FillRequest(nlohmann::json& data) override { data["lcid"] = "board-content"; }
};

class RvsEnvelope : public ::testing::Test {
protected:
  RvsEnvelope()
  {
    // The source counts microseconds, so the local time in milliseconds is 1700000000000. It is
    // set before the rig is made, so the rig starts under the fixed clock.
    Platform::System::SetWallClockSource([] { return int64_t(1700000000000) * 1000; });
    rig = std::make_unique<RvsClientRig>();
    buy.Init(&rig->settings);
    refresh.Init(&rig->settings);
  }
  ~RvsEnvelope() override { Platform::System::SetWallClockSource(nullptr); }

  std::unique_ptr<RvsClientRig> rig;
  RVS::Commands::Buy buy;
  RVS::Commands::Refresh refresh;
};

TEST_F(RvsEnvelope, NonRepeatableCommandStaysOnceAtTheEndWithItsLatestData)
{
  RVS::Utils::RequestBuilder builder(0.0f, &rig->settings);
  RVS::Utils::RequestData& data = builder.GetData();
  const nlohmann::json first = {{"n", 1}}, second = {{"n", 2}};
  data.AddCommand(buy, nullptr);
  data.AddCommand(refresh, &first);
  data.AddCommand(buy, nullptr);
  data.AddCommand(refresh, &second);
  const nlohmann::json envelope = builder.Build().envelope;
  EXPECT_EQ(envelope["cmd"], "buy:buy:refresh");
  // A command added with null data has {"code": 0} as its entry. Refresh keeps one entry, moved
  // behind the later buy and holding n = 2, so cmd, ccd and ct all have three places.
  EXPECT_EQ(envelope["data"]["ccd"], (nlohmann::json{{{"code", 0}}, {{"code", 0}}, second}));
  EXPECT_EQ(envelope["data"]["ct"].size(), 3u);
}

TEST_F(RvsEnvelope, WithoutServerTimeTheStampsAreZeroAndTheIdTakesTheLocalClock)
{
  RVS::Utils::RequestBuilder builder(0.0f, &rig->settings);
  builder.GetData().AddCommand(buy, nullptr);
  const nlohmann::json envelope = builder.Build().envelope;
  // The dumped text is searched because nlohmann treats 0 and 0.0 as equal; only the text shows
  // that the stamp is a floating-point number.
  EXPECT_NE(envelope.dump().find("\"ct\":[0.0]"), std::string::npos) << envelope.dump();
  const uint64_t id = EnvelopeIdValue(envelope["id"]);
  // The local milliseconds plus the process's request count.
  EXPECT_GE(id, 1700000000000u);
  EXPECT_LT(id, 1700000000000u + 100000u);

  // Digits run from the least significant one.
  const uint64_t count = EnvelopeIdValue(RVS::Utils::MakeRequestId(0)) + 1;
  EXPECT_EQ(RVS::Utils::MakeRequestId(36 - count), "01");
  EXPECT_EQ(RVS::Utils::MakeRequestId(35 - count - 1), "Z");

  // With a server time, the stamps and the id follow it.
  rig->utils->GetHelper().SetServerStamp(5000);
  const nlohmann::json timed = builder.Build().envelope;
  EXPECT_EQ(timed["data"]["ct"], nlohmann::json::array({5000.0}));
  EXPECT_LT(EnvelopeIdValue(timed["id"]), 5000u + 100000u);
}

TEST_F(RvsEnvelope, SessionEntryCarriesTimeAndPausesOnlyOnceTimeWasActive)
{
  RVS::Utils::RequestBuilder builder(0.0f, &rig->settings);
  EXPECT_FALSE(builder.Build().envelope["data"].contains("sess"));
  rig->session.data.sessionId = "s-1";
  rig->session.data.pauses = 3;
  // Pauses are already 3, but without active time the entry holds the session id alone.
  EXPECT_EQ(builder.Build().envelope["data"]["sess"], (nlohmann::json{{"sid", "s-1"}}));
  rig->session.data.activeSeconds = 2.5006f;
  rig->session.data.activeTimeMs = 1000;
  const nlohmann::json sess = builder.Build().envelope["data"]["sess"];
  // The 2.5006 active seconds join the 1000 ms already counted: 3500.6, cut to 3500 rather than
  // rounded to 3501. Build also writes that sum back to the session.
  EXPECT_EQ(sess, (nlohmann::json{{"sid", "s-1"}, {"time", 3500.0}, {"pauses", 3}}));
  EXPECT_EQ(rig->session.data.activeTimeMs, 3500u);
}

TEST_F(RvsEnvelope, BlobTextsGoWithEveryEnvelopeUntilReset)
{
  RVS::Utils::RequestBuilder builder(0.0f, &rig->settings);
  RVS::Context::Blob blob;
  builder.SetBlob(blob);
  // A blob without content still sends an entry, the four-letter string "null" and not a JSON
  // null.
  EXPECT_EQ(builder.Build().envelope["data"]["blobs"], (nlohmann::json{{"Offers", "null"}}));
  const uint8_t content[] = {'o', 'f', 'f', 'e', 'r'};
  ASSERT_TRUE(blob.Update(content, sizeof content));
  builder.SetBlob(blob);
  const nlohmann::json expected = {{"Offers", blob.GetStoredText()}};
  EXPECT_EQ(builder.Build().envelope["data"]["blobs"], expected);
  EXPECT_EQ(builder.Build().envelope["data"]["blobs"], expected);
  // Two SetBlob calls and three builds leave the name in the list once.
  EXPECT_EQ(builder.GetData().sentBlobs, std::vector<std::string>{"Offers"});
  builder.Reset();
  EXPECT_FALSE(builder.Build().envelope["data"].contains("blobs"));
}

TEST_F(RvsEnvelope, EnvelopeCarriesEveryKeyItsStateCalls)
{
  EnvelopeContentId dlc;
  EnvelopeModule module;
  rig->references.dlc = &dlc;
  rig->manager.modules = {&module};
  rig->settings.SetReferences(rig->references);
  rig->settings.gameVersion = "2.0.1";
  rig->settings.sandbox = true;
  rig->session.data.requestIndex = 4;
  RVS::Utils::RequestBuilder builder(0.0f, &rig->settings);
  builder.playerId = "p-9";
  builder.force = true;
  const nlohmann::json envelope = builder.Build().envelope;
  EXPECT_EQ(envelope["v"], "1.0");
  EXPECT_EQ(envelope["cmd"], "");
  // The whole object is compared, so a surplus key fails as well: no sess without a session id, no
  // blobs without a blob. With no commands, ct and ccd are still there as empty arrays.
  const nlohmann::json expected = {{"gv", "2.0.1"},      {"ct", nlohmann::json::array()},
                                   {"cid", "content-7"}, {"sandbox", true},
                                   {"pid", "p-9"},       {"ccd", nlohmann::json::array()},
                                   {"ri", 4},            {"lcid", "board-content"},
                                   {"force", true}};
  EXPECT_EQ(envelope["data"], expected);
}

} // namespace
