// The built quibex-cli.exe on Windows: its messages reach a pipe as the same
// code page 1252 bytes as before, and a console as characters, so that a
// console in code page 850 shows "(dé)quibex", not "(dÚ)quibex"; and it
// takes its command line, its files and its own folder by their Unicode
// names, however far outside code page 1252 they are.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "cipher/cipher.h"
#include "cli/cli_core.h"
#include "codepage/cp1252.h"
#include "codepage/utf8.h"
#include "resources/version.h"

namespace {

// "/work/x/y.exe" -> "Z:\work\x\y.exe": Wine maps Z: to the Unix root.
std::string WindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

// A name outside code page 1252, in UTF-8: "Łódź-ΩЖ" (Polish, Greek,
// Cyrillic), which that code page holds as "?ód?-??".
const std::string kFarName = "\xC5\x81\xC3\xB3" "d\xC5\xBA-\xCE\xA9\xD0\x96";
const std::string kFarName1252 = "?\xF3" "d?-??";
const std::wstring kFarNameWide = L"\u0141\u00F3d\u017A-\u03A9\u0416";

struct Handles {
    HANDLE input, output, error;
};

// Starts the companion (the built one, unless `exe` names a copy) with a UTF-8
// command line and those standard handles, in `folder` when one is given, and
// waits for its exit code.
DWORD RunCompanion(const std::string& args, const Handles& handles, const std::string& folder = {},
                   const std::string& exe = WindowsPath(QUIBEX_CLI_PATH)) {
    const std::string line = "\"" + exe + "\" " + args;
    std::wstring command = Utf8ToUtf16(line);
    const std::wstring directory = Utf8ToUtf16(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles.input;
    startup.hStdOutput = handles.output;
    startup.hStdError = handles.error;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        ADD_FAILURE() << "cannot start " << line << " (error " << GetLastError() << ")";
        return ~DWORD{0};
    }
    CloseHandle(started.hThread);
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0)) << line;
    DWORD code = ~DWORD{0};
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    return code;
}

HANDLE OpenInheritable(const char* name, DWORD access) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// One pipe's read end, drained on its own thread while the program runs.
class Capture {
public:
    Capture() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&read_, &write_, &inherit, 0);
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        reader_ = std::thread([this] {
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes_.append(buffer, got);
        });
    }
    ~Capture() {
        CloseWriteEnd();
        if (reader_.joinable()) reader_.join();
        CloseHandle(read_);
    }
    HANDLE WriteEnd() const { return write_; }
    // Everything written, once the program has ended.
    const std::string& Bytes() {
        CloseWriteEnd();
        reader_.join();
        return bytes_;
    }

private:
    void CloseWriteEnd() {
        if (write_) CloseHandle(write_);
        write_ = nullptr;
    }
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    std::thread reader_;
    std::string bytes_;
};

