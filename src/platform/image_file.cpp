/*
 * Turns encoded image bytes into four-channel rows stored bottom row first; the path version reads
 * the whole file and passes its bytes on, with the path as the label. Dimensions are probed and
 * bounded before the pixels are decoded, and out is written only after decoding has succeeded.
 */
#include "platform/image_file.h"

#include <stb_image.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace bh {

bool DecodePng(const uint8_t* data, size_t size, const std::string& label, ImageRgba& out,
               std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Tested first because stb_image takes an int length, and the cast would narrow a larger size.
    if (size > size_t(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(data, int(size), &w, &h, &channels)) {
        error = "image '" + label + "': is not an image stb_image can read";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        error = "image '" + label + "': is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; at most " + std::to_string(kMaxImageSide) + " on a side";
        return false;
    }
    // The final 4 requests four channels whatever the source holds, which the row size below
    // relies on.
    unsigned char* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = "image '" + label + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "bad");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {  // files run top-down
        // With h = 3, source row 0 lands in row 2.
        std::memcpy(&out.rgba[size_t(h - 1 - y) * row], pixels + size_t(y) * row, row);
    }
    stbi_image_free(pixels);
    return true;
}

bool ReadPngFile(const std::string& path, ImageRgba& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "image '" + path + "': cannot be read";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return DecodePng(bytes.data(), bytes.size(), path, out, error);
}

}  // namespace bh
