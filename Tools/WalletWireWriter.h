#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The wallet server's side of the wallet wire encoding, for fixtures and the
// test server: values of every mark, answers and their signatures.
namespace Tools {

// How a text or byte string is stored: plain, deflated, or in the
// compressed form's "raw" method.
enum class EWalletForm { Plain, Deflate, Raw };

class WalletWireWriter {
public:
  WalletWireWriter& Object(std::string_view type, size_t count);
  WalletWireWriter& Named(std::string_view name);
  WalletWireWriter& Text(std::string_view text, EWalletForm form = EWalletForm::Plain);
  WalletWireWriter& Bytes(std::string_view bytes, EWalletForm form = EWalletForm::Plain);
  WalletWireWriter& Number(int64_t value);
  WalletWireWriter& Amount(uint64_t value);
  WalletWireWriter& Array(size_t count);
  WalletWireWriter& Null();
  WalletWireWriter& Reference(size_t index);
  // "token": the text part and the byte part.
  WalletWireWriter& Token(std::string_view text, std::string_view bytes, EWalletForm form = EWalletForm::Plain);
  WalletWireWriter& Save(std::string_view name, std::string_view data, int32_t number,
                         EWalletForm form = EWalletForm::Plain);
  WalletWireWriter& Bundle(std::string_view key, std::string_view value, EWalletForm form = EWalletForm::Plain);
  WalletWireWriter& Raw(std::string_view bytes);

  const std::string& Wire() const { return m_wire; }

private:
  WalletWireWriter& Data(char mark, std::string_view bytes, EWalletForm form);

  std::string m_wire;
};

struct SWalletToken {
  std::string text;
  std::string bytes;
};

struct SWalletSave {
  std::string name;
  std::string data;
  int32_t number = 0;
};

// One "response" object; fields left empty are not written. Named fields go
// in the order below, the signature last unless signatureIndex says where.
struct SWalletResponse {
  std::string requestId;
  std::optional<std::string> error;
  std::optional<std::map<std::string, uint64_t>> fields;
  std::string fieldsType = "currencies";
  std::optional<std::string> extra;
  std::optional<std::string> request;
  std::optional<std::vector<std::string>> rewards;
  std::optional<SWalletToken> playerToken;
  std::optional<SWalletToken> sessionToken;
  std::optional<std::vector<SWalletSave>> saves;
  std::optional<int64_t> rewardsIterator;
  std::optional<int64_t> pendingRewards;
  std::optional<std::vector<std::pair<std::string, std::string>>> bundles;
  std::optional<std::vector<std::string>> flags;
  std::optional<std::string> bundleUrl;
  std::optional<int64_t> time;
  std::optional<std::string> redirect;
  // Named fields the client does not know: the name and the encoded value.
  std::vector<std::pair<std::string, std::string>> otherFields;
  // Of every text and byte string.
  EWalletForm form = EWalletForm::Plain;
  bool withSignature = true;
  // Written instead of the computed signature.
  std::optional<std::string> signature;
  // Among the fields after the request id; -1 puts it last.
  int signatureIndex = -1;
};

// A byte range of a save record.
struct SWalletSaveRange {
  size_t offset = 0;
  size_t length = 0;
};

// The data of a cloud save: one zlib stream per range of the record, in
// order, each range cut at the record's end.
std::string WalletSaveChunk(std::string_view record, const std::vector<SWalletSaveRange>& ranges);

// SHA-256 of the key followed by the bytes the signature covers.
std::string WalletSignature(std::string_view key, std::string_view covered);

// The object, signed with the key over every byte but its signature field.
std::string WriteWalletResponse(const SWalletResponse& response, std::string_view key);

} // namespace Tools