// Standard output is binary; standard error keeps the C runtime's text mode,
// which writes each line end as CR LF.
TEST(CliPipes, MessagesAreTheCodePageBytesAsBefore) {
    const struct {
        const char* args;
        DWORD code;
        std::string out;
        std::string err;
    } cases[] = {
        {"encode --key=", 1, "", "Merci de bien vouloir saisir le code de (d\xE9)quibex\r\n"},
        {"encode --key \xC3\xA9", 1, "", "Le code ne doit contenir que des lettres\r\n"},
        // Letters that the ANSI command line gives as L and i, capitals A-Z then.
        {"encode --key \xC5\x81" "AB", 1, "", "Le code ne doit contenir que des lettres\r\n"},
        {"encode --key \xC4\xB1", 1, "", "Le code ne doit contenir que des lettres\r\n"},
        {"--help", 0, std::string(quibex_cli::UsageText()), ""},
        {"--version", 0, "quibex-cli " QUIBEX_VERSION_TEXT "\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        HANDLE nul = OpenInheritable("NUL", GENERIC_READ);
        Capture out, err;
        EXPECT_EQ(RunCompanion(c.args, {nul, out.WriteEnd(), err.WriteEnd()}), c.code);
        CloseHandle(nul);
        EXPECT_EQ(out.Bytes(), c.out);
        EXPECT_EQ(err.Bytes(), c.err);
    }
}

// Removes a folder and everything in it, by their Unicode names.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A fresh folder in the user's temporary folder, itself named outside code
// page 1252, removed with what it holds when the test ends. Paths in UTF-8.
class FarFolder {
public:
    FarFolder() {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        path_ = Utf16ToUtf8(Utf16View(temp, length)) + "quibex-" + kFarName + "-" +
                std::to_string(GetCurrentProcessId());
        RemoveTree(Utf8ToUtf16(path_));  // what a run cut short left
        EXPECT_TRUE(CreateDirectoryW(Utf8ToUtf16(path_).c_str(), nullptr)) << "error " << GetLastError();
    }
    ~FarFolder() { RemoveTree(Utf8ToUtf16(path_)); }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void WriteWhole(const std::string& path, std::string_view data) {
    HANDLE file = CreateFileW(Utf8ToUtf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD put = 0;
    EXPECT_TRUE(WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &put, nullptr));
    EXPECT_EQ(put, data.size()) << path;
    CloseHandle(file);
}

// Files named outside code page 1252 are opened by their own names (an ANSI
// command line would give "Lódz-??.txt"), in a folder named so too; a message
// that names one gives a pipe what code page 1252 holds of the name.
TEST(CliFileNames, OpensFilesNamedOutsideCodePage1252) {
    FarFolder folder;
    const std::string text = kFarName + ".txt";
    WriteWhole(folder / text, "ATTACK AT DAWN");
    WriteWhole(folder / (kFarName + "-key.txt"), "lemon\r\n");
    const struct {
        std::string args;
        DWORD code;
        std::string out;
        std::string err;
    } cases[] = {
        {"encode --key LEMON " + text, 0, "LXFOPV EF RNHR", ""},
        {"encode --key LEMON \"" + folder / text + "\"", 0, "LXFOPV EF RNHR", ""},
        {"encode --key-file " + kFarName + "-key.txt " + text, 0, "LXFOPV EF RNHR", ""},
        {"decode --key K " + kFarName + "-absent.txt", 3, "",
         "quibex-cli: " + kFarName1252 + "-absent.txt: " + std::strerror(ENOENT) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        HANDLE nul = OpenInheritable("NUL", GENERIC_READ);
        Capture out, err;
        EXPECT_EQ(RunCompanion(c.args, {nul, out.WriteEnd(), err.WriteEnd()}, folder.path()), c.code);
        CloseHandle(nul);
        EXPECT_EQ(out.Bytes(), c.out);
        EXPECT_EQ(err.Bytes(), c.err);
    }
}

// Unpacked in a folder named outside code page 1252, the companion reads the
// word lists beside it: crack finds the word key of a message of 28 capitals,
// which needs them.
TEST(CliFileNames, ReadsTheWordListsInItsOwnFolderNamedOutsideCodePage1252) {
    FarFolder folder;
    const std::string own = folder / "\xC5\x81ukasz-\xCE\xA9";  // "Łukasz-Ω"
    ASSERT_TRUE(CreateDirectoryW(Utf8ToUtf16(own).c_str(), nullptr)) << "error " << GetLastError();
    const std::string built = WindowsPath(QUIBEX_CLI_PATH);
    const std::string beside = built.substr(0, built.rfind('\\') + 1);
    for (const char* name :
         {"quibex-cli.exe", "wfrench.txt", "wamerican.txt", "wngerman.txt", "wspanish.txt", "witalian.txt"})
        ASSERT_TRUE(CopyFileW(Utf8ToUtf16(beside + name).c_str(), Utf8ToUtf16(own + "\\" + name).c_str(), TRUE))
            << name << ": error " << GetLastError();
    std::string coded = UpperCase1252("Le tresor est cache dans le jardin.");
    CoderTexte(coded.data(), coded.size(), "MAISON");
    WriteWhole(folder / "coded.txt", coded);

    HANDLE nul = OpenInheritable("NUL", GENERIC_READ);
    Capture out, err;
    EXPECT_EQ(RunCompanion("crack --verbose coded.txt", {nul, out.WriteEnd(), err.WriteEnd()}, folder.path(),
                           own + "\\quibex-cli.exe"),
              0u);
    CloseHandle(nul);
    EXPECT_EQ(out.Bytes(), "MAISON\n");
    const std::string said = err.Bytes();
    EXPECT_NE(said.find("quibex-cli: word lists: French " + Utf8To1252(own) + "\\wfrench.txt, English "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("quibex-cli: the key is a word of the French list\r\n"), std::string::npos) << said;
}

// The user's temporary files that the companion makes (qbx*.tmp).
int SpoolFiles() {
    char folder[MAX_PATH + 1];
    if (GetTempPathA(sizeof folder, folder) == 0) return -1;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((std::string(folder) + "qbx*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// From a pipe, crack --decode copies the input to a temporary file in the
// user's temporary folder while it reads it, decodes it from there, and
// leaves no file behind.
TEST(CliPipes, CrackDecodeFromAPipeGoesThroughATemporaryFile) {
    std::ifstream prose(WindowsPath(QUIBEX_CRACK_TEXTS "/debian-faq-fr.txt"), std::ios::binary);
    std::string plain = UpperCase1252(std::string(std::istreambuf_iterator<char>(prose), {}));
    ASSERT_GT(plain.size(), 5000u);
    while (plain.size() < 300 * 1024) plain += plain;  // several chunks
    std::string coded = plain;
    CoderTexte(coded.data(), coded.size(), "TUYAU");
    const int before = SpoolFiles();

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr;
    ASSERT_TRUE(CreatePipe(&in_read, &in_write, &inherit, 0));
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    std::thread feeder([&] {
        DWORD put = 0;
        for (std::size_t at = 0; at < coded.size(); at += put)
            if (!WriteFile(in_write, coded.data() + at, static_cast<DWORD>(std::min<std::size_t>(coded.size() - at, 65536)),
                           &put, nullptr))
                break;
        CloseHandle(in_write);
    });
    Capture out, err;
    EXPECT_EQ(RunCompanion("crack --decode --verbose", {in_read, out.WriteEnd(), err.WriteEnd()}), 0u);
    feeder.join();
    CloseHandle(in_read);
    EXPECT_TRUE(out.Bytes() == plain) << out.Bytes().size() << " bytes out of " << plain.size();
    EXPECT_NE(err.Bytes().find("quibex-cli: key: TUYAU\r\n"), std::string::npos) << err.Bytes();
    EXPECT_EQ(SpoolFiles(), before);
}

// What the console's screen buffer shows, as UTF-16, row after row.
std::wstring ScreenText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return {};
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    std::wstring text(cells, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, text.data(), cells, COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

// The console of a French Windows: code page 850, where the byte 0xE9 is "Ú".
// (Wine's C runtime converts console writes itself, so there the bytes alone
// would show right too; this checks what reaches the console on our path.)
TEST(CliConsole, ShowsTheAccentAndWholeNamesInCodePage850) {
    // Under Wine the test starts on a console it cannot read: a new one, and
    // this program's own output left where ctest reads it.
    const Handles own{GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << "no console (error " << GetLastError() << ")";
    SetStdHandle(STD_INPUT_HANDLE, own.input);
    SetStdHandle(STD_OUTPUT_HANDLE, own.output);
    SetStdHandle(STD_ERROR_HANDLE, own.error);
    ASSERT_TRUE(SetConsoleOutputCP(850));
    HANDLE console = OpenInheritable("CONOUT$", GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    HANDLE nul = OpenInheritable("NUL", GENERIC_READ);

    EXPECT_EQ(RunCompanion("encode --key=", {nul, console, console}), 1u);
    EXPECT_EQ(RunCompanion("decode --key K " + kFarName + "-absent.txt", {nul, console, console}), 3u);
    EXPECT_EQ(RunCompanion("--help", {nul, console, console}), 0u);
    const std::wstring shown = ScreenText(console);
    CloseHandle(nul);
    // The console stays until the end: Wine ends a program that leaves it.
    CloseHandle(console);

    EXPECT_NE(shown.find(L"Merci de bien vouloir saisir le code de (d\u00E9)quibex"), std::wstring::npos)
        << "the console does not show the message with its accent";
    EXPECT_NE(shown.find(L"usage: quibex-cli encode --key KEY | --key-file KEYFILE [FILE]"), std::wstring::npos)
        << "the console does not show the usage";
    EXPECT_NE(shown.find(L"quibex-cli: " + kFarNameWide + L"-absent.txt: "), std::wstring::npos)
        << "the console does not show the file's whole name";
}

}  // namespace
