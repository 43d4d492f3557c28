// quibex-picture: turns a text picture into the BMP or ICO file that the
// Windows resources are compiled from. Exits non-zero, writing nothing, on any
// fault in the picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/picture.h"

namespace {

const char kUsage[] =
    "usage: quibex-picture KIND PICTURE.txt OUTPUT\n"
    "  icon    32 x 32 picture -> .ico, the bottom-left colour transparent\n"
    "  button  16 x 16 picture -> 32 x 16 .bmp: the picture, then its greyed copy\n"
    "  bitmap  picture of any size -> .bmp\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw picture::Error("cannot open for reading");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw picture::Error("cannot read");
    return text.str();
}

// Writes beside the output and renames, so that a failed run never leaves a
// truncated file that the build would take as up to date.
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            throw picture::Error("cannot write " + temp);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw picture::Error("cannot write " + path + ": " + ec.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string kind = argv[1], input = argv[2], output = argv[3];
    if (kind != "icon" && kind != "button" && kind != "bitmap") {
        std::cerr << "quibex-picture: unknown kind '" << kind << "'\n" << kUsage;
        return 2;
    }
    try {
        std::vector<std::uint8_t> bytes;
        try {
            picture::Picture p = picture::Parse(ReadAll(input));
            if (kind == "icon") {
                bytes = picture::EncodeIco(p);
            } else if (kind == "button") {
                picture::RequireSize(p, 16, 16);
                bytes = picture::EncodeBmp(picture::ButtonStrip(p));
            } else {
                bytes = picture::EncodeBmp(p);
            }
        } catch (const picture::Error& e) {
            throw picture::Error(input + ": " + e.what());
        }
        WriteAll(output, bytes);
    } catch (const picture::Error& e) {
        std::cerr << "quibex-picture: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
