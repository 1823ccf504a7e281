/*
 * Builds the request objects field by field on the message the caller passes in. WriteFixed serves
 * requests with a token and a field count known in advance; login, logout and get count through
 * RequestWriter instead. Field order matters: an unnamed value is known by its position, and Named
 * gives its name to the value written next. The request id closes every request.
 */
#include "Currency/RequestMessages.h"

#include "Currency/Binary/NestedBuilder.h"
#include "Currency/RequestWriter.h"

namespace currency {

namespace {

// An object of named values with a known count.
template <typename Map, typename WriteEntry>
void WriteMapObject(binary::NestedBuilder& parent, std::string_view type, const Map& map, WriteEntry writeEntry)
{
  // The count goes out before the entries, so the loop must write exactly map.size() values:
  // writeEntry has to write one value, no more and no less, for each name.
  binary::ObjectBuilder object;
  if (!parent.BeginObject(object, static_cast<int>(map.size()), type))
    return;
  for (const auto& [name, value] : map) {
    object.Named(name);
    writeEntry(object, value);
  }
  object.End();
}

void WriteSavesObject(binary::NestedBuilder& parent, const TextMap& saves)
{
  // Save data goes out as a byte value, while the states of a migrate request go out as text.
  WriteMapObject(parent, "saves", saves,
                 [](binary::ObjectBuilder& object, const std::string& data) { object.Buffer(data, true); });
}

void WriteTextArray(binary::NestedBuilder& parent, const std::vector<std::string>& texts)
{
  // An empty list still writes an array, with a count of 0.
  binary::ArrayBuilder array;
  if (!parent.BeginArray(array, static_cast<int>(texts.size())))
    return;
  for (const std::string& text : texts)
    array.String(text, true);
  array.End();
}

// The messages of a fixed shape: the token, what fill writes, the id.
template <typename Fill>
void WriteFixed(binary::BuilderDelegate& message, std::string_view name, int count, std::string_view requestId,
                const binary::ValueWriter& token, Fill fill)
{
  // The count must take in the token and the request id besides what fill writes: a fill of one
  // value needs 3.
  binary::ObjectBuilder request;
  request.Begin(message, count, name);
  request.Value(token);
  fill(request);
  WriteRequestIdField(request, requestId);
  request.End();
}

void NoFields(binary::ObjectBuilder&) {}

} // namespace

void WriteMetaHeader(binary::BuilderDelegate& message, int protocolLevel)
{
  if (protocolLevel <= 1)
    return;
  binary::ObjectBuilder meta;
  meta.Begin(message, 1, "meta");
  meta.Number(protocolLevel);
  meta.End();
}

void WriteCreate(binary::BuilderDelegate& message, std::string_view requestId)
{
  // There is no token here, so WriteFixed does not fit; the id is the one field counted.
  binary::ObjectBuilder request;
  request.Begin(message, 1, "create");
  WriteRequestIdField(request, requestId);
  request.End();
}

void WriteMigrate(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                  std::string_view version, std::string_view platform, std::string_view region,
                  const std::map<std::string, uint64_t>& currencies, const TextMap& states)
{
  // The 4 are the token, the currencies, the states and the request id; each text that is not
  // empty adds one. A version and a region without a platform give 6. These tests must stay the
  // same as those in the lambda below, or the count will not match the fields.
  const int count = 4 + !version.empty() + !platform.empty() + !region.empty();
  WriteFixed(message, "migrate", count, requestId, token, [&](binary::ObjectBuilder& request) {
    WriteMapObject(request, "currencies", currencies, [](binary::ObjectBuilder& object, uint64_t amount) {
      object.Number(static_cast<double>(amount));
    });
    WriteMapObject(request, "states", states,
                   [](binary::ObjectBuilder& object, const std::string& value) { object.String(value, true); });
    // The version is unnamed, so it keeps its place right after the states. Platform and region
    // carry names, so either can be left out without shifting another value.
    if (!version.empty())
      request.String(version, false);
    if (!platform.empty()) {
      request.Named("platform");
      request.String(platform, false);
    }
    if (!region.empty()) {
      request.Named("region");
      request.String(region, false);
    }
  });
}

void WriteLogin(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                const TextMap& identities, std::string_view version, std::string_view platform,
                std::string_view region, const std::vector<std::string>& saveNames)
{
  // Counted while writing, so the optional region needs no sum in front. Unlike in a migrate
  // request, an empty version or platform is still sent.
  RequestWriter request(message, "login", std::string(requestId));
  request.Value(token);
  WriteMapObject(request, "ids", identities,
                 [](binary::ObjectBuilder& object, const std::string& identity) { object.String(identity, false); });
  request.String(version, false);
  request.Named("platform");
  request.String(platform, false);
  if (!region.empty()) {
    request.Named("region");
    request.String(region, false);
  }
  // The name belongs to the array written next, so nothing may come between the two.
  request.Named("saves");
  WriteTextArray(request, saveNames);
  request.Finish();
}

void WriteLogout(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                 const TextMap& saves)
{
  RequestWriter request(message, "logout", std::string(requestId));
  request.Value(token);
  WriteSavesObject(request, saves);
  request.Finish();
}

void WriteGet(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
              double rewardsIterator, const std::vector<std::string>* fields)
{
  RequestWriter request(message, "get", std::string(requestId));
  request.Value(token);
  request.Named("rewards-iterator");
  request.Number(rewardsIterator);
  // A null pointer leaves the field out; an empty list is sent as an empty array.
  if (fields) {
    request.Named("fields");
    WriteTextArray(request, *fields);
  }
  request.Finish();
}

void WriteReward(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token)
{
  WriteFixed(message, "reward", 2, requestId, token, NoFields);
}

void WriteCustom(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
                 std::string_view command, const std::string* body)
{
  // Token, command and id make 3, and a body makes 4. An empty body is still counted and sent, as
  // only a null pointer means none.
  WriteFixed(message, "custom", body ? 4 : 3, requestId, token, [&](binary::ObjectBuilder& request) {
    request.String(command, false);
    if (body)
      request.String(*body, true);
  });
}

void WriteReset(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token)
{
  WriteFixed(message, "reset", 2, requestId, token, NoFields);
}

void WriteSave(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
               const TextMap& saves)
{
  // The saves are one field of the request, however many entries they hold, so the count stays 3.
  WriteFixed(message, "save", 3, requestId, token,
             [&](binary::ObjectBuilder& request) { WriteSavesObject(request, saves); });
}

void WriteLog(binary::BuilderDelegate& message, std::string_view requestId, const binary::ValueWriter& token,
              std::string_view text)
{
  WriteFixed(message, "log", 3, requestId, token,
             [&](binary::ObjectBuilder& request) { request.String(text, true); });
}

} // namespace currency
