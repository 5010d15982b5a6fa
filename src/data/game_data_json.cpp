/*
 * Turns the save record into one line of JSON and back, with a hand-written writer and a reader on
 * top of nlohmann's ordered_json. Both directions walk the record through ForEachGameDataMember,
 * and the member's type picks the Value or Read overload. The writer keeps raw pointers into the
 * output string, so room must be made before bytes are stored, and Finish must come last. The
 * reader fills a local record that starts from defaults and throws at the first bad value.
 * ReadGameData turns that exception into a status, so a half-read record does not reach the
 * caller.
 */
#include "data/game_data_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace bh {

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Writing

// Writes at a cursor into `out`, which is sized ahead in chunks: a save writes a few hundred
// small pieces, and a size check per piece (instead of a string append each) keeps that cheap.
// Finish() cuts `out` back to what was written.
struct Writer {
    std::string& out;
    const IClock& clock;
    char* p = nullptr;    // where the next byte goes
    char* end = nullptr;  // the end of out's current size
    std::string scratch;  // a date's text

    static constexpr size_t kChunk = 8192;

    // Text already in the string is kept: the cursor starts at its old end. From here until Finish
    // the string is longer than its real content, so nothing else may read or change it.
    Writer(std::string& text, const IClock& c) : out(text), clock(c) {
        const size_t used = out.size();
        out.resize(used + kChunk);
        p = out.data() + used;
        end = out.data() + out.size();
    }
    void Finish() { out.resize(static_cast<size_t>(p - out.data())); }

    // Room for n more bytes at the cursor.
    void Room(size_t n) {
        // Compares the space left instead of computing p + n, which could point past the end of
        // the buffer.
        if (static_cast<size_t>(end - p) < n) [[unlikely]] {
            Grow(n);
        }
    }
    // Kept out of line so that the common path through Room stays small. The resize may move the
    // buffer, so both pointers are rebuilt from the offset saved beforehand. With a size of 8192,
    // 8190 used and 10 more wanted, the new size is max(16384, 8200) = 16384.
    [[gnu::noinline]] void Grow(size_t n) {
        const size_t used = static_cast<size_t>(p - out.data());
        out.resize(std::max(out.size() * 2, used + n));
        p = out.data() + used;
        end = out.data() + out.size();
    }
    void Put(char c) {
        Room(1);
        *p++ = c;
    }
    void Raw(const char* s, size_t n) {
        Room(n);
        if (n != 0) {
            std::memcpy(p, s, n);
            p += n;
        }
    }
    void Raw(std::string_view s) { Raw(s.data(), s.size()); }
    template <size_t N>
    void Lit(const char (&text)[N]) {
        // N counts the literal's closing zero byte, which must not reach the text.
        Raw(text, N - 1);
    }

