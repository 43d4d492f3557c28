// The real Quibex.exe driven through its window, with this test program as the
// other program on the clipboard: "Copier" and "Coller" of both panes, texts
// far beyond the old paste limit, the beep when the clipboard has no text or is
// held by another program, the help button with and without its file, and the
// memory of a long session.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "codepage/utf8.h"
#include "platform/win32/win32_platform.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/e2e_tools.h"

namespace {

using e2e::ClickAndWait;
using e2e::Quibex;
using e2e::SetText;
using e2e::TextOf;

struct Pane {
    const char* memo;
    const char* copier;
    const char* coller;
    const char* other;  // the other pane, which must not change
};
const Pane kPanes[] = {
    {"MemoNormal", "BtnCopierNormal", "BtnCollerNormal", "MemoQuibex"},
    {"MemoQuibex", "BtnCopierQuibex", "BtnCollerQuibex", "MemoNormal"},
};

const char* const kAideAbsente = "Le fichier d'aide est absent !";

// A UTF-8 path for the wide calls.
std::wstring Wide(const std::string& path) { return Utf8ToUtf16(path); }

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

// Equality of long texts, told by their lengths and the first difference.
::testing::AssertionResult SameText(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(diff.first - got.begin());
    const auto excerpt = [at](const std::string& s) {
        std::string shown;
        for (char c : s.substr(at, 24)) {
            const auto byte = static_cast<unsigned char>(c);
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += byte >= 0x20 && byte != 0x7F ? std::string(1, c) : std::string(escaped);
        }
        return "\"" + shown + "\"";
    };
    return ::testing::AssertionFailure() << got.size() << " bytes where " << expected.size()
                                         << " were expected; first difference at byte " << at << ": "
                                         << excerpt(got) << " instead of " << excerpt(expected);
}

::testing::AssertionResult ClipboardHolds(const std::string& expected) {
    const auto text = e2e::ClipboardText();
    if (!text) return ::testing::AssertionFailure() << "the clipboard holds no text";
    return SameText(*text, expected);
}

// Types the key and waits until the field shows it in capitals.
::testing::AssertionResult EnterKey(const Quibex& q, const std::string& key) {
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    q.Type("EditCode", key);
    if (e2e::WaitUntil([&] { return TextOf(q.Control("EditCode")) == upper; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the key field shows \"" << TextOf(q.Control("EditCode")) << "\"";
}

class QuibexClipboard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(q.Start()) << q.Error(); }
    HWND C(const char* name) const { return q.Control(name); }
    Quibex q;
};

// "Copier" puts exactly the pane's whole text on the clipboard, whatever is
// selected, in place of everything the clipboard held (a picture included),
// and leaves both panes as they were.
TEST_F(QuibexClipboard, CopierPutsThePaneWholeTextAloneOnTheClipboard) {
    const std::string texts[] = {
        "",
        "Un TEXTE\r\n\xC9t\xE9 \xE0 Paris, \xAB" "QUAI\xBB n\xB0 7\r\nfin 80\x80",
        e2e::SampleText(40000),  // beyond the edit control's default limit of 30,000
    };
    for (const Pane& pane : kPanes) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(pane.copier) + " with " + std::to_string(text.size()) + " bytes in " + pane.memo);
            ASSERT_TRUE(SetText(C(pane.memo), text));
            ASSERT_TRUE(SetText(C(pane.other), "l'autre volet"));
            SendMessageW(C(pane.memo), EM_SETSEL, 2, 5);
            ASSERT_TRUE(e2e::PutClipboardPictureAndText("ancien contenu"));

            ASSERT_TRUE(ClickAndWait(q, pane.copier)) << "the command did not finish";
            EXPECT_TRUE(ClipboardHolds(text));
            EXPECT_FALSE(e2e::ClipboardHas(CF_BITMAP)) << "the picture is still on the clipboard";
            EXPECT_TRUE(SameText(TextOf(C(pane.memo)), text)) << "the copied pane changed";
            EXPECT_EQ(TextOf(C(pane.other)), "l'autre volet");
        }
    }
}

