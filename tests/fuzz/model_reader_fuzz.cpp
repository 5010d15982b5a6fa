// Fuzz target for the model readers: any text must read or fail cleanly, never crash or hang.
// The first byte chooses the reader: 0 reads an OBJ file (with an MTL text after a line
// "#mtl"), 1 the model catalogue's JSON, 2 an icon's PNG file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameplay/ModelCatalogue.h"
#include "platform/image_file.h"
#include "platform/model_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> errors;
    if (data[0] % 3 == 2) {
        bh::ImageRgba image;
        std::string error;
        if (bh::DecodePng(data + 1, size - 1, "fuzz.png", image, error)) {
            if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
                std::abort();  // an image that reads holds all its pixels
            }
        } else if (error.empty()) {
            std::abort();
        }
    } else if (data[0] % 3 == 0) {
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
