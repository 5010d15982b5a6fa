// RoomLibrary: the room templates of the game, read from assets/rooms/<name>.json and registered
// in the container by template name, so Container::Instantiate builds them with injection.
//
// Owns: the parsed templates (each file is read once) and the registry of room-object kinds.
// Rules: a file that is missing or bad is logged once (file and field named) and its name stays
// unregistered; Ensure then answers false and the builder skips that room. Registered templates
// hold their own copy of the room, so they stay valid after the library is gone. Later room objects
// register their kinds on Objects() before the first room is loaded.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/RoomTemplate.h"

namespace bh {

class Container;
class Resources;

class RoomLibrary {
  public:
    explicit RoomLibrary(const Resources& resources);

    RoomObjectRegistry& Objects() { return *objects_; }
    const RoomObjectRegistry& Objects() const { return *objects_; }

    // Reads and checks one room file; errors name the file and the field.
    std::optional<RoomTemplate> Read(const std::string& name,
                                     std::vector<std::string>& errors) const;
    // Registers the template of name in the container unless it has one; false when the room
    // cannot be read (logged once per name).
    bool Ensure(Container& container, const std::string& name);
    // Reads every room file now, so that the frames that first build a room do not: the good
    // ones are kept for Ensure, which registers them when first asked as before. A bad file is
    // left to Ensure, which reads it again and logs its errors then.
    void ReadAll();
    // Registers a template made in code (tests, tools).
    void Register(Container& container, RoomTemplate room);
    const RoomTemplate* Find(std::string_view name) const;

    // Every room file under the assets root's rooms/ folder, as template names, sorted.
    std::vector<std::string> ListRoomFiles() const;
    // Reads every room file; returns the errors of all of them (empty when every room is good).
    std::vector<std::string> ValidateAll() const;

  private:
    const Resources& resources_;
    // Shared with the registered templates, which may outlive the library in the container.
    std::shared_ptr<RoomObjectRegistry> objects_;
    std::map<std::string, RoomTemplate, std::less<>> rooms_;
    std::map<std::string, bool, std::less<>> failed_;
};

}  // namespace bh
