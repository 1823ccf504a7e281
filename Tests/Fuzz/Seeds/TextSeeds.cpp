#include "Tests/Fuzz/Seeds/SeedList.h"

#include <string>

namespace {

// A tables document and a texts document, split by a zero byte as the
// dictionary target takes them.
Fuzz::Seed TablesAndTexts(const std::string& tables, const std::string& texts)
{
  Fuzz::Seed seed(tables.begin(), tables.end());
  seed.push_back(0);
  seed.insert(seed.end(), texts.begin(), texts.end());
  return seed;
}

} // namespace

SR_FUZZ_SEEDS(dictionary)
{
  return {
      TablesAndTexts(R"(<Dictionary Version="2.0" Format="Dictionary-Tables">
  <Group><Phrase ID="HELLO" Speaker="chef"/><Phrase ID="EMPTY"/></Group>
  <FileTable><File Language="en">texts.xml</File><File Language="de">texts.xml</File></FileTable>
</Dictionary>)",
                     R"(<Dictionary Version="2.0" Format="Dictionary-Texts"><Group>
  <Phrase ID="HELLO">Hello[new-line][color=0xFF8000]there[color-restore] [alpha=128]x[byte=65]</Phrase>
  <Phrase ID="EMPTY"/><Phrase ID="MENU">[underline-on]Menu[underline-off</Phrase>
</Group></Dictionary>)"),
      TablesAndTexts(R"(<Dictionary><PhraseTable><Phrase ID="HELLO"/></PhraseTable>
  <FileTable><File Language="en">texts.xml</File><File Language="br">texts.xml</File></FileTable></Dictionary>)",
                     R"(<Dictionary><PhraseGroup><Phrase ID="HELLO">Hi</Phrase></PhraseGroup></Dictionary>)"),
  };
}
