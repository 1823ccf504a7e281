#pragma once
#include "Currency/Binary/Builder.h"
#include "Currency/Binary/ValueWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The request objects of the wallet protocol, each written onto the message
// being built. The token is the message's first field.
namespace currency {

using TextMap = std::map<std::string, std::string>;

// The "meta" object in front of every message, written for levels above 1.
void WriteMetaHeader(binary::BuilderDelegate& message, int protocolLevel);

void WriteCreate(binary::BuilderDelegate& message, std::string_view requestId);
void WriteMigrate(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                  std::string_view version, std::string_view platform, std::string_view region,
                  const std::map<std::string, uint64_t>& currencies, const TextMap& states);
void WriteLogin(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                const TextMap& identities, std::string_view version, std::string_view platform,
                std::string_view region, const std::vector<std::string>& saveNames);
void WriteLogout(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                 const TextMap& saves);
// fields: the second form of "get", when given.
void WriteGet(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
              double rewardsIterator, const std::vector<std::string>* fields = nullptr);
void WriteReward(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token);
// body: the second form of "custom", when given.
void WriteCustom(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                 std::string_view command, const std::string* body = nullptr);
void WriteReset(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token);
void WriteSave(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
               const TextMap& saves);
void WriteLog(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
              std::string_view text);

} // namespace currency
