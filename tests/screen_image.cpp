#include "tests/screen_image.h"

#include <cstdio>

namespace e2e {

Image CaptureScreen(const RECT& area) {
    Image image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    if (image.width <= 0 || image.height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, image.width, image.height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        image.pixels.assign(p, p + static_cast<std::size_t>(image.width) * image.height);
        for (auto& pixel : image.pixels) pixel &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (image.pixels.empty()) return {};
    return image;
}

bool SaveBmp(const Image& image, const std::string& path) {
    if (image.pixels.empty()) return false;
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + dataBytes;
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = image.height;  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = dataBytes;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1;
    std::vector<unsigned char> row(rowBytes, 0);
    for (int y = image.height - 1; ok && y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.At(x, y);
            row[x * 3 + 0] = static_cast<unsigned char>(pixel);        // blue
            row[x * 3 + 1] = static_cast<unsigned char>(pixel >> 8);   // green
            row[x * 3 + 2] = static_cast<unsigned char>(pixel >> 16);  // red
        }
        ok = std::fwrite(row.data(), rowBytes, 1, out) == 1;
    }
    return std::fclose(out) == 0 && ok;
}

std::optional<Image> LoadBmp(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return std::nullopt;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    std::optional<Image> image;
    if (std::fread(&file, sizeof file, 1, in) == 1 && std::fread(&header, sizeof header, 1, in) == 1 &&
        file.bfType == 0x4D42 && header.biBitCount == 24 && header.biCompression == BI_RGB && header.biWidth > 0 &&
        header.biHeight > 0 && std::fseek(in, static_cast<long>(file.bfOffBits), SEEK_SET) == 0) {
        Image read;
        read.width = header.biWidth;
        read.height = header.biHeight;
        read.pixels.resize(static_cast<std::size_t>(read.width) * read.height);
        const std::uint32_t rowBytes = (static_cast<std::uint32_t>(read.width) * 3 + 3) & ~3u;
        std::vector<unsigned char> row(rowBytes);
        bool ok = true;
        for (int y = read.height - 1; ok && y >= 0; --y) {
            ok = std::fread(row.data(), rowBytes, 1, in) == 1;
            for (int x = 0; ok && x < read.width; ++x)
                read.pixels[static_cast<std::size_t>(y) * read.width + x] =
                    row[x * 3] | (row[x * 3 + 1] << 8) | (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16);
        }
        if (ok) image = std::move(read);
    }
    std::fclose(in);
    return image;
}

}  // namespace e2e