    // Makes room once for the worst case and then writes through p with no further checks. A
    // three-byte text with a newline in the middle reserves 20 bytes and uses 6: two quotes, two
    // plain characters and a two-byte escape. The unused room stays available to the next write.
    void String(std::string_view s) {
        // Every character escaped takes at most six bytes, the quotes two.
        Room(s.size() * 6 + 2);
        *p++ = '"';
        // Runs of characters that stand as they are go in whole; only the others are escaped.
        size_t run = 0;
        auto flush = [&](size_t upTo) {
            if (upTo > run) {
                std::memcpy(p, s.data() + run, upTo - run);
                p += upTo - run;
            }
        };
        auto two = [&](char a, char b) {
            *p++ = a;
            *p++ = b;
        };
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            const auto u = static_cast<unsigned char>(c);
            // The test uses the unsigned value because char may be signed, and then the bytes of a
            // multi-byte UTF-8 character would be negative and look like control characters. As it
            // is, they are copied unchanged.
            if (u >= 0x20 && c != '"' && c != '\\') {
                continue;
            }
            // The plain run before this character has to go out before its escape, and the next
            // run starts just after it.
            flush(i);
            run = i + 1;
            switch (c) {
                case '"':
                    two('\\', '"');
                    break;
                case '\\':
                    two('\\', '\\');
                    break;
                case '\n':
                    two('\\', 'n');
                    break;
                case '\r':
                    two('\\', 'r');
                    break;
                case '\t':
                    two('\\', 't');
                    break;
                case '\b':
                    two('\\', 'b');
                    break;
                case '\f':
                    two('\\', 'f');
                    break;
                default: {
                    static const char* hex = "0123456789abcdef";
                    two('\\', 'u');
                    two('0', '0');
                    two(hex[u >> 4], hex[u & 0xf]);
                }
            }
        }
        flush(s.size());
        *p++ = '"';
    }

    void Value(bool b) {
        if (b) {
            Lit("true");
        } else {
            Lit("false");
        }
    }
    void Value(int32_t v) {
        // "-2147483648" is the longest.
        Room(11);
        p = std::to_chars(p, p + 11, v).ptr;
    }
    void Value(float f) {
        // JSON has no spelling for infinity or NaN, and the parser would refuse the whole text if
        // one were written.
        if (!std::isfinite(f)) {
            Lit("0.0");
            return;
        }
        // A whole number below 10^7 (negative zero aside) comes out of the general form below
        // as its digits alone: the same text for much less work.
        if (f == std::trunc(f) && std::fabs(f) < 1e7f && !(f == 0 && std::signbit(f))) {
            // The cast is exact, since the value is whole and well inside the int range: 250.0f
            // gives "250" and then ".0". Negative zero is kept out because an int would lose its
            // sign.
            Value(static_cast<int32_t>(f));
            Lit(".0");
            return;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
        float back = 0;
        std::from_chars(buf, r.ptr, back);
        // Seven digits are tried first because they give short text, as 0.1 for 0.1f. Nine are
        // enough to tell any two floats apart. For example, 16777216 comes out as 1.677722e+07,
        // reads back as 16777220, and so is written again as 16777216.
        if (back != f) {
            r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
        }
        std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
        Raw(text);
        // Keeps the value recognisable as a float. The text 16777216 gets ".0" added, while 1e+07
        // is left alone because digits after an exponent would make it invalid.
        if (text.find_first_of(".e") == std::string_view::npos) {
            Lit(".0");
        }
    }
    void Value(const OptionalText& t) {
        if (t) {
            String(*t);
        } else {
            Lit("null");
        }
    }
    void Value(const std::optional<bool>& b) {
        if (b) {
            Value(*b);
        } else {
            Lit("null");
        }
    }
    void Value(const DateTime& d) {
        // The scratch string is reused from date to date, so its storage is allocated at most a
        // few times per save. It must be emptied first because AppendDateTime adds to what is
        // there.
        scratch.clear();
        AppendDateTime(scratch, d, clock);
        Put('"');
        Raw(scratch);
        Put('"');
    }
    template <class E>
    requires std::is_enum_v<E>
    void Value(E e) { Value(static_cast<int32_t>(e)); }
    void Value(const BottleStateData& b) {
        Lit("{\"bottleType\":");
        Value(b.bottleType);
        Lit(",\"isUnlocked\":");
        Value(b.isUnlocked);
        Lit(",\"adsShowed\":");
        Value(b.adsShowed);
        Put('}');
    }
    void Value(const TaskDetails& t) {
        Lit("{\"taskType\":");
        Value(t.taskType);
        Lit(",\"taskDescription\":");
        Value(t.taskDescription);
        Lit(",\"count\":");
        Value(t.count);
        Lit(",\"value\":");
        Value(t.value);
        Put('}');
    }
    void Value(const ScheduledNotification& n) {
        Lit("{\"dateTime\":");
        Value(n.dateTime);
        Lit(",\"identifier\":");
        Value(n.identifier);
        Lit(",\"addedVersion\":");
        Value(n.addedVersion);
        Lit(",\"title\":");
        Value(n.title);
        Put('}');
    }
    // The element type selects the inner Value overload, so lists of records and lists of plain
    // values share this code. An empty list gives [].
    template <class T>
    void Value(const std::vector<T>& list) {
        Put('[');
        bool first = true;
        for (const auto& e : list) {
            if (!first) {
                Put(',');
            }
            first = false;
            Value(e);
        }
        Put(']');
    }

    void Key(const std::string& k) { String(k); }
    void Key(int32_t k) {
        Put('"');
        Value(k);
        Put('"');
    }
    void Key(WorldType w) {
        std::string_view name = WorldTypeName(w);
        // A value without a name falls back to its number in quotes. The reader tries a number
        // before a name for these keys, so the entry survives a round trip.
        if (name.empty()) {
            Key(static_cast<int32_t>(w));
        } else {
            Put('"');
            Raw(name);
            Put('"');
        }
    }
    template <class K, class V>
    void Value(const OrderedMap<K, V>& map) {
        Put('{');
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) {
                Put(',');
            }
            first = false;
            Key(k);
            Put(':');
            Value(v);
        }
        Put('}');
    }
};

