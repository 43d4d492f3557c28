#include "tools/picture.h"

#include "resources/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using picture::Picture;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture of the given rows, one legend character a pixel.
Picture Rows(std::initializer_list<std::string> rows) {
    std::string text;
    for (const std::string& r : rows) text += r + "\n";
    return picture::Parse(text);
}

// --- Reading text pictures ---------------------------------------------------

TEST(Parse, EachLegendCharacterIsItsPaletteIndex) {
    Picture p = picture::Parse("KMGONPTSDRLYBFCW\n");
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.pixels[i], i) << "column " << i;
}

TEST(Parse, CommentsAndBlankLinesAroundTheBlockCRLFAndNoFinalNewline) {
    Picture p = picture::Parse("# title\r\n\r\n# legend\r\nKW\r\nWK\r\n\r\n# end\r\n");
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels, (Bytes{0, 15, 15, 0}));

    Picture q = picture::Parse("KW\nWK");
    EXPECT_EQ(q.pixels, (Bytes{0, 15, 15, 0}));
}

struct BadPicture {
    const char* name;
    std::string text;
    const char* message;  // part of the error message
};

class ParseRejects : public testing::TestWithParam<BadPicture> {};

TEST_P(ParseRejects, WithAMessageThatLocatesTheFault) {
    try {
        picture::Parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const picture::Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ParseRejects,
    testing::Values(
        BadPicture{"Empty", "", "no picture rows"},
        BadPicture{"OnlyComments", "# a\n\n# b\n", "no picture rows"},
        BadPicture{"LowerCase", "KW\nKw\n", "line 2: column 2: unknown character 'w'"},
        BadPicture{"Digit", "K0\n", "column 2: unknown character '0'"},
        BadPicture{"TrailingSpace", "KW \nKW\n", "line 1: column 3: unknown character byte 0x20"},
        BadPicture{"LeadingTab", "\tKW\n", "column 1: unknown character byte 0x09"},
        BadPicture{"Latin1Byte", "K\xE9\n", "unknown character byte 0xE9"},
        BadPicture{"ShorterRow", "KWK\nKW\nKWK\n", "line 2: row is 2 pixels wide, the first row is 3"},
        BadPicture{"LongerRow", "KW\nKWK\n", "line 2: row is 3 pixels wide, the first row is 2"},
        BadPicture{"BlankLineInside", "KW\n\nKW\n", "line 3: picture rows must form one block"},
        BadPicture{"CommentInside", "KW\n# x\nKW\n", "line 3: picture rows must form one block"},
        BadPicture{"TooWide", std::string(picture::kMaxSide + 1, 'K') + "\n", "wider than 256"},
        BadPicture{"TooTall",
                   [] {
                       std::string s;
                       for (int i = 0; i <= picture::kMaxSide; ++i) s += "K\n";
                       return s;
                   }(),
                   "line 257: picture is taller than 256"}),
    [](const testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

TEST(Parse, LargestPictureIsAccepted) {
    std::string row(picture::kMaxSide, 'W');
    std::string text;
    for (int i = 0; i < picture::kMaxSide; ++i) text += row + "\n";
    Picture p = picture::Parse(text);
    EXPECT_EQ(p.width, picture::kMaxSide);
    EXPECT_EQ(p.height, picture::kMaxSide);
}

TEST(RequireSize, NamesBothSizes) {
    Picture p = Rows({"KKK", "KKK"});
    EXPECT_NO_THROW(picture::RequireSize(p, 3, 2));
    try {
        picture::RequireSize(p, 2, 3);
        FAIL();
    } catch (const picture::Error& e) {
        EXPECT_STREQ(e.what(), "picture is 3 x 2, expected 2 x 3");
    }
}

// --- BMP ---------------------------------------------------------------------

// The standard 16-colour palette as RGBQUADs (blue, green, red, 0).
const Bytes kPaletteBytes = {
    0x00, 0x00, 0x00, 0, 0x00, 0x00, 0x80, 0, 0x00, 0x80, 0x00, 0, 0x00, 0x80, 0x80, 0,
    0x80, 0x00, 0x00, 0, 0x80, 0x00, 0x80, 0, 0x80, 0x80, 0x00, 0, 0xC0, 0xC0, 0xC0, 0,
    0x80, 0x80, 0x80, 0, 0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0, 0x00, 0xFF, 0xFF, 0,
    0xFF, 0x00, 0x00, 0, 0xFF, 0x00, 0xFF, 0, 0xFF, 0xFF, 0x00, 0, 0xFF, 0xFF, 0xFF, 0,
};

TEST(Bmp, HeadersAndPalette) {
    Bytes b = picture::EncodeBmp(Rows({"KMG", "WYT"}));
    ASSERT_EQ(b.size(), 118u + 2 * 4);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());  // file size
    EXPECT_EQ(U32(b, 6), 0u);        // reserved
    EXPECT_EQ(U32(b, 10), 118u);     // offset of the pixels
    EXPECT_EQ(U32(b, 14), 40u);      // BITMAPINFOHEADER
    EXPECT_EQ(U32(b, 18), 3u);       // width
    EXPECT_EQ(U32(b, 22), 2u);       // height, positive: bottom-up
    EXPECT_EQ(U16(b, 26), 1u);       // planes
    EXPECT_EQ(U16(b, 28), 4u);       // bits per pixel
    EXPECT_EQ(U32(b, 30), 0u);       // BI_RGB
    EXPECT_EQ(U32(b, 34), 8u);       // image size
    EXPECT_EQ(U32(b, 46), 16u);      // colours used
    EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 118), kPaletteBytes);
}

