/*
 * Picks the consent window's language and prepares its texts for display. Load reads the records,
 * Enable or SetLanguage chooses the current language, and the getters look up its record and pass
 * the text through trimming, Arabic shaping or right-to-left conversion. Without a matching record
 * the getters return empty strings or false. GetLanguageIso builds the locale string from the
 * operating system, using the API level to decide which locale to ask for.
 */
#include "consent/consent_localization.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "consent/text_shaping.h"
#include "consent/utf.h"
#include "platform/log.h"
#include "platform/os_bridge.h"
#include "platform/resources.h"

namespace bh {

namespace {

const char* kTag = "[Quor User Consent Manager] ";

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
std::string LanguagePart(const std::string& iso) {
    // Without a hyphen, find gives npos and substr keeps the whole text: "pt-BR" gives "pt", "en"
    // gives "en".
    return iso.substr(0, iso.find('-'));
}
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return;
    }
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text can't loop forever.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
        s.replace(p, from.size(), to);
    }
}

// Built-in Hebrew description, written in reading order; shown reversed (visual order) with the
// maker's name replaced by the company name.
const char* const kHebrewLines[] = {
    "בשימוש באפליקציה זו, אתה מאשר",
    "את הסכמתך לתנאי השימוש",
    "ושקראת את מדיניות הפרטיות",
    "של MAKER.",
};

}  // namespace

std::string TrimText(const std::string& text) {
    const char* ws = " \t\n\r\f\v";
    size_t b = text.find_first_not_of(ws);
    if (b == std::string::npos) {
        return "";
    }
    size_t e = text.find_last_not_of(ws);
    return text.substr(b, e - b + 1);
}

std::optional<UserConsentLocalization> UserConsentLocalization::Load(const Resources& resources) {
    auto json = resources.LoadJson(ResourceName);
    if (!json || !json->contains("localizations") || !(*json)["localizations"].is_array()) {
        Log::Error("{}Can't find localization asset '{}'!", kTag, ResourceName);
        return std::nullopt;
    }
    std::vector<UserConsentLanguage> records;
    for (const auto& r : (*json)["localizations"]) {
        UserConsentLanguage l;
        // A field missing from the record becomes an empty string, and the record is still kept.
        l.languageIso = r.value("languageIso", "");
        l.GDPRDescription = r.value("GDPRDescription", "");
        l.GDPRAcceptButton = r.value("GDPRAcceptButton", "");
        l.GDPRHeader = r.value("GDPRHeader", "");
        l.GDPRTermsButton = r.value("GDPRTermsButton", "");
        l.GDPRPrivacyButton = r.value("GDPRPrivacyButton", "");
        records.push_back(std::move(l));
    }
    return UserConsentLocalization(std::move(records));
}

// Returns the index of the best record or -1. A full match, ignoring case, wins over a language
// match wherever it stands in the list. With records "pt-PT" and "pt-BR", "pt-BR" finds the
// second, while "pt-AO" falls to the first record whose language part is "pt". The second pass
// compares case as written.
int UserConsentLocalization::Find(const std::string& iso) const {
    const std::string lower = Lower(iso);
    for (size_t i = 0; i < localizations_.size(); ++i) {
        if (Lower(localizations_[i].languageIso) == lower) {
            return int(i);
        }
    }
    const std::string lang = LanguagePart(iso);
    for (size_t i = 0; i < localizations_.size(); ++i) {
        if (LanguagePart(localizations_[i].languageIso) == lang) {
            return int(i);
        }
    }
    return -1;
}

void UserConsentLocalization::Enable(const std::string& deviceLocale) {
    deviceLocale_ = deviceLocale;
    currentLanguage_ = deviceLocale;
    currentLanguageIndex_ = Find(currentLanguage_);
    // If there is no English record either, the index stays -1 and the text getters return empty
    // strings.
    if (currentLanguageIndex_ < 0) {
        Log::Error("{}Can't find language with iso {}!", kTag, deviceLocale);
        currentLanguage_ = EnglishIso;
        currentLanguageIndex_ = Find(currentLanguage_);
    }
}