// "Coller" replaces the pane's whole text, not at the caret, with the
// clipboard's text up to its zero byte, however long, and leaves the other pane.
TEST_F(QuibexClipboard, CollerReplacesThePaneWholeTextWithTheClipboardText) {
    struct Case {
        const char* what;
        std::string block;  // the clipboard's text, code page 1252 bytes, zero bytes included
        std::string pane;   // what the pane then holds
    };
    const std::string longText = e2e::SampleText(100000);
    const Case cases[] = {
        {"a line", std::string("Texte COLL\xC9\0", 12), "Texte COLL\xC9"},
        {"lines", std::string("ATTAQUE\r\n\xE0 l'aube\r\n\0", 20), "ATTAQUE\r\n\xE0 l'aube\r\n"},
        {"an empty text", std::string("\0", 1), ""},
        {"a zero byte inside", std::string("avant\0apr\xE8s\0", 12), "avant"},
        {"100,000 bytes", longText + '\0', longText},
    };
    for (const Pane& pane : kPanes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pane.coller) + " of " + c.what);
            ASSERT_TRUE(SetText(C(pane.memo), "ancien\r\ntexte"));
            ASSERT_TRUE(SetText(C(pane.other), "l'autre volet"));
            SendMessageW(C(pane.memo), EM_SETSEL, 3, 3);
            ASSERT_TRUE(e2e::PutClipboardBlock(c.block));

            ASSERT_TRUE(ClickAndWait(q, pane.coller)) << "the command did not finish";
            EXPECT_TRUE(SameText(TextOf(C(pane.memo)), c.pane));
            EXPECT_EQ(TextOf(C(pane.other)), "l'autre volet");
            EXPECT_TRUE(q.MessageBoxes().empty());
        }
    }
}

// The key field has no length limit: a key of 100,000 letters pasted into it,
// lower case arriving as capitals, codes a text of more capitals than that
// exactly as the whole key does (the edit control's own limit is 30,000).
TEST_F(QuibexClipboard, TheKeyFieldTakesAPastedKeyOfAnyLength) {
    std::uint32_t seed = 2026;
    const auto letter = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<char>('A' + (seed >> 16) % 26);
    };
    std::string pasted, key;
    for (int i = 0; i < 100000; ++i) {
        const char c = letter();
        key += c;
        pasted += i % 3 == 0 ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string text;
    while (text.size() < 120000) {
        for (int i = 0; i < 60; ++i) text += letter();
        text += " \xE9t\xE9, 1\r\n";
    }

    ASSERT_TRUE(q.WaitForFocus(C("EditCode")));
    ASSERT_TRUE(e2e::PutClipboardText(pasted));
    SendMessageW(C("EditCode"), WM_PASTE, 0, 0);
    ASSERT_TRUE(SameText(TextOf(C("EditCode")), key)) << "the key field after the paste";

    ASSERT_TRUE(e2e::PutClipboardText(text));
    ASSERT_TRUE(ClickAndWait(q, "BtnCollerNormal")) << "Coller did not finish";
    ASSERT_TRUE(ClickAndWait(q, "BtnCoder")) << "Coder did not finish";
    EXPECT_TRUE(SameText(TextOf(C("MemoQuibex")), Coded(text, key)));
    EXPECT_TRUE(q.MessageBoxes().empty());
}

// Heard bells come from the X display; outside Wine there is none to hear.
class QuibexWithBell : public QuibexClipboard {
protected:
    static void SetUpTestSuite() {
        if (e2e::RunningUnderWine()) bells = std::make_unique<e2e::BellListener>(QUIBEX_BELL_LISTENER);
    }
    static void TearDownTestSuite() { bells.reset(); }
    static std::unique_ptr<e2e::BellListener> bells;
};
std::unique_ptr<e2e::BellListener> QuibexWithBell::bells;

class QuibexPasteWithoutText : public QuibexWithBell {};
class QuibexHeldClipboard : public QuibexWithBell {};

