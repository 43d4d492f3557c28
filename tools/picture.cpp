#include "tools/picture.h"

namespace picture {
namespace {

std::string LineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u <= 0x7E) return std::string("'") + c + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

class Writer {
public:
    void u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8(v >> 8 & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void palette() {
        for (const Rgb& c : kPalette) { u8(c.b); u8(c.g); u8(c.r); u8(0); }
    }
    // BITMAPINFOHEADER of a 4-bit image; an icon gives twice its height.
    void info_header(int width, int height, std::uint32_t image_size) {
        u32(40);
        u32(static_cast<std::uint32_t>(width));
        u32(static_cast<std::uint32_t>(height));
        u16(1);   // planes
        u16(4);   // bits per pixel
        u32(0);   // BI_RGB
        u32(image_size);
        u32(0);   // horizontal resolution: none given
        u32(0);   // vertical resolution
        u32(16);  // colours used
        u32(0);   // all colours important
    }
    // 4-bit rows, bottom row first, first pixel in the high nibble, each row
    // padded with zeros to a multiple of 4 bytes.
    void pixels4(const Picture& p, bool blank_transparent) {
        const std::uint8_t clear = p.transparent();
        for (int y = p.height - 1; y >= 0; --y) {
            std::size_t start = out_.size();
            for (int x = 0; x < p.width; x += 2) {
                auto pixel = [&](int px) -> unsigned {
                    if (px >= p.width) return 0;
                    std::uint8_t v = p.at(px, y);
                    return blank_transparent && v == clear ? 0 : v;
                };
                u8(pixel(x) << 4 | pixel(x + 1));
            }
            while ((out_.size() - start) % 4) u8(0);
        }
    }
    std::vector<std::uint8_t>& bytes() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

std::uint32_t Row4Bytes(int width) { return (static_cast<std::uint32_t>(width) * 4 + 31) / 32 * 4; }
std::uint32_t Row1Bytes(int width) { return (static_cast<std::uint32_t>(width) + 31) / 32 * 4; }

}  // namespace

bool IsDark(std::uint8_t index) {
    const Rgb& c = kPalette[index & 15];
    return 299 * c.r + 587 * c.g + 114 * c.b < 140 * 1000;
}

Picture Parse(std::string_view text) {
    enum { Before, Inside, After } state = Before;
    Picture p;
    std::size_t line_no = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.empty() || line.front() == '#') {
            if (state == Inside) state = After;
            continue;
        }
        if (state == After)
            throw Error(LineError(line_no, "picture rows must form one block, without blank or comment lines"));
        state = Inside;

        for (std::size_t i = 0; i < line.size(); ++i) {
            std::size_t index = kLegend.find(line[i]);
            if (index == std::string_view::npos)
                throw Error(LineError(line_no, "column " + std::to_string(i + 1) + ": unknown character " +
                                                   Describe(line[i])));
            if (i < static_cast<std::size_t>(kMaxSide)) p.pixels.push_back(static_cast<std::uint8_t>(index));
        }
        if (line.size() > static_cast<std::size_t>(kMaxSide))
            throw Error(LineError(line_no, "row is wider than " + std::to_string(kMaxSide) + " pixels"));
        int width = static_cast<int>(line.size());
        if (p.height == 0) {
            p.width = width;
        } else if (width != p.width) {
            throw Error(LineError(line_no, "row is " + std::to_string(width) + " pixels wide, the first row is " +
                                               std::to_string(p.width)));
        }
        if (++p.height > kMaxSide)
            throw Error(LineError(line_no, "picture is taller than " + std::to_string(kMaxSide) + " pixels"));
    }
    if (p.height == 0) throw Error("no picture rows found");
    return p;
}

void RequireSize(const Picture& p, int width, int height) {
    if (p.width != width || p.height != height)
        throw Error("picture is " + std::to_string(p.width) + " x " + std::to_string(p.height) + ", expected " +
                    std::to_string(width) + " x " + std::to_string(height));
}

Picture Greyed(const Picture& p) {
    const std::uint8_t clear = p.transparent();
    auto ink = [&](int x, int y) {
        std::uint8_t v = p.at(x, y);
        return v != clear && IsDark(v);
    };
    Picture g{p.width, p.height, std::vector<std::uint8_t>(p.pixels.size(), clear)};
    for (int y = 0; y + 1 < p.height; ++y)
        for (int x = 0; x + 1 < p.width; ++x)
            if (ink(x, y)) g.at(x + 1, y + 1) = White;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (ink(x, y)) g.at(x, y) = Grey;
    return g;
}

Picture ButtonStrip(const Picture& p) {
    Picture grey = Greyed(p);
    Picture s{p.width * 2, p.height, {}};
    s.pixels.reserve(p.pixels.size() * 2);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) s.pixels.push_back(p.at(x, y));
        for (int x = 0; x < p.width; ++x) s.pixels.push_back(grey.at(x, y));
    }
    return s;
}

std::vector<std::uint8_t> EncodeBmp(const Picture& p) {
    const std::uint32_t image = Row4Bytes(p.width) * static_cast<std::uint32_t>(p.height);
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    Writer w;
    w.u8('B');
    w.u8('M');
    w.u32(offset + image);
    w.u32(0);  // reserved
    w.u32(offset);
    w.info_header(p.width, p.height, image);
    w.palette();
    w.pixels4(p, false);
    return std::move(w.bytes());
}

std::vector<std::uint8_t> EncodeIco(const Picture& p) {
    RequireSize(p, 32, 32);
    const std::uint32_t xor_size = Row4Bytes(p.width) * static_cast<std::uint32_t>(p.height);
    const std::uint32_t and_size = Row1Bytes(p.width) * static_cast<std::uint32_t>(p.height);
    const std::uint32_t image = 40 + 16 * 4 + xor_size + and_size;
    Writer w;
    // ICONDIR, then its one ICONDIRENTRY.
    w.u16(0);
    w.u16(1);  // icon
    w.u16(1);  // one image
    w.u8(static_cast<unsigned>(p.width));
    w.u8(static_cast<unsigned>(p.height));
    w.u8(16);  // colours
    w.u8(0);
    w.u16(1);  // planes
    w.u16(4);  // bits per pixel
    w.u32(image);
    w.u32(6 + 16);
    // The image: header (height counts colour bits and mask), palette,
    // colour bits, then the 1-bit AND mask, also bottom-up and padded.
    w.info_header(p.width, p.height * 2, xor_size + and_size);
    w.palette();
    w.pixels4(p, true);
    const std::uint8_t clear = p.transparent();
    for (int y = p.height - 1; y >= 0; --y) {
        std::size_t start = w.bytes().size();
        for (int x = 0; x < p.width; x += 8) {
            unsigned bits = 0;
            for (int b = 0; b < 8; ++b)
                if (x + b < p.width && p.at(x + b, y) == clear) bits |= 0x80u >> b;
            w.u8(bits);
        }
        while ((w.bytes().size() - start) % 4) w.u8(0);
    }
    return std::move(w.bytes());
}

}  // namespace picture