TEST(Bmp, BottomRowFirstHighNibbleFirstZeroPadded) {
    Bytes b = picture::EncodeBmp(Rows({"KMG", "WYT"}));
    // W Y T = 15 11 6, then K M G = 0 1 2; three pixels fill two bytes, padded to four.
    EXPECT_EQ(Bytes(b.begin() + 118, b.end()), (Bytes{0xFB, 0x60, 0, 0, 0x01, 0x20, 0, 0}));
}

TEST(Bmp, RowsArePaddedToFourBytes) {
    struct Case {
        int width;
        std::uint32_t row_bytes;
    };
    for (Case c : {Case{1, 4}, Case{7, 4}, Case{8, 4}, Case{9, 8}, Case{16, 8}, Case{17, 12}, Case{32, 16}}) {
        Picture p = Rows({std::string(c.width, 'W'), std::string(c.width, 'W'), std::string(c.width, 'W')});
        Bytes b = picture::EncodeBmp(p);
        EXPECT_EQ(b.size(), 118 + 3 * c.row_bytes) << "width " << c.width;
        EXPECT_EQ(U32(b, 34), 3 * c.row_bytes) << "width " << c.width;
        // The last row: (width+1)/2 bytes of white, then zeros. An odd width leaves a low nibble of 0.
        std::size_t last = b.size() - c.row_bytes;
        for (std::uint32_t i = 0; i < c.row_bytes; ++i) {
            std::uint8_t want = 0;
            if (2 * i + 1 < static_cast<std::uint32_t>(c.width)) want = 0xFF;
            else if (2 * i + 1 == static_cast<std::uint32_t>(c.width)) want = 0xF0;
            EXPECT_EQ(b[last + i], want) << "width " << c.width << ", byte " << i;
        }
    }
}

// --- ICO ---------------------------------------------------------------------

Picture IconPicture() {
    // Teal everywhere (bottom-left: transparent), with an opaque black pixel top-left,
    // white beside it, and a yellow one on the bottom row.
    Picture p{32, 32, Bytes(32 * 32, picture::Teal)};
    p.at(0, 0) = picture::Black;
    p.at(1, 0) = picture::White;
    p.at(9, 31) = picture::Yellow;
    return p;
}