// ---------------------------------------------------------------------------------------------
// Reading

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Works on ASCII letters alone and ignores the locale, so matching gives the same result on every
// device.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Index of the name in names: exact match first, then ignoring letter case; -1 when none.
template <class Names>
int MatchName(const Names& names, std::string_view key) {
    // The exact pass covers the whole list before case is ignored, so an exact name further down
    // wins over an earlier one that differs only in case. The key is a string_view, which makes ==
    // compare characters even where the names are plain char pointers.
    for (size_t i = 0; i < std::size(names); ++i) {
        if (names[i] == key) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        if (EqualsIgnoreCase(names[i], key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// Does not return, so callers need no return or else after it. The path in the message leads to
// the offending value, for instance through a list index such as [2].
[[noreturn]] void Fail(const std::string& path, const char* expected, const Json& j) {
    throw ReadError("'" + path + "' must be " + expected + ", found " + KindName(j));
}

bool IntOfNumber(const Json& j, int32_t& out) {
    // This test must come first: is_number_integer is also true for unsigned numbers, and one
    // above the int64 range would change its value when fetched as signed. The parser stores
    // integers without a minus sign as unsigned.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        double v = j.get<double>();
        // Whole numbers written with a point or exponent are accepted, so 5.0 gives 5 while 5.5 is
        // refused. The range is tested before the cast, because casting a double outside it is
        // undefined. The negated form also turns away NaN.
        if (!(v >= std::numeric_limits<int32_t>::min() &&
              v <= std::numeric_limits<int32_t>::max()) ||
            std::trunc(v) != v) {
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

bool IntOfText(std::string_view s, int32_t& out) {
    if (s.empty()) {
        return false;
    }
    // Success needs the whole text to be used up: "12" and "-3" pass, "12x" fails although
    // from_chars has already stored 12. Callers must therefore ignore out when this returns false.
    // A leading plus sign or space fails too.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

template <class E>
const EnumName* NamesFor(size_t& count) {
    if constexpr (std::is_same_v<E, WorldType>) {
        count = std::size(kWorldTypeNames);
        return kWorldTypeNames;
    } else if constexpr (std::is_same_v<E, GameMode>) {
        count = std::size(kGameModeNames);
        return kGameModeNames;
    } else if constexpr (std::is_same_v<E, EBottleType>) {
        count = std::size(kBottleTypeNames);
        return kBottleTypeNames;
    } else {
        // An enumeration without a name table stops the build here, so a new one needs its own
        // branch above.
        static_assert(std::is_same_v<E, TestGroupDimension>);
        count = std::size(kTestGroupNames);
        return kTestGroupNames;
    }
}

// Leaves out untouched when no name matches. The first match in table order wins.
template <class E>
bool EnumOfName(std::string_view name, E& out) {
    size_t count = 0;
    const EnumName* names = NamesFor<E>(count);
    for (size_t i = 0; i < count; ++i) {
        if (EqualsIgnoreCase(names[i].name, name)) {
            out = static_cast<E>(names[i].value);
            return true;
        }
    }
    return false;
}

// Each Read either stores a value of the expected type or throws with the path of the culprit.
// Nothing is undone on failure, which is acceptable because the target is a record that gets
// dropped. The path grows on the way down, as in name[2].count.
struct Reader {
    const IClock& clock;

    void Read(const Json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) {
            Fail(path, "true or false", j);
        }
        out = j.get<bool>();
    }
    void Read(const Json& j, int32_t& out, const std::string& path) {
        if (!IntOfNumber(j, out)) {
            Fail(path, "a 32-bit integer", j);
        }
    }
    void Read(const Json& j, float& out, const std::string& path) {
        if (!j.is_number()) {
            Fail(path, "a number", j);
        }
        double v = j.get<double>();
        // Checked while still a double, because converting a value beyond the float range, such as
        // 1e39, is undefined. Writing the test as a negation makes NaN fail as well.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
            throw ReadError("'" + path + "' is out of the range of a float");
        }
        out = static_cast<float>(v);
    }
    void Read(const Json& j, OptionalText& out, const std::string& path) {
        if (j.is_null()) {
            out.reset();
        } else if (j.is_string()) {
            out = j.get<std::string>();
        } else {
            Fail(path, "a string or null", j);
        }
    }
    void Read(const Json& j, DateTime& out, const std::string& path) {
        if (!j.is_string() || !ParseDateTime(j.get_ref<const std::string&>(), clock, out)) {
            throw ReadError("'" + path + "' must be a date-time text like 2024-03-01T14:05:09");
        }
    }
    // Such a member keeps whatever the starting record holds, and a value of any kind is accepted
    // in the text without an error.
    void Read(const Json&, std::optional<bool>&, const std::string&) {
        // Never restored from the text.
    }
    template <class E>
    requires std::is_enum_v<E>
    void Read(const Json& j, E& out, const std::string& path) {
        int32_t v = 0;
        // A number is stored without looking it up in the name table, so code using the
        // enumeration must cope with values it has no member for. A number inside quotes is
        // treated as a name here, unlike in map keys.
        if (IntOfNumber(j, v)) {
            out = static_cast<E>(v);
        } else if (!j.is_string() || !EnumOfName(j.get_ref<const std::string&>(), out)) {
            Fail(path, "an enumeration value or member name", j);
        }
    }

    // Element records: members by name as for the record itself.
    template <size_t N, class F>
    void ReadObject(const Json& j, const std::string& path, const char* const (&names)[N],
                    F&& assign) {
        if (!j.is_object()) {
            Fail(path, "an object", j);
        }
        for (const auto& [key, value] : j.items()) {
            // Members missing from the text keep the value the caller put there, and unknown ones
            // are passed over. The index ties names to the assign callback, so the order of a
            // names array and the numbers tested in its lambda must change together.
            int i = MatchName(names, key);
            if (i >= 0) {
                assign(i, value, path + "." + names[i]);
            }
        }
    }
    void Read(const Json& j, BottleStateData& out, const std::string& path) {
        static const char* const names[] = {"bottleType", "isUnlocked", "adsShowed"};
        ReadObject(j, path, names, [&](int i, const Json& v, const std::string& p) {
            if (i == 0)
                Read(v, out.bottleType, p);
            if (i == 1)
                Read(v, out.isUnlocked, p);
            if (i == 2)
                Read(v, out.adsShowed, p);
        });
    }
    void Read(const Json& j, TaskDetails& out, const std::string& path) {
        static const char* const names[] = {"taskType", "taskDescription", "count", "value"};
        ReadObject(j, path, names, [&](int i, const Json& v, const std::string& p) {
            if (i == 0)
                Read(v, out.taskType, p);
            if (i == 1)
                Read(v, out.taskDescription, p);
            if (i == 2)
                Read(v, out.count, p);
            if (i == 3)
                Read(v, out.value, p);
        });
    }
    void Read(const Json& j, ScheduledNotification& out, const std::string& path) {
        static const char* const names[] = {"dateTime", "identifier", "addedVersion", "title"};
        ReadObject(j, path, names, [&](int i, const Json& v, const std::string& p) {
            if (i == 0)
                Read(v, out.dateTime, p);
            if (i == 1)
                Read(v, out.identifier, p);
            if (i == 2)
                Read(v, out.addedVersion, p);
            if (i == 3)
                Read(v, out.title, p);
        });
    }
    template <class T>
    void Read(const Json& j, std::vector<T>& out, const std::string& path) {
        // Emptied before anything is checked, so the defaults of the starting record do not mix
        // with stored elements.
        out.clear();
        if (j.is_null()) {
            return;
        }
        if (!j.is_array()) {
            Fail(path, "an array or null", j);
        }
        out.reserve(j.size());
        size_t i = 0;
        for (const auto& e : j) {
            // A fresh element each time, so members absent from one entry take their defaults
            // rather than values left from the previous entry.
            T value{};
            Read(e, value, path + "[" + std::to_string(i++) + "]");
            out.push_back(std::move(value));
        }
    }

    void Key(const std::string& text, std::string& out, const std::string&) { out = text; }
    void Key(const std::string& text, int32_t& out, const std::string& path) {
        if (!IntOfText(text, out)) {
            throw ReadError("'" + path + "' has the key \"" + text + "\", not a decimal integer");
        }
    }
    void Key(const std::string& text, WorldType& out, const std::string& path) {
        int32_t v = 0;
        // JSON member names are always texts, so a numeric key arrives as digits and is tried
        // first. As with enumeration values, the number is not checked against the known worlds.
        if (IntOfText(text, v)) {
            out = static_cast<WorldType>(v);
        } else if (!EnumOfName(text, out)) {
            throw ReadError("'" + path + "' has the key \"" + text + "\", not a world");
        }
    }
    template <class K, class V>
    void Read(const Json& j, OrderedMap<K, V>& out, const std::string& path) {
        out.clear();
        if (j.is_null()) {
            return;
        }
        if (!j.is_object()) {
            Fail(path, "an object or null", j);
        }
        for (const auto& [key, value] : j.items()) {
            K k{};
            Key(key, k, path);
            V v{};
            Read(value, v, path + "." + key);
            out[k] = std::move(v);
        }
    }
};

// The names are collected once, on first use, in the order ForEachGameDataMember visits them. An
// index into this list is therefore also the member's position in that walk, which ReadGameData
// relies on.
const std::vector<const char*>& MemberNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        GameDataDto probe;
        ForEachGameDataMember(probe, [&](const char* name, auto&) { n.push_back(name); });
        return n;
    }();
    return names;
}

}  // namespace

void AppendGameData(std::string& out, const GameDataDto& data, const IClock& clock) {
    Writer w(out, clock);
    w.Put('{');
    bool first = true;
    // The names are literals: their lengths are known without counting.
    ForEachGameDataMember(data, [&]<size_t N>(const char(&name)[N], const auto& member) {
        if (!first) {
            w.Put(',');
        }
        first = false;
        w.Put('"');
        // Member names go out without escaping, so they must not contain quotes, backslashes or
        // control characters.
        w.Lit(name);
        w.Lit("\":");
        w.Value(member);
    });
    w.Put('}');
    // Without this the string would keep the unused rest of its last chunk as trailing zero bytes.
    w.Finish();
}

std::string WriteGameData(const GameDataDto& data, const IClock& clock) {
    std::string out;
    // The same size as the writer's first chunk, so its opening resize needs no second allocation.
    out.reserve(8192);
    AppendGameData(out, data, clock);
    return out;
}

GameDataReadResult ReadGameData(std::string_view text, const IClock& clock) {
    GameDataReadResult result;
    try {
        Json root = Json::parse(text);
        if (root.is_null()) {
            result.status = GameDataReadResult::Status::Null;
            return result;
        }
        if (!root.is_object()) {
            throw ReadError(std::string("the saved text must be one JSON object, found ") +
                            KindName(root));
        }
        // Members absent from the text, as in a save written before they existed, keep these
        // defaults.
        GameDataDto data = NewGameData(clock);
        Reader reader{clock};
        const auto& names = MemberNames();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const Json& value = it.value();
            // If two spellings of one name occur, such as one exact and one in another case, both
            // are read and the later one in the text stands.
            int index = MatchName(names, it.key());
            if (index < 0) {
                continue;
            }
            int i = 0;
            // Turns a run-time index into a typed member: the walk visits the members in turn, and
            // only the one whose position equals index is read. The lambda is compiled per member
            // type, which is how the right Read overload is found.
            ForEachGameDataMember(data, [&](const char* name, auto& member) {
                if (i++ == index) {
                    reader.Read(value, member, name);
                }
            });
        }
        result.status = GameDataReadResult::Status::Record;
        result.record = std::move(data);
    } catch (const std::exception& e) {
        result.status = GameDataReadResult::Status::Failed;
        // Parser errors and ReadError both derive from std::exception and end up here, so bad text
        // is reported through the result instead of escaping to the caller.
        result.record.reset();
        result.error = e.what();
    }
    return result;
}

}  // namespace bh
