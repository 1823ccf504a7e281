#pragma once
#include <string>

namespace Ulmara {
class CDictionary;
}

namespace Ovenfly {

// The dictionary that names every language in every language.
constexpr const char* kLanguageNamesTable = "Dictionary:Configs.LanguageNames";

// The phrase in a language the dictionary may not have loaded: its loaded
// text, else the text read from that language's file; "" when neither has it.
std::string PhraseInLanguage(const Ulmara::CDictionary* dictionary, const char* id, const std::string& language);

// The entry of the language-names table in the language; the entry name
// when the table or the entry is missing.
std::string LanguageNameIn(const char* nameId, const std::string& language);

} // namespace Ovenfly