TEST(Ico, DirectoryAndHeader) {
    Bytes b = picture::EncodeIco(IconPicture());
    const std::uint32_t xor_size = 16 * 32, and_size = 4 * 32, image = 40 + 64 + xor_size + and_size;
    ASSERT_EQ(b.size(), 6 + 16 + image);
    EXPECT_EQ(U16(b, 0), 0u);  // reserved
    EXPECT_EQ(U16(b, 2), 1u);  // icon, not cursor
    EXPECT_EQ(U16(b, 4), 1u);  // one image
    EXPECT_EQ(b[6], 32);       // width
    EXPECT_EQ(b[7], 32);       // height
    EXPECT_EQ(b[8], 16);       // colours
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(U16(b, 10), 1u);  // planes
    EXPECT_EQ(U16(b, 12), 4u);  // bits per pixel
    EXPECT_EQ(U32(b, 14), image);
    EXPECT_EQ(U32(b, 18), 22u);  // offset of the image
    EXPECT_EQ(U32(b, 22), 40u);
    EXPECT_EQ(U32(b, 26), 32u);  // width
    EXPECT_EQ(U32(b, 30), 64u);  // height: colour bits and mask
    EXPECT_EQ(U16(b, 34), 1u);
    EXPECT_EQ(U16(b, 36), 4u);
    EXPECT_EQ(U32(b, 38), 0u);
    EXPECT_EQ(U32(b, 42), xor_size + and_size);
    EXPECT_EQ(Bytes(b.begin() + 62, b.begin() + 126), kPaletteBytes);
}

TEST(Ico, TransparentPixelsAreMaskedAndBlackInTheColourBits) {
    Bytes b = picture::EncodeIco(IconPicture());
    const std::size_t colour = 22 + 40 + 64, mask = colour + 16 * 32;
    auto colour_row = [&](int y) { return colour + static_cast<std::size_t>(31 - y) * 16; };
    auto mask_row = [&](int y) { return mask + static_cast<std::size_t>(31 - y) * 4; };

    // Top row, stored last: black and white opaque, the rest transparent.
    EXPECT_EQ(b[colour_row(0)], 0x0F);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(b[colour_row(0) + i], 0) << i;
    EXPECT_EQ(Bytes(b.begin() + mask_row(0), b.begin() + mask_row(0) + 4), (Bytes{0x3F, 0xFF, 0xFF, 0xFF}));

    // Bottom row, stored first: yellow at x = 9.
    EXPECT_EQ(b[colour_row(31) + 4], 0x0B);
    EXPECT_EQ(Bytes(b.begin() + mask_row(31), b.begin() + mask_row(31) + 4), (Bytes{0xFF, 0xBF, 0xFF, 0xFF}));

    // A row of teal only: fully masked, colour bits all zero.
    EXPECT_EQ(Bytes(b.begin() + mask_row(15), b.begin() + mask_row(15) + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b[colour_row(15) + i], 0) << i;
}

TEST(Ico, OnlyThirtyTwoByThirtyTwo) {
    EXPECT_THROW(picture::EncodeIco(Picture{16, 16, Bytes(256, 0)}), picture::Error);
    EXPECT_THROW(picture::EncodeIco(Picture{32, 31, Bytes(32 * 31, 0)}), picture::Error);
}

// --- Greyed glyphs -----------------------------------------------------------

TEST(Greyed, DarkInkBecomesGreyWithAWhiteHighlightLightColoursVanish) {
    Picture p = Rows({
        "KTYT",
        "TMTW",
        "TTCT",
        "TTTR",
    });
    Picture g = picture::Greyed(p);
    // K and M are a diagonal: M's grey wins over K's highlight. Yellow, white and
    // cyan are light and vanish. R on the last row and column has no room for a highlight.
    EXPECT_EQ(g.pixels, Rows({
                            "DTTT",
                            "TDTT",
                            "TTWT",
                            "TTTD",
                        }).pixels);
}

TEST(Greyed, HighlightDoesNotWrapIntoTheNextRow) {
    Picture g = picture::Greyed(Rows({"TTK", "TTT", "TTT"}));
    EXPECT_EQ(g.pixels, Rows({"TTD", "TTT", "TTT"}).pixels);
}

TEST(Greyed, DarkAndLightColours) {
    for (int i = 0; i < 16; ++i) {
        bool light = i == picture::Silver || i == picture::Lime || i == picture::Yellow || i == picture::Cyan ||
                     i == picture::White;
        EXPECT_EQ(picture::IsDark(static_cast<std::uint8_t>(i)), !light) << picture::kLegend[i];
    }
}

TEST(ButtonStrip, NormalThenGreyedSideBySideSameTransparentColour) {
    Picture p = Rows({"KOYO", "OKOO", "OOOO"});
    Picture s = picture::ButtonStrip(p);
    ASSERT_EQ(s.width, 8);
    ASSERT_EQ(s.height, 3);
    Picture g = picture::Greyed(p);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(s.at(x, y), p.at(x, y)) << x << "," << y;
            EXPECT_EQ(s.at(x + 4, y), g.at(x, y)) << x << "," << y;
        }
    EXPECT_EQ(s.transparent(), picture::Olive);
}

