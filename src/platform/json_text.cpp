#include "platform/json_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace bh {
namespace {

using nlohmann::json;

// Builds the document from the parser's events and remembers where it is, so an error of any
// kind can name its member path. The library's own builder cannot report the path, and its
// parse() raises out_of_range (not parse_error) for a number too large for a double.
class DomBuilder final : public nlohmann::json_sax<json> {
  public:
    explicit DomBuilder(json& root) : root_(root) {}

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }

    bool start_object(std::size_t) override {
        json* made = Place(json::object());
        stack_.push_back({made, {}});
        return true;
    }
    bool key(string_t& k) override {
        stack_.back().key = k;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        json* made = Place(json::array());
        stack_.push_back({made, {}});
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        position_ = position;
        message_ = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        // keeps only what follows the library's own location, which is reported below.
        if (auto close = message_.find("] "); close != std::string::npos) {
            message_.erase(0, close + 2);
        }
        if (message_.rfind("parse error", 0) == 0) {
            if (auto colon = message_.find(": "); colon != std::string::npos) {
                message_.erase(0, colon + 2);
            }
        }
        return false;
    }

    std::size_t Position() const { return position_; }
    const std::string& Message() const { return message_; }
    std::string Path() const {
        std::string path;
        for (const Level& level : stack_) {
            if (level.node->is_object() && !level.key.empty()) {
                path += path.empty() ? level.key : "." + level.key;
            } else if (level.node->is_array()) {
                path += "[" + std::to_string(level.node->size()) + "]";
            }
        }
        return path;
    }

  private:
    struct Level {
        json* node;
        std::string key;
    };

    json* Place(json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Level& top = stack_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        json& slot = (*top.node)[top.key];
        slot = std::move(value);
        return &slot;
    }
    template <class T>
    bool Add(T&& v) {
        Place(json(std::forward<T>(v)));
        return true;
    }

    json& root_;
    std::vector<Level> stack_;
    std::size_t position_ = 0;
    std::string message_;
};

}  // namespace

std::optional<json> ParseJsonText(std::string_view text, std::string& error) {
    json root;
    DomBuilder builder(root);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {
        // The parser reports through the builder; this only guards against a library that raises
        // instead (the builder itself never throws a JSON error).
        error = e.what();
        return std::nullopt;
    }
    if (ok) {
        return root;
    }
    // The position counts the bytes read, the offending one included.
    const std::size_t at = builder.Position() > 0 ? builder.Position() - 1 : 0;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column);
    if (std::string path = builder.Path(); !path.empty()) {
        error += ", at '" + path + "'";
    }
    error += ": " + builder.Message();
    return std::nullopt;
}

bool IsFloatNumber(const json& v) {
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

bool IsIntNumber(const json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    }
    return v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

}  // namespace bh
