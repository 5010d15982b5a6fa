/*
 * Options and panels sit in shared slots whose connected flag decides whether they still count.
 * Lookups and listings skip disconnected slots, which AddOptions and DrawPanels later erase.
 * Script access goes by name: Run first asks Check, which finds the option and tries the value,
 * and only then parses again and calls the setter. Find and Groups hand out pointers into the
 * tables, so these must not be kept beyond the table's life.
 */
#include "platform/debug_console.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"

namespace bh {

namespace {

bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    // from_chars skips no spaces and takes no leading plus, so "-5" parses and "+5" does not. For
    // "12x" it stores 12 but stops at the x, so the result is false although out has changed.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars also reads "inf" and "nan". A NaN has to be stopped here, because both range
    // comparisons in Check are false for it and would let it through.
    return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseBool(const std::string& s, bool& out) {
    if (s == "true") {
        out = true;
        return true;
    }
    if (s == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

bool DebugOption::Settable() const {
    switch (kind) {
        case Kind::Bool:
            return bool(setBool);
        case Kind::Int:
            return bool(setInt);
        case Kind::Float:
            return bool(setFloat);
        default:
            return false;
    }
}

std::string DebugOption::ValueText() const {
    switch (kind) {
        case Kind::Text:
            return getText ? getText() : "";
        case Kind::Bool:
            return getBool ? (getBool() ? "true" : "false") : "";
        case Kind::Int:
            return getInt ? std::to_string(getInt()) : "";
        case Kind::Float:
            // The default format gives the shortest text that reads back as the same float, so
            // 0.1f shows as "0.1", where std::to_string would give "0.100000".
            return getFloat ? fmt::format("{}", getFloat()) : "";
        case Kind::Action:
            return "";
    }
    return "";
}

Connection DebugConsole::AddOptions(std::vector<DebugOption> options) {
    std::erase_if(tables_, [](const auto& t) { return !t->connected; });
    auto table = std::make_shared<Table>();
    for (DebugOption& o : options) {
        // Find sees only tables already in the list, and this one joins after the loop, so names
        // repeated within the batch need the second search. Of two options named "a" in one call,
        // the first stays.
        bool twice = Find(o.name) != nullptr;
        for (const DebugOption& kept : table->options) {
            twice = twice || kept.name == o.name;
        }
        if (twice || o.name.empty()) {
            Log::Error("debug console: the option '{}' is already listed; the second is left out",
                       o.name);
            continue;
        }
        table->options.push_back(std::move(o));
    }
    tables_.push_back(table);
    return Connection{table};
}

Connection DebugConsole::AddPanel(std::string name, std::function<void()> draw) {
    auto panel = std::make_shared<Panel>();
    panel->name = std::move(name);
    panel->draw = std::move(draw);
    panels_.push_back(panel);
    return Connection{panel};
}

std::vector<DebugConsole::Group> DebugConsole::Groups() const {
    std::vector<Group> groups;
    for (const auto& t : tables_) {
        if (!t->connected) {
            continue;
        }
        for (const DebugOption& o : t->options) {
            // The conditional yields a temporary string in both cases, and binding it to the
            // reference keeps it alive to the end of this pass.
            const std::string& name = o.group.empty() ? std::string(kDefaultGroup) : o.group;
            Group* g = nullptr;
            for (Group& existing : groups) {
                if (existing.name == name) {
                    g = &existing;
                }
            }
            // A new group goes to the end, so options from groups A, B, A give A with two entries,
            // then B. The pointer is looked up anew for each option because growing the vector can
            // move the groups.
            if (!g) {
                g = &groups.emplace_back(Group{name, {}});
            }
            g->options.push_back(&o);
        }
    }
    return groups;
}

const DebugOption* DebugConsole::Find(const std::string& name) const {
    for (const auto& t : tables_) {
        if (!t->connected) {
            continue;
        }
        for (const DebugOption& o : t->options) {
            if (o.name == name) {
                return &o;
            }
        }
    }
    return nullptr;
}

std::string DebugConsole::Check(const std::string& name, const std::string& value) const {
    const DebugOption* o = Find(name);
    if (!o) {
        return "no debug option '" + name + "'";
    }
    // Tested before Settable, so that read-outs can be read and actions run, both of which come
    // without a value.
    if (value.empty()) {
        return "";
    }
    if (!o->Settable()) {
        return "the debug option '" + name + "' takes no value";
    }
    switch (o->kind) {
        case DebugOption::Kind::Bool: {
            bool b = false;
            return ParseBool(value, b) ? ""
                                       : "'" + name + "' needs true or false, not '" + value + "'";
        }
        case DebugOption::Kind::Int: {
            int i = 0;
            return ParseInt(value, i) ? ""
                                      : "'" + name + "' needs a whole number, not '" + value + "'";
        }
        case DebugOption::Kind::Float: {
            float f = 0;
            // Both bounds are allowed: with the default range of 0 to 1, "1" passes and "1.5" is
            // refused.
            if (!ParseFloat(value, f) || f < o->minValue || f > o->maxValue) {
                return fmt::format("'{}' needs a number from {} to {}, not '{}'", name, o->minValue,
                                   o->maxValue, value);
            }
            return "";
        }
        default:
            return "the debug option '" + name + "' takes no value";
    }
}

std::string DebugConsole::Run(const std::string& name, const std::string& value,
                              std::string& after) {
    if (std::string error = Check(name, value); !error.empty()) {
        return error;
    }
    // Copied: the option's table may go while the option runs.
    const DebugOption o = *Find(name);
    if (o.kind == DebugOption::Kind::Action) {
        if (o.action) {
            o.action();
        }
    } else if (!value.empty()) {
        if (o.kind == DebugOption::Kind::Bool) {
            bool b = false;
            // The result needs no test, since Check has already parsed the same text successfully.
            ParseBool(value, b);
            o.setBool(b);
        } else if (o.kind == DebugOption::Kind::Int) {
            int i = 0;
            ParseInt(value, i);
            o.setInt(i);
        } else if (o.kind == DebugOption::Kind::Float) {
            float f = 0;
            ParseFloat(value, f);
            o.setFloat(f);
        }
    }
    // Looked up again because the action or setter may have disconnected the table; after is then
    // empty.
    const DebugOption* still = Find(name);
    after = still ? still->ValueText() : "";
    return "";
}

void DebugConsole::DrawPanels(const std::function<bool(const std::string&)>& header) {
    std::erase_if(tables_, [](const auto& t) { return !t->connected; });
    std::erase_if(panels_, [](const auto& p) { return !p->connected; });
    // A draw may add panels and so reallocate panels_. The copied pointers keep the loop steady
    // and keep each panel alive while its own draw runs.
    auto snapshot = panels_;
    for (const auto& p : snapshot) {
        // Tested again here, since a panel drawn earlier in this pass may have disconnected this
        // one.
        if (!p->connected) {
            continue;
        }
        // Without a header function every live panel is drawn; with one, a false answer skips only
        // that panel's body.
        if (!header || header(p->name)) {
            if (p->draw) {
                p->draw();
            }
        }
    }
}

std::vector<std::string> DebugConsole::PanelNames() const {
    std::vector<std::string> names;
    for (const auto& p : panels_) {
        if (p->connected) {
            names.push_back(p->name);
        }
    }
    return names;
}

}  // namespace bh
