// The release as a user gets it: the zip unpacked into a fresh folder (by the
// ctest fixture release_unpack), its Quibex.exe ($QUIBEX_EXE) started with
// that folder as the working directory, as Explorer does on a double-click.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "platform/win32/win32_platform.h"
#include "resources/version.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/e2e_tools.h"

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

using e2e::FilesIn;

// The program, its companion, the help file, the word lists with their
// licences, and the sums of them all.
TEST(Release, UnpacksIntoOneFolder) {
    const std::string folder = FolderOf(e2e::QuibexExe());
    EXPECT_EQ(folder.substr(folder.find_last_of('\\') + 1), "Quibex-" QUIBEX_VERSION_TEXT);
    const std::vector<std::string> expected{
        "GPL-2.txt",        "GPL-3.txt",          "Quibex.exe",         "Quibex.txt",
        "SHA256SUMS",       "quibex-cli.exe",     "wamerican-copyright.txt", "wamerican.txt",
        "wfrench-copyright.txt", "wfrench.txt",   "witalian-copyright.txt",  "witalian.txt",
        "wngerman-copyright.txt", "wngerman.txt", "wspanish-copyright.txt",  "wspanish.txt"};
    EXPECT_EQ(FilesIn(folder), expected) << "in " << folder;
}

// Started from another working directory, « Trouver la clé » still reads the
// word lists beside the program: a message of 28 capitals, too short for a
// key found letter by letter, gives its key, a word.
TEST(Release, FindsAWordKeyWithTheListsBesideIt) {
    const std::string folder = FolderOf(e2e::QuibexExe());
    e2e::Quibex q;
    ASSERT_TRUE(q.Start(96, FolderOf(folder))) << q.Error();
    std::string coded = "LE TRESOR EST CACHE DANS LE JARDIN";
    CoderTexte(coded.data(), coded.size(), "MAISON");
    ASSERT_TRUE(e2e::SetText(q.Control("MemoQuibex"), coded));
    PostMessageW(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
    const auto box = q.WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->text.substr(0, 21), "Cl\xE9 trouv\xE9" "e : MAISON\n") << box->text;
    ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));
    EXPECT_EQ(e2e::TextOf(q.Control("EditCode")), "MAISON");
    q.Click("BtnQuitte");
    ASSERT_TRUE(q.WaitForExit());
}

// Encodes a text, opens the help file beside the program, and closes it.
TEST(Release, RunsFromItsFolderWithItsHelpFile) {
    const std::string folder = FolderOf(e2e::QuibexExe());
    e2e::Quibex q;
    ASSERT_TRUE(q.Start(96, folder)) << q.Error();
    const DWORD quibexId = GetProcessId(q.Process());

    const std::string plain = "Rendez-vous A MIDI, quai des Orf\xE8vres.";
    std::string coded = plain;
    CoderTexte(coded.data(), coded.size(), "QUIBEX");
    q.Type("EditCode", "quibex");
    ASSERT_TRUE(e2e::SetText(q.Control("MemoNormal"), plain));
    ASSERT_TRUE(e2e::ClickAndWait(q, "BtnCoder")) << "Coder did not finish";
    EXPECT_EQ(e2e::TextOf(q.Control("MemoQuibex")), coded);

    ASSERT_TRUE(e2e::ClickAndWait(q, "BtnHelp", e2e::kTimeoutMs));
    std::vector<DWORD> started;
    ASSERT_TRUE(e2e::WaitUntil([&] { return !(started = e2e::ExplorerChildren(quibexId)).empty(); }))
        << "no help viewer started";
    {
        const e2e::StartedExplorer viewer(started.front());
        ASSERT_TRUE(viewer.Process()) << "cannot open the help viewer";
        const std::string commandLine = e2e::CommandLineOf(viewer.Process());
        EXPECT_EQ(commandLine.substr(commandLine.find_last_of(' ') + 1), "Quibex.txt") << commandLine;
        EXPECT_TRUE(q.MessageBoxes().empty()) << "a message box came up: the help file was not found";
    }

    q.Click("BtnQuitte");
    const auto code = q.WaitForExit();
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 0u);
}

}  // namespace
