// The nickname popup's word-list filter: a name is rejected when a list entry equals it (after
// trimming surrounding white space), its lower-case or its upper-case form, character by
// character. Only whole entries match: a listed word inside a longer name does not.
//
// Rules: the list is the text resource "27LanguagesProfanityList", one entry per line, split at
// "\r\n" and "\n" with empty entries kept (a final line break gives an empty last entry, which
// rejects a name made only of spaces). A missing list logs an error and accepts every name.
#pragma once

#include <string>
#include <vector>

namespace bh {

class Resources;

class ProfanityFilter {
  public:
    static constexpr const char* ProfanityFileName = "27LanguagesProfanityList";

    explicit ProfanityFilter(std::vector<std::string> words) : words_(std::move(words)) {}
    static ProfanityFilter Load(const Resources& resources);

    // The lines of a text resource (empty entries kept); empty and a logged error when missing.
    static std::vector<std::string> LoadTextFileLines(const Resources& resources,
                                                      const std::string& name);
    static std::vector<std::string> SplitLines(const std::string& text);

    // True when the name is acceptable.
    bool CheckForProfanity(const std::string& text) const;
    size_t Size() const { return words_.size(); }

  private:
    std::vector<std::string> words_;
};

}  // namespace bh
