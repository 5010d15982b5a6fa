/*
 * Loads room files, checks them through ParseRoom and registers a builder for each in the
 * container. Ensure is the usual way in: it tries the container, the remembered failures and the
 * kept rooms before it reads the disk. ReadAll fills the kept rooms ahead of time without touching
 * the container, and ValidateAll only gathers errors. All parsing uses the shared kind registry,
 * so kinds must be on it before rooms are read.
 */
#include "world/RoomLibrary.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/container.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

RoomLibrary::RoomLibrary(const Resources& resources)
    : resources_(resources), objects_(std::make_shared<RoomObjectRegistry>()) {}

std::optional<RoomTemplate> RoomLibrary::Read(const std::string& name,
                                              std::vector<std::string>& errors) const {
    std::string label = name + ".json";
    if (!resources_.Exists("rooms/" + name)) {
        errors.push_back("room '" + label + "': no such file under rooms/");
        return std::nullopt;
    }
    auto json = resources_.LoadJson("rooms/" + name);
    if (!json) {
        errors.push_back("room '" + label + "': not valid JSON");
        return std::nullopt;
    }
    return ParseRoom(*json, name, label, *objects_, errors);
}

void RoomLibrary::Register(Container& container, RoomTemplate room) {
    // The builder captures shared pointers to this copy and to the registry, so it depends on
    // neither rooms_ nor the library itself.
    auto shared = std::make_shared<const RoomTemplate>(room);
    std::shared_ptr<const RoomObjectRegistry> registry = objects_;
    container.RegisterTemplate(room.name,
                               [shared, registry](Container& c, Transform* parent) -> GameObject& {
                                   return BuildRoom(c, parent, *shared, *registry);
                               });
    // The key is copied out first because the room that owns the name is moved from in the next
    // call.
    std::string name = room.name;
    rooms_.insert_or_assign(std::move(name), std::move(room));
}

bool RoomLibrary::Ensure(Container& container, const std::string& name) {
    if (container.HasTemplate(name)) {
        return true;
    }
    if (failed_.count(name)) {
        return false;
    }
    // Register takes the room by value, so the kept entry is copied before insert_or_assign writes
    // over it.
    if (auto it = rooms_.find(name); it != rooms_.end()) {
        Register(container, it->second);
        return true;
    }
    std::vector<std::string> errors;
    auto room = Read(name, errors);
    if (!room) {
        for (const auto& e : errors) {
            Log::Error("{}", e);
        }
        // From now on Ensure answers false for this name without reading the file again, even if
        // the file changes while the game runs.
        failed_[name] = true;
        return false;
    }
    Register(container, std::move(*room));
    return true;
}

void RoomLibrary::ReadAll() {
    for (const std::string& name : ListRoomFiles()) {
        if (rooms_.count(name) || failed_.count(name)) {
            continue;
        }
        // Read as Read does, without its logging: a bad file is Ensure's to report.
        const std::string label = name + ".json";
        const auto text = resources_.LoadText("rooms/" + label);
        std::string error;
        const auto json = text ? ParseJsonText(*text, error) : std::nullopt;
        std::vector<std::string> errors;
        if (auto room = json ? ParseRoom(*json, name, label, *objects_, errors) : std::nullopt) {
            rooms_.emplace(name, std::move(*room));
        }
    }
}

const RoomTemplate* RoomLibrary::Find(std::string_view name) const {
    // The map's transparent comparator allows lookup by string_view without building a string. The
    // pointer refers to the library's own entry, so it must not outlive the library.
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : &it->second;
}

std::vector<std::string> RoomLibrary::ListRoomFiles() const {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    fs::path base = fs::path(resources_.Root()) / "rooms";
    std::error_code ec;
    if (!fs::is_directory(base, ec)) {
        return out;
    }
    // The error-code forms keep the directory walk from throwing; a failed step ends the loop and
    // the names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(base, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // The name is the path below rooms/ without its extension, with forward slashes on
            // every platform: rooms/park/a.json becomes "park/a".
            fs::path rel = fs::relative(it->path(), base, ec);
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    }
    // Directory iteration order is unspecified, so sorting gives callers the same order on each
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> RoomLibrary::ValidateAll() const {
    std::vector<std::string> errors;
    for (const auto& name : ListRoomFiles()) {
        // The parsed room is discarded; Read appends to the list, so errors from earlier files are
        // kept.
        Read(name, errors);
    }
    return errors;
}

}  // namespace bh