// --- The program's own pictures and manifest ----------------------------------

const std::filesystem::path kResources = std::filesystem::path(QUIBEX_SOURCE_DIR) / "resources";

TEST(Resources, IconIsThirtyTwoSquareWithTransparentCorners) {
    Picture p = picture::Parse(ReadFile(kResources / "pictures" / "main_icon.txt"));
    picture::RequireSize(p, 32, 32);
    const std::uint8_t clear = p.transparent();
    EXPECT_EQ(p.at(0, 0), clear);
    EXPECT_EQ(p.at(31, 0), clear);
    EXPECT_EQ(p.at(31, 31), clear);
}

TEST(Resources, GlyphsAreSixteenSquareAndStayVisibleWhenGreyed) {
    for (const char* name : {"coder", "decoder", "copier", "coller", "help", "quitte"}) {
        SCOPED_TRACE(name);
        Picture p = picture::Parse(ReadFile(kResources / "pictures" / ("glyph_" + std::string(name) + ".txt")));
        picture::RequireSize(p, 16, 16);
        Picture g = picture::Greyed(p);
        EXPECT_NE(std::count(g.pixels.begin(), g.pixels.end(), picture::Grey), 0) << "blank when disabled";
    }
}

TEST(Resources, ManifestNamesTheProgramAtItsVersion) {
    std::string m = ReadFile(kResources / "quibex.manifest");
    std::size_t name = m.find("name=\"Quibex.Quibex\"");
    ASSERT_NE(name, std::string::npos);
    std::size_t open = m.rfind('<', name), close = m.find("/>", name);
    std::string tag = m.substr(open, close - open);
    EXPECT_EQ(tag.rfind("<assemblyIdentity", 0), 0u) << tag;
    EXPECT_NE(tag.find(std::string("version=\"") + QUIBEX_VERSION_TEXT + "\""), std::string::npos) << tag;
}

// --- The command ---------------------------------------------------------------

class Command : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("quibex-picture-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    int Run(const std::string& kind, const std::string& text) {
        std::ofstream(dir_ / "in.txt", std::ios::binary) << text;
        std::string cmd = std::string("'") + QUIBEX_PICTURE_TOOL + "' " + kind + " '" + (dir_ / "in.txt").string() +
                          "' '" + out().string() + "' 2>'" + (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path out() const { return dir_ / "out"; }
    std::string err() const { return ReadFile(dir_ / "err"); }

    std::filesystem::path dir_;
};

TEST_F(Command, WritesTheEncodedFile) {
    std::string glyph;
    for (int i = 0; i < 16; ++i) glyph += "KWTTTTTTTTTTTTTT\n";
    ASSERT_EQ(Run("button", glyph), 0) << err();
    std::string written = ReadFile(out());
    Bytes want = picture::EncodeBmp(picture::ButtonStrip(picture::Parse(glyph)));
    EXPECT_EQ(Bytes(written.begin(), written.end()), want);
    EXPECT_FALSE(std::filesystem::exists(out().string() + ".tmp"));
}

TEST_F(Command, FailsWithAMessageAndWritesNothing) {
    struct Case {
        const char* kind;
        std::string text;
        int status;
        const char* message;
    };
    for (const Case& c : {
             Case{"bitmap", "KW\nKx\n", 1, "in.txt: line 2: column 2: unknown character 'x'"},
             Case{"button", "KW\nKW\n", 1, "in.txt: picture is 2 x 2, expected 16 x 16"},
             Case{"icon", "KW\nKW\n", 1, "in.txt: picture is 2 x 2, expected 32 x 32"},
             Case{"cursor", "KW\nKW\n", 2, "unknown kind 'cursor'"},
         }) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Run(c.kind, c.text), c.status);
        EXPECT_NE(err().find(c.message), std::string::npos) << err();
        EXPECT_FALSE(std::filesystem::exists(out()));
    }
}

TEST_F(Command, MissingInputIsAnError) {
    std::filesystem::path missing = dir_ / "missing.txt";
    std::string cmd = std::string("'") + QUIBEX_PICTURE_TOOL + "' bitmap '" + missing.string() + "' '" +
                      out().string() + "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out()));
}

}  // namespace
