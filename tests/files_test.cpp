// A file mapped whole gives what reading it gives, with the same errors.
#include "system/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MapWholeFile, GivesWhatReadingGives) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("quibex-files-test-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder / "a folder");
    const std::string text = std::string("MAISON\nCHAT\n") + '\0' + std::string(70000, 'Z');
    std::ofstream(folder / "list", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::ofstream(folder / "empty", std::ios::binary).flush();
    const struct {
        const char* name;
        std::size_t max_bytes;
        int error;
        std::string bytes;
    } cases[] = {
        {"list", text.size() - 1, EFBIG, ""},
        {"list", text.size(), 0, text},
        {"empty", 10, 0, ""},
        {"missing", 10, ENOENT, ""},
        {"a folder", 10, -1, ""},  // some error, not ENOENT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quibex_system::FileBytes file;
        const int error = quibex_system::MapWholeFile((folder / c.name).string(), c.max_bytes, &file);
        if (c.error < 0) {
            EXPECT_NE(error, 0);
            EXPECT_NE(error, ENOENT);
            continue;
        }
        EXPECT_EQ(error, c.error);
        if (error != 0) continue;
        // The bytes stay as long as their keeper, even with the file removed
        // where the system lets it be.
        std::error_code ignored;
        fs::remove(folder / c.name, ignored);
        EXPECT_EQ(file.bytes, c.bytes);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
