// Fuzz target for the model readers: any text must read or fail cleanly, never crash or hang.
// The first byte chooses the reader: even reads an OBJ file (with an MTL text after a line
// "#mtl"), odd reads the model catalogue's JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameplay/ModelCatalogue.h"
#include "platform/model_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> errors;
    if (data[0] % 2 == 0) {
        std::string mtl;
        if (size_t at = text.find("\n#mtl\n"); at != std::string::npos) {
            mtl = text.substr(at + 6);
            text.resize(at);
        }
        auto mesh = bh::ReadObjModel(text, mtl, "fuzz.obj", errors);
        if (mesh) {
            for (uint32_t i : mesh->Indices()) {
                if (i >= mesh->Vertices().size()) {
                    std::abort();  // a mesh that reads must index its own vertices
                }
            }
        } else if (errors.empty()) {
            std::abort();  // a failure is always reported
        }
    } else {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_discarded()) {
            bh::ModelCatalogue::Parse(j, "fuzz.json", errors);
        }
    }
    return 0;
}