// With no text on the clipboard "Coller" beeps once and changes nothing; a text
// that is announced but never comes leaves the pane as it was, without a beep;
// a picture beside a text does not stop the text being pasted.
TEST_F(QuibexPasteWithoutText, BeepsOnlyWithoutTextAndLeavesThePaneWithoutData) {
    if (!bells) GTEST_SKIP() << "not under Wine: no X bell to hear";
    ASSERT_TRUE(bells->Listening()) << bells->Error();

    struct Case {
        const char* what;
        std::function<bool()> put;
        bool beeps;
        const char* pane;  // what the pane then holds; nullptr: unchanged
    };
    std::unique_ptr<e2e::UnrenderedClipboardText> promise;
    const Case cases[] = {
        {"an empty clipboard", e2e::EmptyTheClipboard, true, nullptr},
        {"a picture only", e2e::PutClipboardPicture, true, nullptr},
        {"a text announced but never rendered",
         [&] {
             promise = std::make_unique<e2e::UnrenderedClipboardText>();
             return promise->Ready() && e2e::ClipboardHas(CF_UNICODETEXT) && !e2e::ClipboardText();
         },
         false, nullptr},
        {"a picture and a text", [] { return e2e::PutClipboardPictureAndText("LE TEXTE"); }, false, "LE TEXTE"},
    };
    const std::string before = "le volet\r\nTEL QU'IL \xC9TAIT";
    const int heardBefore = bells->Bells();
    int expected = heardBefore;
    for (const Pane& pane : kPanes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pane.coller) + " with " + c.what);
            ASSERT_TRUE(SetText(C(pane.memo), before));
            ASSERT_TRUE(c.put()) << "cannot prepare the clipboard";

            ASSERT_TRUE(ClickAndWait(q, pane.coller)) << "the command did not finish";
            promise.reset();
            EXPECT_TRUE(SameText(TextOf(C(pane.memo)), c.pane ? c.pane : before));
            EXPECT_TRUE(q.MessageBoxes().empty());
            if (c.beeps) {
                ++expected;
                EXPECT_TRUE(bells->WaitForBells(expected, e2e::kTimeoutMs))
                    << "no beep; " << bells->Bells() - heardBefore << " heard so far";
            }
        }
    }
    // A bell rung where none should be has arrived within half a second.
    Sleep(500);
    EXPECT_EQ(bells->Bells(), expected) << "beeps where the clipboard had text";
}

// While another program holds the clipboard open, "Copier" and "Coller" of
// either pane beep once their tries are over; both panes stay as they were,
// and so does what the clipboard held.
TEST_F(QuibexHeldClipboard, CopierAndCollerBeepAndChangeNothing) {
    if (!bells) GTEST_SKIP() << "not under Wine: no X bell to hear";
    ASSERT_TRUE(bells->Listening()) << bells->Error();
    const std::string normal = "le volet normal\r\nTEL QU'IL \xC9TAIT", quibex = "LE VOLET CODE";
    const int heardBefore = bells->Bells();
    int expected = heardBefore;
    for (const Pane& pane : kPanes) {
        for (const char* button : {pane.copier, pane.coller}) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(SetText(C("MemoNormal"), normal));
            ASSERT_TRUE(SetText(C("MemoQuibex"), quibex));
            ASSERT_TRUE(e2e::PutClipboardText("ancien contenu"));
            {
                e2e::ClipboardHeldElsewhere holder(e2e::WindowsPath(QUIBEX_CLIPBOARD_HOLDER));
                ASSERT_TRUE(holder.Holding()) << holder.Error();
                ASSERT_TRUE(ClickAndWait(q, button)) << "the command did not finish";
                ++expected;
                EXPECT_TRUE(bells->WaitForBells(expected, e2e::kTimeoutMs))
                    << "no beep; " << bells->Bells() - heardBefore << " heard so far";
            }
            EXPECT_TRUE(SameText(TextOf(C("MemoNormal")), normal));
            EXPECT_TRUE(SameText(TextOf(C("MemoQuibex")), quibex));
            EXPECT_TRUE(q.MessageBoxes().empty());
            EXPECT_TRUE(ClipboardHolds("ancien contenu"));
        }
    }
    Sleep(500);
    EXPECT_EQ(bells->Bells(), expected) << "more than one beep a command";
}

