/*
 * Checks wallet requests one at a time, with no manager and no server: the text they log, the
 * support code given for a status, and the string a request is stored as. The log test calls the
 * log methods directly and compares the whole captured text at once. The storage tests write a
 * request with GetStoredForm and read it back with CreateRequestFromString, which gives null when
 * the string cannot be rebuilt.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/System/Clock.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovLogRequest.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Currency/ovResetRequest.h"
#include "Src/Game/ovLogger.h"
#include "Tests/Ovenfly/LoggerCapture.h"

namespace {

using namespace Ovenfly::Currency;
using Ovenfly::Logging::Logger;
using Ovenfly::Logging::StringOutput;

class WalletLogLines : public LoggerCapture {
protected:
  // The log prefix holds the time, so it is fixed at 01:02:03; a running clock would make an exact
  // comparison impossible.
  void SetUp() override { Capture(1, 2, 3); }
};

struct WalletCancelRecorder : RequestDelegate {
  void OnCancelled(Request* request, int reason) override
  {
    seen = request;
    this->reason = reason;
  }
  Request* seen = nullptr;
  int reason = 0;
};

TEST_F(WalletLogLines, LinesCarryTheIdPrefixTheKindAndNestedDetails)
{
  CommandRequest command(nullptr, "daily", "{\"a\":1}");
  command.m_sRequestId = "a1b2c3d4e5";
  // The prefix takes at most four characters of the id: a1b2c3d4e5 is logged as [a1b2], while the
  // shorter abc below appears whole.
  command.LogFailed("timeout");
  Request::LogDetail("daily");
  // An empty detail writes no line at all, not even its tab.
  Request::LogDetail("");

  ResetRequest reset(nullptr);
  reset.m_sRequestId = "abc";
  reset.LogSent();
  reset.LogSucceeded();

  LogRequest log(nullptr, "text");
  WalletCancelRecorder recorder;
  log.m_pDelegate = &recorder;
  // With no id set the brackets stay empty. The cancel writes its line and also hands the request
  // and the reason to the delegate.
  log.Cancel(2);

  EXPECT_EQ(output->GetText(), "[01:02:03][a1b2] COMMAND failure [timeout]\n"
                               "\tdaily\n"
                               "[01:02:03][abc] RESET request\n"
                               "[01:02:03][abc] RESET success\n"
                               "[01:02:03][] LOG cancelled\n");
  EXPECT_EQ(recorder.seen, &log);
  EXPECT_EQ(recorder.reason, 2);
  EXPECT_EQ(Logger::Instance().GetIndent(), 0);
}

TEST(WalletSupportCode, EveryStatusHasItsCode)
{
  // Indexed by status. -1 means the status has no code (4, 12, 20, 21 and 25), and the codes do
  // not simply follow the status order: 5 gives 19 while 6 gives 2.
  const int expected[] = {0, 0, 0, 1, -1, 19, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, -1, 18};
  for (int32_t status = 0; status < 27; ++status)
    EXPECT_EQ(GetSupportCode(status), expected[status]) << "status " << status;
  EXPECT_EQ(GetSupportCode(-1), -1);
  EXPECT_EQ(GetSupportCode(27), -1);
}

TEST(WalletStoredForm, RestorableKindsRoundTripAndOthersWriteNothing)
{
  CommandRequest daily(nullptr, "daily", "");
  daily.m_bRestorable = true;
  // The fields hold both separators, so reading must end the kind at the first & and the name at
  // the first ; and leave a;b&c untouched.
  CommandRequest buy(nullptr, "buy", "{\"item\":\"a;b&c\"}");
  buy.m_bRestorable = true;
  CommandRequest passing(nullptr, "passing", "{}");
  ResetRequest reset(nullptr);
  LogRequest log(nullptr, "one\ntwo & three");

  EXPECT_EQ(daily.GetStoredForm(), "1&daily;");
  EXPECT_EQ(buy.GetStoredForm(), "1&buy;{\"item\":\"a;b&c\"}");
  EXPECT_EQ(passing.GetStoredForm(), "");
  EXPECT_EQ(reset.GetStoredForm(), "8&");
  EXPECT_EQ(log.GetStoredForm(), "11&one\ntwo & three");

  for (const CommandRequest* original : {&daily, &buy}) {
    std::unique_ptr<Request> rebuilt(CreateRequestFromString(nullptr, original->GetStoredForm()));
    ASSERT_TRUE(rebuilt);
    // Must hold before the static_cast below, which is valid only for a CommandRequest.
    ASSERT_EQ(rebuilt->m_eKind, kRequestCommand);
    const auto& command = static_cast<const CommandRequest&>(*rebuilt);
    EXPECT_EQ(command.m_sCommandName, original->m_sCommandName);
    EXPECT_EQ(command.m_sFields, original->m_sFields);
    EXPECT_EQ(command.m_iPriority, 30);
    // The flag is not part of the stored form, so the rebuilt command has it off although the
    // original had it on.
    EXPECT_FALSE(command.m_bRestorable);
    EXPECT_EQ(command.m_pDelegate, nullptr);
    EXPECT_EQ(command.m_iAttempt, 0);
    EXPECT_EQ(command.m_iStorageIndex, -1);
  }
  std::unique_ptr<Request> rebuiltReset(CreateRequestFromString(nullptr, "8&ignored"));
  ASSERT_TRUE(rebuiltReset);
  EXPECT_EQ(rebuiltReset->m_eKind, kRequestReset);
  EXPECT_EQ(rebuiltReset->m_iPriority, 50);
  std::unique_ptr<Request> rebuiltLog(CreateRequestFromString(nullptr, log.GetStoredForm()));
  ASSERT_TRUE(rebuiltLog);
  ASSERT_EQ(rebuiltLog->m_eKind, kRequestLog);
  EXPECT_EQ(static_cast<const LogRequest&>(*rebuiltLog).m_sText, "one\ntwo & three");
}

TEST(WalletStoredForm, BrokenFormsRebuildIntoNothing)
{
  // The first two lack the &, the third has an empty name and the fourth lacks the ; after its
  // name. The rest have a kind that is absent, not a number, or not one that can be rebuilt.
  const std::vector<std::string> broken = {"", "8", "1&;{}", "1&daily", "4&", "2&", "x&", "&daily;", "12&text"};
  for (const std::string& form : broken)
    EXPECT_EQ(CreateRequestFromString(nullptr, form), nullptr) << form;
}

} // namespace
