#include "Currency/Json/Parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// JSON texts of wallet answers ("extra", rewards) through the streaming
// parser, whole and in chunks, with every other child refused as the
// answers' readers refuse the parts they skip.
namespace {

class JsonFuzzDelegate : public json::Parser::RootDelegate {
public:
  void Key(const std::string& key) override { m_seen += key.size(); }
  void Null() override {}
  void Boolean(bool) override {}
  void Number(double) override {}
  void String(const std::string& value) override { m_seen += value.size(); }
  Delegate* BeginChild() override { return ++m_children % 2 ? this : nullptr; }
  void EndChild(Delegate*) override {}
  void Error(int, int, int) override {}
  void Token(const char*, size_t length) override { m_seen += length; }
  void Done() override {}

private:
  size_t m_seen = 0;
  unsigned m_children = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* text = reinterpret_cast<const char*>(data);
  {
    JsonFuzzDelegate delegate;
    json::Parser parser(delegate);
    parser.Feed(text, size);
  }
  JsonFuzzDelegate delegate;
  json::Parser parser(delegate);
  const size_t chunk = size ? 1 + data[0] % 8 : 1;
  for (size_t at = 0; at < size; at += chunk)
    parser.Feed(text + at, std::min(chunk, size - at));
  return 0;
}