// A mebibyte of text, far beyond the old paste limit of 31,999 bytes, goes in
// through "Coller", out coded through "Copier", into a new run of the program
// and back through "Décoder" unchanged.
TEST(QuibexLargeText, RoundTripsAMebibyteThroughTheClipboard) {
    const std::string plain = e2e::SampleText(1 << 20);
    const std::string key = "quibex";
    const std::string expectedCoded = Coded(plain, "QUIBEX");
    std::string coded;
    {
        Quibex q;
        ASSERT_TRUE(q.Start()) << q.Error();
        ASSERT_TRUE(EnterKey(q, key));
        ASSERT_TRUE(e2e::PutClipboardText(plain));
        ASSERT_TRUE(ClickAndWait(q, "BtnCollerNormal")) << "Coller did not finish";
        ASSERT_TRUE(SameText(TextOf(q.Control("MemoNormal")), plain)) << "after Coller";
        ASSERT_TRUE(ClickAndWait(q, "BtnCoder")) << "Coder did not finish";
        ASSERT_TRUE(ClickAndWait(q, "BtnCopierQuibex")) << "Copier did not finish";
        const auto copied = e2e::ClipboardText();
        ASSERT_TRUE(copied) << "the clipboard holds no text";
        ASSERT_TRUE(SameText(*copied, expectedCoded)) << "the coded text copied";
        coded = *copied;
    }
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    ASSERT_TRUE(EnterKey(q, key));
    ASSERT_TRUE(e2e::PutClipboardText(coded));
    ASSERT_TRUE(ClickAndWait(q, "BtnCollerQuibex")) << "Coller did not finish";
    ASSERT_TRUE(ClickAndWait(q, "BtnDecoder")) << "Décoder did not finish";
    ASSERT_TRUE(ClickAndWait(q, "BtnCopierNormal")) << "Copier did not finish";
    EXPECT_TRUE(ClipboardHolds(plain)) << "the decoded text copied";
}

using e2e::ExplorerChildren;
using e2e::SameFileName;
using e2e::StartedExplorer;

enum class HelpFile { Missing, Present, Folder };

std::string HelpFileName(const ::testing::TestParamInfo<HelpFile>& info) {
    switch (info.param) {
    case HelpFile::Missing: return "Missing";
    case HelpFile::Present: return "Present";
    case HelpFile::Folder: return "AFolderOfThatName";
    }
    return "Unknown";
}

