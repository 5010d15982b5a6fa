/*
 * Chooses one language record, copies its four texts over the built-in ones and rewrites them for
 * display by the record's language. The result starts out filled, so an early return still hands
 * back texts with the default font. TextOr supplies the fallback for a single member, and PerLine
 * keeps a rewrite within its line.
 */
#include "app/consent_layer_texts.h"

#include "consent/text_shaping.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

namespace {

// Splits at line breaks, applies `f` to each line and joins them again in the same order.
template <class F>
std::string PerLine(const std::string& text, F f) {
    // An empty text still gets one call of `f`. A break at the end is kept: "a\n" calls `f` on "a"
    // and then on the empty rest.
    std::string out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        out += f(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return out;
        }
        out += '\n';
        start = end + 1;
    }
}

// A text member of a record; the fallback when it is missing, and (reported) when it is not a text.
std::string TextOr(const nlohmann::json& record, const char* key, const std::string& fallback) {
    auto it = record.find(key);
    if (it == record.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        Log::Error("sim/ConsentLayerTexts.json: field 'layers[].{}' must be a text; '{}' is used",
                   key, fallback);
        return fallback;
    }
    return it->get<std::string>();
}

}  // namespace

ConsentLayerTexts LoadConsentLayerTexts(const Resources& resources,
                                        const std::optional<OsLocale>& locale,
                                        IFontEngine* defaultFont, IFontEngine* thaiFont) {
    ConsentLayerTexts texts;
    texts.font = defaultFont;
    std::string language = locale ? locale->language : "";
    // Hebrew is looked up and prepared as "iw" below, so "he" has to be mapped before the
    // comparison.
    if (language == "he") {
        language = "iw";
    }
    std::optional<nlohmann::json> doc = resources.LoadJson("sim/ConsentLayerTexts");
    if (!doc || !doc->contains("layers") || !(*doc)["layers"].is_array()) {
        Log::Error("sim/ConsentLayerTexts is missing or unreadable; the layer is in English");
        return texts;
    }
    // Points into `doc`, which must stay unchanged while the record is in use.
    const nlohmann::json* chosen = nullptr;
    for (const auto& record : (*doc)["layers"]) {
        if (!record.is_object()) {
            continue;
        }
        std::string lang = TextOr(record, "language", "");
        // An exact match ends the search; the first "en" record is only held in reserve, since a
        // match may follow it. With records en, fr and a French device, `chosen` is en first and
        // then fr.
        if (lang == language || (!chosen && lang == "en")) {
            chosen = &record;
            if (lang == language) {
                break;
            }
        }
    }
    if (!chosen) {
        return texts;
    }
    texts.title = TextOr(*chosen, "title", texts.title);
    texts.body = TextOr(*chosen, "body", texts.body);
    texts.acceptText = TextOr(*chosen, "accept", texts.acceptText);
    texts.denyText = TextOr(*chosen, "deny", texts.denyText);
    // The record's language decides the preparation, not the device's: an Arabic device that fell
    // back to the English record must keep its text unshaped.
    const std::string lang = TextOr(*chosen, "language", "");
    if (lang == "ar") {
        for (std::string* t : {&texts.title, &texts.body, &texts.acceptText, &texts.denyText}) {
            *t = ArabicFixer::Fix(*t);
        }
        texts.rightToLeft = true;
    } else if (lang == "iw") {
        // Reversing the whole text at once would also put its last line first.
        for (std::string* t : {&texts.title, &texts.body, &texts.acceptText, &texts.denyText}) {
            *t = PerLine(*t,
                         [](const std::string& line) { return TextRtlConverter::SwitchRTL(line); });
        }
        texts.rightToLeft = true;
    } else if (lang == "th") {
        for (std::string* t : {&texts.title, &texts.body, &texts.acceptText, &texts.denyText}) {
            *t = ThaiText::InsertWordBreaks(*t);
        }
        if (thaiFont) {
            texts.font = thaiFont;
        }
    }
    return texts;
}

}  // namespace bh