// An unknown language leaves the current one in place. On success the record's own iso is stored,
// so later lookups match it in the first pass.
void UserConsentLocalization::SetLanguage(const std::string& iso) {
    int i = Find(Lower(iso));
    if (i >= 0) {
        currentLanguageIndex_ = i;
        currentLanguage_ = localizations_[size_t(i)].languageIso;
    }
}

const UserConsentLanguage* UserConsentLocalization::GetLocalization() const {
    // The lookup goes by currentLanguage_, not by the stored index, so that string decides which
    // texts are shown. The returned pointer refers into localizations_ and must not outlive it.
    int i = Find(currentLanguage_);
    return i < 0 ? nullptr : &localizations_[size_t(i)];
}

std::string UserConsentLocalization::Localize(const std::string& text) const {
    const UserConsentLanguage* l = GetLocalization();
    if (l && l->IsArabic()) {
        return ArabicFixer::Fix(text, false, true);
    }
    if (l && l->IsHebrew()) {
        return TextRtlConverter::SwitchRTL(text);
    }
    return TrimText(text);
}

std::string UserConsentLocalization::LocalizeButton(const std::string& text) const {
    std::string t = Localize(text);
    // The length is counted in code points, because UTF-8 bytes would make non-Latin labels seem
    // too long.
    std::u32string u = ToU32(t);
    if (u.size() >= 18) {
        // Long labels are split in two at their last space: "Terms and Conditions" has 20
        // characters and becomes "Terms and" over "Conditions", while "Terms of Service" with 16
        // stays on one line. A long label without a space is left whole.
        size_t space = u.rfind(U' ');
        if (space == std::u32string::npos) {
            return t;
        }
        u[space] = U'\n';
        return TrimText(ToU8(u));
    }
    return TrimText(t);
}

std::string UserConsentLocalization::GetGDPRHeaderLocalized() const {
    const UserConsentLanguage* l = GetLocalization();
    return l ? Localize(l->GDPRHeader) : "";
}

std::string UserConsentLocalization::GetGDPRTermsButtonTextLocalized() const {
    const UserConsentLanguage* l = GetLocalization();
    return l ? LocalizeButton(l->GDPRTermsButton) : "";
}

std::string UserConsentLocalization::GetGDPRPrivacyButtonTextLocalized() const {
    const UserConsentLanguage* l = GetLocalization();
    return l ? LocalizeButton(l->GDPRPrivacyButton) : "";
}

std::string UserConsentLocalization::GetAcceptText() const {
    const UserConsentLanguage* l = GetLocalization();
    return l ? TrimText(Localize(l->GDPRAcceptButton)) : "";
}

bool UserConsentLocalization::GetIsHindi() const {
    const UserConsentLanguage* l = GetLocalization();
    return l && l->IsHindi();
}
bool UserConsentLocalization::GetIsThai() const {
    const UserConsentLanguage* l = GetLocalization();
    return l && l->IsThai();
}
bool UserConsentLocalization::IsOverflowRequired() const {
    const UserConsentLanguage* l = GetLocalization();
    return l && l->GoesOverflow();
}

