#pragma once
#include <cstddef>

// The most an answer's record keeps of each field. Values are read before the
// signature is checked and may arrive deflated, so without these a small
// message could make the record gigabytes; a value past its bound refuses the
// answer.
namespace currency::bounds {

// Request ids are 36 characters; a longer one matches no request.
constexpr size_t kRequestId = 36;
// The longest status name is 15 characters.
constexpr size_t kStatusName = 32;
// Twice a SHA-256 digest: a signature of another length is still read, and
// told wrong.
constexpr size_t kSignature = 64;
// A host name of at most 253 characters, brackets, ":" and a port.
constexpr size_t kRedirect = 262;
// The longest address the program opens.
constexpr size_t kUrl = 4096;
// Each part of a token.
constexpr size_t kTokenPart = 4096;
// The extra answers of one command and the request's echo: small JSON.
constexpr size_t kExtra = size_t(64) << 10;
// Rewards granted since the last stamp, each a small JSON object.
constexpr size_t kRewards = 4096;
constexpr size_t kReward = 4096;
// The cloud copy holds one chunk per region of the two save records (a few
// dozen), each at most the game record's 275,576-byte chunk buffer.
constexpr size_t kSaves = 128;
constexpr size_t kSaveName = 64;
constexpr size_t kSaveData = 275576;
constexpr size_t kBundles = 1024;
constexpr size_t kBundleText = 4096;
constexpr size_t kFlags = 256;
constexpr size_t kFlag = 256;
// Totals and, per restaurant, each appliance, ingredient and interior item:
// a few thousand names at most.
constexpr size_t kFields = 65536;

} // namespace currency::bounds
