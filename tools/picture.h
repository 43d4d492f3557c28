// Text pictures: one character a pixel, one character per colour of the
// standard 16-colour Windows palette. Reads them and writes the 4-bit BMP and
// ICO files that the resource compiler takes in.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

struct Rgb {
    std::uint8_t r, g, b;
};

// Palette index -> colour, in the order of the 4-bit device-independent bitmap.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

// Palette index -> the character that stands for it in a text picture:
// K black, M maroon, G green, O olive, N navy, P purple, T teal, S silver,
// D dark grey, R red, L lime, Y yellow, B blue, F fuchsia, C cyan, W white.
inline constexpr std::string_view kLegend = "KMGONPTSDRLYBFCW";

enum Colour : std::uint8_t {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver,
    Grey, Red, Lime, Yellow, Blue, Fuchsia, Cyan, White,
};

// Largest picture accepted, in each direction.
inline constexpr int kMaxSide = 256;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, row by row from the top

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Classic bitmap-button convention: the bottom-left pixel gives the
    // colour that shows through.
    std::uint8_t transparent() const { return at(0, height - 1); }
};

// Any fault in a text picture or in a request; what() is meant for the user.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a text picture. Lines that start with '#' and blank lines may come
// before the picture and after it; the picture itself is one block of rows of
// equal length made of legend characters only. A "\r\n" line end is accepted.
Picture Parse(std::string_view text);

// Throws unless the picture has exactly this size.
void RequireSize(const Picture& p, int width, int height);

// Dark colours (perceived brightness under 140 of 255: black, the dark
// tints, grey, red, blue, fuchsia) are the ink of a greyed picture; the light
// ones (silver, lime, yellow, cyan, white) are its paper.
bool IsDark(std::uint8_t index);

// The greyed copy used for a disabled button, drawn the classic way: each ink
// pixel becomes dark grey, with a white highlight one pixel down and to the
// right where there is no ink; everything else is the transparent colour.
Picture Greyed(const Picture& p);

// The normal picture with its greyed copy on its right: twice as wide.
Picture ButtonStrip(const Picture& p);

// A 4-bit BMP file: bottom-up rows padded to 4 bytes, the full palette.
std::vector<std::uint8_t> EncodeBmp(const Picture& p);

// A 32 x 32, 4-bit ICO file with one image; the pixels of the transparent
// colour are set in the AND mask and black in the colour bits.
std::vector<std::uint8_t> EncodeIco(const Picture& p);

}  // namespace picture
