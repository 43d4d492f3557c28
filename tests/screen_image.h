// Pictures of the screen for the tests that look at the window: what it
// shows in a rectangle, and BMP files to keep and compare them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Pixels as 0x00RRGGBB, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What the screen shows in that rectangle (screen coordinates).
Image CaptureScreen(const RECT& area);
// Writes a 24-bit bottom-up BMP; false if the file cannot be written.
bool SaveBmp(const Image& image, const std::string& path);
// Reads a BMP that SaveBmp wrote; nothing if the file is missing or of another kind.
std::optional<Image> LoadBmp(const std::string& path);

}  // namespace e2e
