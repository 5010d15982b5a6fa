// PNG image files (icons, the title sign), read with stb_image into RGBA rows bottom-up, the
// order the UI's and the renderer's textures keep.
//
// Rules: nothing here throws; a missing, unreadable or corrupt file, or one larger than
// kMaxImageSide on a side, is an error naming the file, and no pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bh {

inline constexpr int kMaxImageSide = 4096;

struct ImageRgba {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom-up
};

// Reads the PNG at path; on failure returns false and sets error ("image 'path': ...").
bool ReadPngFile(const std::string& path, ImageRgba& out, std::string& error);
// The same from bytes in memory; label names the source in the error.
bool DecodePng(const uint8_t* data, size_t size, const std::string& label, ImageRgba& out,
               std::string& error);

}  // namespace bh