class QuibexHelp : public ::testing::TestWithParam<HelpFile> {
protected:
    void SetUp() override {
        ASSERT_TRUE(q.Start()) << q.Error();
        helpPath = q.WorkDir() + "\\Quibex.txt";
        switch (GetParam()) {
        case HelpFile::Missing:
            break;
        case HelpFile::Present: {
            HANDLE file = CreateFileW(Wide(helpPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << helpPath;
            DWORD written = 0;
            WriteFile(file, "Aide\r\n", 6, &written, nullptr);
            CloseHandle(file);
            // What a search for "explorer.exe" by name would find before the Windows folder's.
            ASSERT_TRUE(CopyFileW(Wide(e2e::WindowsPath(QUIBEX_DECOY_EXPLORER)).c_str(), Wide(decoyPath()).c_str(), TRUE))
                << decoyPath();
            break;
        }
        case HelpFile::Folder:
            ASSERT_TRUE(CreateDirectoryW(Wide(helpPath).c_str(), nullptr)) << helpPath;
            break;
        }
    }
    // Before the driver ends the program and removes its (then empty) working directory.
    void TearDown() override {
        explorer.reset();
        DeleteFileW(Wide(helpPath).c_str());
        RemoveDirectoryW(Wide(helpPath).c_str());
        DeleteFileW(Wide(decoyPath()).c_str());
        DeleteFileW(Wide(decoyMarkPath()).c_str());
    }
    std::string decoyPath() const { return q.WorkDir() + "\\explorer.exe"; }
    std::string decoyMarkPath() const { return q.WorkDir() + "\\decoy-ran.txt"; }
    Quibex q;
    std::string helpPath;
    std::unique_ptr<StartedExplorer> explorer;
};

// With the help file in the working directory, the help button starts the
// Windows folder's explorer.exe, not the one lying in the working directory, on
// "Quibex.txt", and the program goes on at once; without the file, or with a
// folder of that name, it warns and starts nothing.
TEST_P(QuibexHelp, OpensTheFileOrWarnsItIsMissing) {
    const DWORD quibexId = GetProcessId(q.Process());
    ASSERT_TRUE(ExplorerChildren(quibexId).empty());

    if (GetParam() == HelpFile::Present) {
        ASSERT_TRUE(ClickAndWait(q, "BtnHelp", e2e::kTimeoutMs)) << "the program waits for what it started";
        std::vector<DWORD> started;
        ASSERT_TRUE(e2e::WaitUntil([&] { return !(started = ExplorerChildren(quibexId)).empty(); }))
            << "no explorer.exe started by the program";
        EXPECT_EQ(started.size(), 1u) << "more than one explorer.exe started";
        explorer = std::make_unique<StartedExplorer>(started.front());
        ASSERT_TRUE(explorer->Process()) << "cannot open the started explorer.exe";

        // Wine runs C:\windows\explorer.exe as its own explorer.exe of the system folder.
        wchar_t windows[MAX_PATH] = {}, system[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        GetSystemDirectoryW(system, MAX_PATH);
        const std::string image = e2e::ImagePathOf(explorer->Process());
        EXPECT_TRUE(SameFileName(image, Utf16ToUtf8(windows) + "\\explorer.exe") ||
                    SameFileName(image, Utf16ToUtf8(system) + "\\explorer.exe"))
            << "started " << image;
        EXPECT_EQ(GetFileAttributesW(Wide(decoyMarkPath()).c_str()), INVALID_FILE_ATTRIBUTES)
            << "the explorer.exe of the working directory ran";
        const std::string commandLine = e2e::CommandLineOf(explorer->Process());
        const std::size_t argument = commandLine.find_last_of(' ');
        EXPECT_TRUE(argument != std::string::npos && commandLine.substr(argument + 1) == "Quibex.txt")
            << "command line \"" << commandLine << "\"";

        EXPECT_TRUE(q.MessageBoxes().empty()) << "a message box came up";
        EXPECT_EQ(WaitForSingleObject(q.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program ended";
        EXPECT_TRUE(e2e::DrainWithin(q, e2e::kTimeoutMs)) << "the program no longer responds";
        EXPECT_TRUE(IsWindowEnabled(q.Window()));
    } else {
        q.Click("BtnHelp");
        const auto box = q.WaitForMessageBox();
        ASSERT_TRUE(box) << "no message box";
        EXPECT_EQ(box->title, "Avertissement");
        EXPECT_EQ(box->text, kAideAbsente);
        ASSERT_TRUE(box->icon) << "the box shows no icon";
        std::string icon;  // the box paints itself after it appears
        e2e::WaitUntil([&] { return (icon = e2e::IdentifyMessageIcon(box->icon)) != "unknown"; });
        EXPECT_EQ(icon, "warning");
        ASSERT_TRUE(q.Dismiss(*box, VK_RETURN)) << "Enter does not dismiss the box";
        ASSERT_TRUE(e2e::DrainWithin(q, e2e::kTimeoutMs));
        EXPECT_TRUE(q.MessageBoxes().empty()) << "a second message box came up";
        EXPECT_TRUE(ExplorerChildren(quibexId).empty()) << "explorer.exe started all the same";
        EXPECT_EQ(WaitForSingleObject(q.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program ended";
    }
}

INSTANTIATE_TEST_SUITE_P(HelpFile, QuibexHelp,
                         ::testing::Values(HelpFile::Missing, HelpFile::Present, HelpFile::Folder), HelpFileName);

// ---- Every character, not only code page 1252's ----

// Polish, Greek, Cyrillic, Hebrew, Chinese, an emoji (a surrogate pair), a
// combining accent and a character outside the basic plane, in UTF-8.
const char* const kManyScripts =
    "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 \xC5\x81\xC3\x93" "D\xC5\xB9 "
    "ATTAQUE \xC3\xA0 l'aube \xF0\x9F\x98\x80\r\n"
    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE4\xB8\xAD\xE6\x96\x87 e\xCC\x81 \xF0\x9D\x84\x9E FIN";

// Pasted from a Unicode program, coded, copied; then, in another run, pasted
// and decoded: the text comes back whole, and on the way only A-Z changed.
TEST(QuibexEveryCharacter, SurvivesCollerCoderCopierCollerDecoder) {
    const std::string coded = Coded(kManyScripts, "KEY");
    {
        Quibex q;
        ASSERT_TRUE(q.Start()) << q.Error();
        ASSERT_TRUE(e2e::PutClipboardUnicode(kManyScripts));
        ASSERT_TRUE(ClickAndWait(q, "BtnCollerNormal"));
        EXPECT_TRUE(SameText(e2e::WideTextOf(q.Control("MemoNormal")), kManyScripts));
        ASSERT_TRUE(EnterKey(q, "key"));
        ASSERT_TRUE(ClickAndWait(q, "BtnCoder"));
        EXPECT_TRUE(SameText(e2e::WideTextOf(q.Control("MemoQuibex")), coded));
        ASSERT_TRUE(ClickAndWait(q, "BtnCopierQuibex"));
        const auto copied = e2e::ClipboardUnicode();
        ASSERT_TRUE(copied) << "no Unicode text on the clipboard";
        EXPECT_TRUE(SameText(*copied, coded));
    }
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    ASSERT_TRUE(ClickAndWait(q, "BtnCollerQuibex"));
    ASSERT_TRUE(EnterKey(q, "KEY"));
    ASSERT_TRUE(ClickAndWait(q, "BtnDecoder"));
    EXPECT_TRUE(SameText(e2e::WideTextOf(q.Control("MemoNormal")), kManyScripts));
}

// Characters typed on a keyboard of another language reach the panes as they
// are, and the key field keeps Ł and ı, which the key check then refuses.
TEST(QuibexEveryCharacter, TypedOutsideCodePage1252Stay) {
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    const std::string typed = "\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9 \xD0\x96 \xE4\xB8\xAD \xF0\x9F\x94\x91 OK";
    q.TypeWide("MemoNormal", typed);
    ASSERT_TRUE(e2e::DrainWithin(q, e2e::kTimeoutMs));
    EXPECT_TRUE(SameText(e2e::WideTextOf(q.Control("MemoNormal")), typed));

    q.TypeWide("EditCode", "\xC5\x82" "ab\xC4\xB1");
    ASSERT_TRUE(e2e::DrainWithin(q, e2e::kTimeoutMs));
    EXPECT_EQ(e2e::WideTextOf(q.Control("EditCode")), "\xC5\x81" "AB\xC4\xB1");
    q.Click("BtnCoder");
    const auto box = q.WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->text, "Le code ne doit contenir que des lettres");
    ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));
    EXPECT_TRUE(q.WaitForFocus(q.Control("EditCode"))) << "the focus is on " << q.FocusName();
    EXPECT_EQ(e2e::WideTextOf(q.Control("MemoQuibex")), "");
}

// A folder named outside code page 1252, as the user's own folder may be,
// holding a copy of the program, its word lists and its help file.
class FolderOfAnyName {
public:
    FolderOfAnyName() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"quibex-\x0141ukasz-\x03A9\x0416-" + std::to_wstring(GetCurrentProcessId());
        if (!CreateDirectoryW(path_.c_str(), nullptr)) return;
        const std::wstring exe = Utf8ToUtf16(e2e::QuibexExe());
        const std::wstring from = exe.substr(0, exe.find_last_of(L"\\/") + 1);
        ok_ = Copy(from, L"Quibex.exe") && Copy(from, L"Quibex.txt");
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((from + L"w*.txt").c_str(), &found);
        int lists = 0;
        if (search != INVALID_HANDLE_VALUE) {
            do ok_ = Copy(from, found.cFileName) && ok_, ++lists;
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        ok_ = ok_ && lists > 0;
    }
    ~FolderOfAnyName() {
        for (const std::wstring& file : copied_) DeleteFileW(file.c_str());
        RemoveDirectoryW(path_.c_str());
    }
    FolderOfAnyName(const FolderOfAnyName&) = delete;
    FolderOfAnyName& operator=(const FolderOfAnyName&) = delete;

    bool Ready() const { return ok_; }
    std::string Path() const { return Utf16ToUtf8(path_); }

private:
    bool Copy(const std::wstring& from, const std::wstring& name) {
        const std::wstring to = path_ + L"\\" + name;
        if (!CopyFileW((from + name).c_str(), to.c_str(), FALSE)) return false;
        copied_.push_back(to);
        return true;
    }
    std::wstring path_;
    std::vector<std::wstring> copied_;
    bool ok_ = false;
};

// Started there, the program reads its word lists beside it (so « Trouver la
// clé » finds a word key in 27 capitals, which it could not do without them),
// and opens the help file of such a working directory.
TEST(QuibexEveryCharacter, WorksFromAFolderNamedOutsideCodePage1252) {
    FolderOfAnyName folder;
    ASSERT_TRUE(folder.Ready()) << "cannot make " << folder.Path();
    Quibex q;
    ASSERT_TRUE(q.Start(e2e::SessionDpi(), folder.Path(), folder.Path() + "\\Quibex.exe")) << q.Error();
    ASSERT_TRUE(e2e::PutClipboardText(Coded("Le TRESOR EST CACHE DANS LE JARDIN.", "MAISON")));
    ASSERT_TRUE(ClickAndWait(q, "BtnCollerQuibex"));
    PostMessageW(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
    auto box = q.WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->text.substr(0, box->text.find('\n')), "Cl\xE9 trouv\xE9" "e : MAISON");
    ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));

    const DWORD quibexId = GetProcessId(q.Process());
    ASSERT_TRUE(ClickAndWait(q, "BtnHelp", e2e::kTimeoutMs));
    std::vector<DWORD> started;
    EXPECT_TRUE(e2e::WaitUntil([&] { return !(started = ExplorerChildren(quibexId)).empty(); }))
        << "the help file was not opened";
    if (!started.empty()) StartedExplorer explorer(started.front());
    EXPECT_TRUE(q.MessageBoxes().empty()) << "a message box came up";
}

// Each command allocates and releases its own buffers: a long session of
// Coder, Décoder, Copier and Coller on a 16 KiB text must not make the program
// grow. 270 cycles after the warm-up move 4 x 16 KiB each, so that leaking any
// one buffer per cycle (4.2 MiB at least) lands well past the 2 MiB allowed for
// the heap's and the edit controls' own settling, and for the 1 KiB that Wine 8
// keeps each time a clipboard owner reads its own text back (0.3 MiB here).
TEST(QuibexInLongUse, KeepsItsMemoryOverThreeHundredCycles) {
    constexpr int kWarmUp = 30, kCycles = 300;
    constexpr std::size_t kAllowance = 2 << 20;
    const std::string plain = e2e::SampleText(16 * 1024);
    const std::string coded = Coded(plain, "CLE");
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    ASSERT_TRUE(EnterKey(q, "cle"));
    ASSERT_TRUE(SetText(q.Control("MemoNormal"), plain));

    std::optional<e2e::MemoryUse> start;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUp) {
            start = e2e::MemoryOf(q.Process());
            ASSERT_TRUE(start && start->workingSet > 0 && start->privateBytes > 0)
                << "cannot read the program's memory (error " << GetLastError() << ")";
        }
        for (const char* button : {"BtnCoder", "BtnDecoder", "BtnCopierQuibex", "BtnCollerQuibex"}) q.Click(button);
        ASSERT_TRUE(e2e::DrainWithin(q)) << "cycle " << cycle << " did not finish";
    }
    const auto end = e2e::MemoryOf(q.Process());
    ASSERT_TRUE(end);
    EXPECT_TRUE(SameText(TextOf(q.Control("MemoNormal")), plain));
    EXPECT_TRUE(SameText(TextOf(q.Control("MemoQuibex")), coded));
    EXPECT_LE(end->workingSet, start->workingSet + kAllowance)
        << "working set " << e2e::Mebibytes(start->workingSet) << " -> " << e2e::Mebibytes(end->workingSet);
    EXPECT_LE(end->privateBytes, start->privateBytes + kAllowance)
        << "private bytes " << e2e::Mebibytes(start->privateBytes) << " -> " << e2e::Mebibytes(end->privateBytes);
    std::printf("working set %s -> %s, private bytes %s -> %s over %d cycles\n",
                e2e::Mebibytes(start->workingSet).c_str(), e2e::Mebibytes(end->workingSet).c_str(),
                e2e::Mebibytes(start->privateBytes).c_str(), e2e::Mebibytes(end->privateBytes).c_str(),
                kCycles - kWarmUp);
}

}  // namespace
