/*
 * Turns a resource name into a file below the root folder and reads it whole as text, lines or
 * JSON. The loaders first put the name through Refused, then PathFor tries the extensions and
 * ReadFile fetches the bytes. Each failure is logged where it is found and passed up as nullopt,
 * so LoadLines adds no message of its own.
 */
#include "platform/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/json_text.h"
#include "platform/log.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

// The test for ".." is on plain text, so a name like "a..b" is refused as well. is_absolute() adds
// the platform's own forms, such as a drive letter on Windows.
bool Refused(const std::string& name) {
    return name.find("..") != std::string::npos || name.find('\\') != std::string::npos ||
           name.find('\0') != std::string::npos || (!name.empty() && name.front() == '/') ||
           fs::path(name).is_absolute();
}

}  // namespace

std::string Resources::DefaultRoot() {
    // A variable set to nothing counts as not set.
    if (const char* env = std::getenv("BH_ASSETS"); env && *env) {
        return env;
    }
    std::error_code ec;
    if (fs::is_directory(BH_SOURCE_DIR "/assets", ec)) {
        return BH_SOURCE_DIR "/assets";
    }
    return "./assets";
}

std::optional<std::string> Resources::PathFor(const std::string& name, const char* ext) const {
    const fs::path path = fs::path(root_) / (name + ext);
    std::error_code ec;
    // The error_code overload reports trouble as false instead of throwing, and a folder of that
    // name does not count.
    if (fs::is_regular_file(path, ec)) {
        return path.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Tested after reading, since a read can fail midway. An empty file is no failure and gives an
    // empty string.
    if (!in.is_open() || in.bad()) {
        Log::Error("resources: cannot read '{}'", path);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Resources::LoadText(const std::string& name) const {
    if (Refused(name)) {
        Log::Error("resources: refused the name '{}': names stay inside the assets folder", name);
        return std::nullopt;
    }
    // The .txt file wins when both exist.
    auto path = PathFor(name, ".txt");
    if (!path) {
        path = PathFor(name, "");
    }
    if (!path) {
        Log::Warning("resources: text resource '{}' is missing in '{}'", name, root_);
        return std::nullopt;
    }
    return ReadFile(*path);
}

std::optional<std::vector<std::string>> Resources::LoadLines(const std::string& name) const {
    auto text = LoadText(name);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        // The last line may lack a line break: "a\r\n\nb" gives "a", "" and "b".
        if (end == std::string::npos) {
            end = text->size();
        }
        std::size_t stop = end;
        if (stop > start && (*text)[stop - 1] == '\r') {
            --stop;
        }
        lines.emplace_back(*text, start, stop - start);
        start = end + 1;
    }
    return lines;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) const {
    if (Refused(name)) {
        Log::Error("resources: refused the name '{}': names stay inside the assets folder", name);
        return std::nullopt;
    }
    const auto path = PathFor(name, ".json");
    if (!path) {
        Log::Warning("resources: data asset '{}' is missing in '{}'", name, root_);
        return std::nullopt;
    }
    const auto text = ReadFile(*path);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto json = ParseJsonText(*text, error);
    if (!json) {
        Log::Error("resources: '{}' is not valid JSON: {}", *path, error);
    }
    return json;
}

bool Resources::Exists(const std::string& name) const {
    // Asks without logging, unlike the loaders.
    return !Refused(name) && (PathFor(name, ".txt") || PathFor(name, "") || PathFor(name, ".json"));
}

}  // namespace bh