std::string UserConsentLocalization::GetGDPRDescriptionLocalized(
    const std::string& companyName) const {
    const UserConsentLanguage* l = GetLocalization();
    if (!l) {
        return "";
    }
    if (l->IsHebrew()) {
        std::string out;
        // The lines are converted before the name is put in, so the placeholder must be searched
        // for in its converted form. The company name itself is inserted unconverted.
        const std::string reversedMaker = TextRtlConverter::SwitchRTL("MAKER");
        for (const char* line : kHebrewLines) {
            std::string visual = TextRtlConverter::SwitchRTL(line);
            ReplaceAll(visual, reversedMaker, companyName);
            out += visual;
            out += '\n';
        }
        return TrimText(out);
    }
    std::string text = l->GDPRDescription;
    ReplaceAll(text, UserConsentLanguage::PlaceholderCompany, companyName);
    if (!l->IsArabic()) {
        return TrimText(text);
    }
    // Breaks are inserted after shaping, on code points, so that an index addresses a whole
    // character and no UTF-8 sequence is cut.
    std::u32string u = ToU32(ArabicFixer::Fix(text, true));
    const std::u32string name = ToU32(companyName);
    // Line breaks only where the searched character stands after the first position.
    if (!name.empty()) {
        size_t first = u.find(name.front());
        if (first != std::u32string::npos && first > 0) {
            // The break goes one position before the match: for a match at 10 it is inserted at 9,
            // and the character that stood at 9 moves to the new line. The test for first > 0
            // keeps the subtraction from wrapping.
            u.insert(first - 1, 1, U'\n');
        }
        // Names of 12 or more characters also get a break behind them. Here last + 1 is at most
        // the text's length, which insert accepts.
        if (name.size() >= 12) {
            size_t last = u.rfind(name.back());
            if (last != std::u32string::npos && last > 0) {
                u.insert(last + 1, 1, U'\n');
            }
        }
    }
    // The text is shaped by now, so the letter tah stands in one of its presentation forms.
    size_t tah = u.find_first_of(U"\u0637\uFEC1\uFEC2\uFEC3\uFEC4");
    if (tah != std::u32string::npos && tah > 0) {
        u.insert(tah - 1, 1, U'\n');
    }
    // Splits at the breaks and joins the pieces in reverse order, each with a line break after it:
    // pieces C, B, A come out as A, B, C. The characters within a piece keep their order.
    std::vector<std::u32string> lines;
    size_t start = 0;
    for (size_t p = u.find(U'\n');; p = u.find(U'\n', start)) {
        lines.push_back(u.substr(start, p == std::u32string::npos ? p : p - start));
        if (p == std::u32string::npos) {
            break;
        }
        start = p + 1;
    }
    std::u32string out;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        out += *it;
        out.push_back(U'\n');
    }
    return ToU8(out);
}

// Reads the level from the first space-separated word that starts with "api-" in any case:
// "Android OS 10 / API-29 (X)" gives 29. A suffix after a further hyphen is cut off, but other
// trailing characters, as in "API-29x", or a missing number give no level, and later words aren't
// tried.
std::optional<int> ParseApiLevel(const std::string& description) {
    size_t start = 0;
    while (start <= description.size()) {
        size_t end = description.find(' ', start);
        std::string part = description.substr(start, end == std::string::npos ? end : end - start);
        if (Lower(part).rfind("api-", 0) == 0) {
            std::string number = part.substr(4);
            number = number.substr(0, number.find('-'));
            int level = 0;
            auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
            if (ec == std::errc() && p == number.data() + number.size()) {
                return level;
            }
            return std::nullopt;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string GetLanguageIso(const IOperatingSystemBridge& os) {
    std::optional<int> level = ParseApiLevel(os.OperatingSystemDescription());
    if (!level) {
        Log::Warning("{}Android system ver: unknown, the default locale is used", kTag);
    } else {
        Log::Info("{}Android system ver: {}", kTag, *level);
    }
    std::optional<OsLocale> locale;
    // An unknown level counts as 0 and so takes the default locale, which needs no activity. From
    // 24 (Android 7.0) on, the locale comes from the configuration, and without a current activity
    // the result is empty.
    if (level.value_or(0) < 24) {
        locale = os.DefaultLocale();
    } else if (!os.HasCurrentActivity()) {
        Log::Error("{}Android current activity is null", kTag);
        return "";
    } else {
        locale = os.ConfigurationLocale();
    }
    if (!locale) {
        Log::Info("{}locale null", kTag);
        return "";
    }
    // An empty country leaves a trailing hyphen, as in "en-"; Find still resolves that through the
    // language part "en".
    std::string text = locale->language + "-" + locale->country;
    Log::Info("{}Android lang: {}", kTag, text);
    return text;
}

}  // namespace bh
