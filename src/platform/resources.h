// Text resources and JSON data assets loaded by name from the assets folder.
// A name is a path relative to the assets root without extension for text resources
// ("HouseRandomLevels" -> HouseRandomLevels.txt, "settings/GameSettings" -> .json for assets).
// Names are content identifiers: any name that would leave the assets root is refused (one that
// contains "..", a backslash or NUL, or is an absolute path), with a logged error.
// Rules: nothing here throws; a missing or unreadable resource is reported and returns nullopt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class Resources {
  public:
    explicit Resources(std::string root) : root_(std::move(root)) {}

    // The default root: $BH_ASSETS, else assets/ beside the binary's source tree, else ./assets.
    static std::string DefaultRoot();
    const std::string& Root() const { return root_; }

    // Looks for <name>.txt, then <name> as given. nullopt (and a logged warning) when missing.
    std::optional<std::string> LoadText(const std::string& name) const;
    // Looks for <name>.json. nullopt when missing; when the text does not parse, nullopt and an
    // error naming the file, line and column.
    std::optional<nlohmann::json> LoadJson(const std::string& name) const;
    // The lines of a text resource (as LoadText finds it), split at '\n' with a trailing '\r'
    // removed; a final line break does not start another line. Catalogues are one JSON object a
    // line.
    std::optional<std::vector<std::string>> LoadLines(const std::string& name) const;
    // True when LoadText or LoadJson would find the name.
    bool Exists(const std::string& name) const;

  private:
    // The path of <name><ext> when it is a regular file; nullopt when missing or refused.
    std::optional<std::string> PathFor(const std::string& name, const char* ext) const;
    std::optional<std::string> ReadFile(const std::string& path) const;
    std::string root_;
};

}  // namespace bh
