#include "Tools/WalletWireWriter.h"

#include <algorithm>
#include <openssl/evp.h>
#include <zlib.h>

namespace Tools {

namespace {

// Window bits -15 give a raw stream, 15 a zlib stream.
std::string RawDeflate(std::string_view bytes, int windowBits = -15)
{
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::string Line(std::string_view prefix, std::string_view text)
{
  std::string line(prefix);
  line += text;
  line += '\n';
  return line;
}

} // namespace

WalletWireWriter& WalletWireWriter::Raw(std::string_view bytes)
{
  m_wire += bytes;
  return *this;
}

WalletWireWriter& WalletWireWriter::Object(std::string_view type, size_t count)
{
  return Raw(Line("!", type)).Raw(Line("", std::to_string(count)));
}

WalletWireWriter& WalletWireWriter::Named(std::string_view name)
{
  return Raw(Line("&", name));
}

WalletWireWriter& WalletWireWriter::Text(std::string_view text, EWalletForm form)
{
  return Data('$', text, form);
}

WalletWireWriter& WalletWireWriter::Bytes(std::string_view bytes, EWalletForm form)
{
  return Data(':', bytes, form);
}

WalletWireWriter& WalletWireWriter::Data(char mark, std::string_view bytes, EWalletForm form)
{
  m_wire += mark;
  if (form == EWalletForm::Plain)
    return Raw(Line("", std::to_string(bytes.size()))).Raw(Line(bytes, {}));
  const std::string stored = form == EWalletForm::Deflate ? RawDeflate(bytes) : std::string(bytes);
  Raw(form == EWalletForm::Deflate ? "\n<deflate\n" : "\n<raw\n");
  Raw(Line("", std::to_string(stored.size()))).Raw(Line("", std::to_string(bytes.size())));
  return Raw(Line(stored, {}));
}

WalletWireWriter& WalletWireWriter::Number(int64_t value)
{
  return value < 0 ? Raw(Line("", std::to_string(value))) : Raw(Line("+", std::to_string(value)));
}

WalletWireWriter& WalletWireWriter::Amount(uint64_t value)
{
  return Raw(Line("+", std::to_string(value)));
}

WalletWireWriter& WalletWireWriter::Array(size_t count)
{
  return Raw(Line("[", std::to_string(count)));
}

WalletWireWriter& WalletWireWriter::Null()
{
  return Raw("_\n");
}

WalletWireWriter& WalletWireWriter::Reference(size_t index)
{
  return Raw(Line("@", std::to_string(index)));
}

WalletWireWriter& WalletWireWriter::Token(std::string_view text, std::string_view bytes, EWalletForm form)
{
  return Object("token", 2).Text(text, form).Bytes(bytes, form);
}

WalletWireWriter& WalletWireWriter::Save(std::string_view name, std::string_view data, int32_t number,
                                         EWalletForm form)
{
  return Object("save", 3).Text(name, form).Bytes(data, form).Number(number);
}

WalletWireWriter& WalletWireWriter::Bundle(std::string_view key, std::string_view value, EWalletForm form)
{
  return Object("bundle", 2).Text(key, form).Text(value, form);
}

std::string WalletSaveChunk(std::string_view record, const std::vector<SWalletSaveRange>& ranges)
{
  std::string chunk;
  for (const SWalletSaveRange& range : ranges)
    chunk += RawDeflate(range.offset < record.size() ? record.substr(range.offset, range.length) : std::string_view(),
                        15);
  return chunk;
}

std::string WalletSignature(std::string_view key, std::string_view covered)
{
  const std::string signed_ = std::string(key) + std::string(covered);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(signed_.data(), signed_.size(), digest, &length, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string WriteWalletResponse(const SWalletResponse& response, std::string_view key)
{
  const EWalletForm form = response.form;
  std::vector<std::string> fields;
  auto field = [&](std::string_view name) -> WalletWireWriter {
    WalletWireWriter writer;
    writer.Named(name);
    return writer;
  };
  auto add = [&](const WalletWireWriter& writer) { fields.push_back(writer.Wire()); };
  auto textField = [&](std::string_view name, const std::optional<std::string>& text, bool bytes) {
    if (text)
      add(bytes ? field(name).Bytes(*text, form) : field(name).Text(*text, form));
  };
  auto numberField = [&](std::string_view name, const std::optional<int64_t>& number) {
    if (number)
      add(field(name).Number(*number));
  };
  auto textArray = [&](std::string_view name, const std::optional<std::vector<std::string>>& texts) {
    if (!texts)
      return;
    WalletWireWriter writer = field(name);
    writer.Array(texts->size());
    for (const std::string& text : *texts)
      writer.Text(text, form);
    add(writer);
  };
  auto token = [&](std::string_view name, const std::optional<SWalletToken>& value) {
    if (value)
      add(field(name).Token(value->text, value->bytes, form));
  };

  textField("error", response.error, false);
  if (response.fields) {
    WalletWireWriter writer = field("fields");
    writer.Object(response.fieldsType, response.fields->size());
    for (const auto& [name, amount] : *response.fields)
      writer.Named(name).Amount(amount);
    add(writer);
  }
  textField("extra", response.extra, false);
  textField("request", response.request, true);
  textArray("rewards", response.rewards);
  token("player-token", response.playerToken);
  token("session-token", response.sessionToken);
  if (response.saves) {
    WalletWireWriter writer = field("saves");
    writer.Array(response.saves->size());
    for (const SWalletSave& save : *response.saves)
      writer.Save(save.name, save.data, save.number, form);
    add(writer);
  }
  numberField("rewards-iterator", response.rewardsIterator);
  numberField("pending-rewards", response.pendingRewards);
  if (response.bundles) {
    WalletWireWriter writer = field("bundles");
    writer.Array(response.bundles->size());
    for (const auto& [bundleKey, value] : *response.bundles)
      writer.Bundle(bundleKey, value, form);
    add(writer);
  }
  textArray("flags", response.flags);
  textField("bundle-url", response.bundleUrl, false);
  numberField("time", response.time);
  textField("redirect", response.redirect, false);
  for (const auto& [name, value] : response.otherFields)
    add(field(name).Raw(value));

  WalletWireWriter head;
  head.Object("response", 1 + fields.size() + (response.withSignature ? 1 : 0)).Text(response.requestId, form);
  std::string covered = head.Wire();
  for (const std::string& bytes : fields)
    covered += bytes;
  if (!response.withSignature)
    return covered;

  const std::string signature = response.signature ? *response.signature : WalletSignature(key, covered);
  const size_t at = response.signatureIndex < 0 ? fields.size()
                                                : std::min(fields.size(), static_cast<size_t>(response.signatureIndex));
  fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(at), field("signature").Bytes(signature, form).Wire());
  std::string wire = head.Wire();
  for (const std::string& bytes : fields)
    wire += bytes;
  return wire;
}

} // namespace Tools
