// The real Quibex.exe, started in a working directory of its own and driven from
// this process through its window as a person would: what it shows, where, how
// the keyboard moves through it, its warnings, its two commands, how it ends,
// and the records its executable carries.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "codepage/utf8.h"
#include "platform/win32/win32_platform.h"
#include "tests/crack_trials.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/e2e_tools.h"
#include "ui/main_form_description.h"

namespace {

using e2e::ClassName;
using e2e::Quibex;
using e2e::RectInParent;
using e2e::SetText;
using e2e::TextOf;

// Texts are code page 1252 bytes.
const char* const kCodeVide = "Merci de bien vouloir saisir le code de (d\xE9)quibex";
const char* const kCodeLettres = "Le code ne doit contenir que des lettres";

// Pictures go to $QUIBEX_SHOT_DIR when set, so that runs on different executables keep their own.
std::string ShotPath(const char* name) {
    return e2e::WindowsPath(e2e::EnvironmentOr("QUIBEX_SHOT_DIR", QUIBEX_SHOT_DIR)) + "\\" + name;
}

// A length of the 96-DPI design at that DPI, to the nearest pixel.
int Scaled(int value, int dpi) { return (value * dpi + 48) / 96; }

::testing::AssertionResult RectIs(const RECT& r, int left, int top, int width, int height, int tolerance) {
    const int got[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    const int want[] = {left, top, width, height};
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "at (" << got[0] << ", " << got[1] << ") size " << got[2] << " x " << got[3] << ", expected ("
                   << want[0] << ", " << want[1] << ") size " << want[2] << " x " << want[3] << " (within "
                   << tolerance << " px)";
    return ::testing::AssertionSuccess();
}

bool HasStyle(HWND window, LONG style) { return (GetWindowLongW(window, GWL_STYLE) & style) == style; }

// What each control shows at start; LabelAuteur's notice line is the maker's choice.
struct ShownText {
    const char* control;
    const char* text;
};
const ShownText kStartTexts[] = {
    {"PanelCode", ""},
    {"Label3", "Code"},
    {"EditCode", ""},
    {"Panel1", ""},
    {"LabelPrg", "QUIBEX version 2.0.0.0"},
    {"BtnQuitte", "Quitter"},  // a name for screen readers, not drawn
    {"BtnHelp", "Aide"},
    {"PanelNormal", ""},
    {"Label1", "Texte normal (seules les lettres majuscules seront cod\xE9" "es)"},
    {"MemoNormal", ""},
    {"BtnCopierNormal", "Copier"},
    {"BtnCollerNormal", "Coller"},
    {"BtnCoder", "Coder"},
    {"PanelQuibex", ""},
    {"Label2", "Texte cod\xE9 (seules les lettres majuscules seront d\xE9" "cod\xE9" "es)"},
    {"MemoQuibex", ""},
    {"BtnCopierQuibex", "Copier"},
    {"BtnCollerQuibex", "Coller"},
    {"BtnDecoder", "D\xE9" "coder"},
};

// The window's frame, and every control of the form description where the
// description puts it (relative to its parent, scaled to the DPI), of the right
// kind of window, visible and enabled.
void ExpectLayout(const Quibex& q, int dpi) {
    const int tolerance = dpi == 96 ? 0 : 1;
    HWND window = q.Window();
    EXPECT_EQ(TextOf(window), "Quibex");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_TRUE(RectIs(client, 0, 0, Scaled(584, dpi), Scaled(394, dpi), tolerance)) << "client area";

    EXPECT_TRUE(HasStyle(window, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)) << "caption, system menu, minimise box";
    EXPECT_FALSE(HasStyle(window, WS_THICKFRAME)) << "the window must not be resizable";
    EXPECT_FALSE(HasStyle(window, WS_MAXIMIZEBOX)) << "the window must not be maximisable";

    for (const vcl::ComponentDesc& c : MainFormDescription().components) {
        if (c.kind == vcl::ComponentKind::XPManifest) continue;
        SCOPED_TRACE(c.name);
        HWND control = q.Control(c.name);
        EXPECT_TRUE(RectIs(RectInParent(control), Scaled(c.left, dpi), Scaled(c.top, dpi), Scaled(c.width, dpi),
                           Scaled(c.height, dpi), tolerance));
        EXPECT_TRUE(IsWindowVisible(control));
        EXPECT_TRUE(IsWindowEnabled(control));
        const std::string kind = ClassName(control);
        switch (c.kind) {
        case vcl::ComponentKind::Panel:
            EXPECT_EQ(kind, vcl::win32::kPanelClass);
            break;
        case vcl::ComponentKind::Label:
            EXPECT_STRCASEEQ(kind.c_str(), "Static");
            EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER,
                      c.alignment == vcl::TAlignment::taCenter)
                << "centred text";
            break;
        case vcl::ComponentKind::Edit:
            EXPECT_STRCASEEQ(kind.c_str(), "Edit");
            EXPECT_FALSE(HasStyle(control, ES_MULTILINE));
            break;
        case vcl::ComponentKind::Memo:
            EXPECT_STRCASEEQ(kind.c_str(), "Edit");
            EXPECT_TRUE(HasStyle(control, ES_MULTILINE | WS_VSCROLL)) << "multi-line with a vertical scroll bar";
            EXPECT_FALSE(HasStyle(control, ES_AUTOHSCROLL)) << "lines must wrap";
            EXPECT_FALSE(HasStyle(control, WS_HSCROLL)) << "lines must wrap";
            break;
        case vcl::ComponentKind::BitBtn:
            EXPECT_STRCASEEQ(kind.c_str(), "Button");
            break;
        default:
            break;
        }
    }
}

// Saves what the screen shows of the window, frame included.
void SaveScreenshot(const Quibex& q, const char* name) {
    RedrawWindow(q.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    q.Sync();
    RECT rect{};
    GetWindowRect(q.Window(), &rect);
    const std::string path = ShotPath(name);
    EXPECT_TRUE(e2e::SaveBmp(e2e::CaptureScreen(rect), path)) << path;
}

// A small window of this process that takes the activation while it lives, so
// that the program's window is drawn inactive: no caret, no focus rectangle.
class ActiveElsewhere {
public:
    ActiveElsewhere() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuibexTestActivation";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(window_);
    }
    ~ActiveElsewhere() {
        if (window_) DestroyWindow(window_);
    }
    ActiveElsewhere(const ActiveElsewhere&) = delete;
    ActiveElsewhere& operator=(const ActiveElsewhere&) = delete;
    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Pixels that differ between two pictures of one size, and the first of them.
struct Difference {
    std::size_t pixels = 0;
    int firstX = -1, firstY = -1;
};
Difference Compare(const e2e::Image& a, const e2e::Image& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y) && d.pixels++ == 0) d.firstX = x, d.firstY = y;
    return d;
}

// The window (or the part of the screen given), inactive, pixel for pixel as the
// picture kept under tests/e2e/reference shows it: what a change meant to leave
// the look alone must leave it so. The program paints in its own time, so the
// screen is read again until it matches or the wait ends. With
// QUIBEX_UPDATE_REFERENCE=1 the picture, once the screen is still, is written instead.
void ExpectLooksAsKept(const Quibex& q, const std::string& name, std::optional<RECT> area = std::nullopt) {
    ActiveElsewhere other;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        return GetGUIThreadInfo(q.ThreadId(), &info) && info.hwndActive == nullptr && info.hwndFocus == nullptr;
    })) << "the program's window stays active";
    RedrawWindow(q.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT rect{};
    GetWindowRect(q.Window(), &rect);
    auto capture = [&] {
        q.Sync();
        return e2e::CaptureScreen(area.value_or(rect));
    };
    const std::string kept = e2e::WindowsPath(QUIBEX_REFERENCE_DIR) + "\\" + name;
    if (e2e::EnvironmentOr("QUIBEX_UPDATE_REFERENCE", "") == "1") {
        e2e::Image still = capture();
        ASSERT_TRUE(e2e::WaitUntil([&] {
            Sleep(200);
            e2e::Image again = capture();
            const bool same = Compare(still, again).pixels == 0;
            still = std::move(again);
            return same;
        })) << "the window does not keep still";
        EXPECT_TRUE(e2e::SaveBmp(still, kept)) << kept;
        return;
    }
    const std::optional<e2e::Image> expected = e2e::LoadBmp(kept);
    ASSERT_TRUE(expected) << "no picture " << kept;
    e2e::Image shown;
    Difference difference;
    e2e::WaitUntil([&] {
        shown = capture();
        if (shown.width != expected->width || shown.height != expected->height) return false;
        difference = Compare(shown, *expected);
        return difference.pixels == 0;
    });
    const std::string seen = ShotPath(("seen-" + name).c_str());
    EXPECT_TRUE(e2e::SaveBmp(shown, seen)) << seen;
    ASSERT_EQ(shown.width, expected->width) << seen;
    ASSERT_EQ(shown.height, expected->height) << seen;
    EXPECT_EQ(difference.pixels, 0u) << seen << " differs from " << kept << " in " << difference.pixels
                                     << " pixels, the first at (" << difference.firstX << ", " << difference.firstY
                                     << ")";
}

// True when one of the program's modules is the themed common-controls library,
// which Windows (and Wine) load from the side-by-side store when the manifest asks for it.
bool LoadsThemedCommonControls(HANDLE process) {
    HMODULE modules[512];
    DWORD bytes = 0;
    // LIST_MODULES_ALL: this 64-bit test may look into the 32-bit program, whose
    // own modules the default listing leaves out.
    if (!EnumProcessModulesEx(process, modules, sizeof modules, &bytes, LIST_MODULES_ALL)) return false;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameExW(process, modules[i], path, MAX_PATH);
        std::string lower = Utf16ToUtf8(path);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("comctl32.dll") != std::string::npos && lower.find("common-controls") != std::string::npos)
            return true;
    }
    return false;
}

class QuibexWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(q.Start()) << q.Error(); }
    HWND C(const char* name) const { return q.Control(name); }
    Quibex q;
};

TEST_F(QuibexWindow, ShowsEveryControlWhereDesignedWithItsTexts) {
    ExpectLayout(q, q.Dpi());

    RECT frame{};
    GetWindowRect(q.Window(), &frame);
    EXPECT_EQ(frame.left, 602) << "the window's left edge on the screen";
    EXPECT_EQ(frame.top, 202) << "the window's top edge on the screen";

    for (const ShownText& shown : kStartTexts) EXPECT_EQ(TextOf(C(shown.control)), shown.text) << shown.control;
    EXPECT_FALSE(TextOf(C("LabelAuteur")).empty()) << "the maker's notice line";

    // Under Wine neither WM_GETICON nor the class icon is answered across processes:
    // look at the caption instead, for the executable's own icon at the small size.
    {
        HMODULE exe = LoadLibraryExW(Utf8ToUtf16(e2e::QuibexExe()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(exe);
        const int cx = GetSystemMetricsForDpi(SM_CXSMICON, q.Dpi()), cy = GetSystemMetricsForDpi(SM_CYSMICON, q.Dpi());
        HICON own = static_cast<HICON>(
            LoadImageW(exe, Utf8ToUtf16(MainFormDescription().icon).c_str(), IMAGE_ICON, cx, cy, 0));
        EXPECT_TRUE(own) << "no icon " << MainFormDescription().icon << " in the executable";
        POINT clientTop{0, 0};
        ClientToScreen(q.Window(), &clientTop);
        const RECT captionStart{frame.left, frame.top, frame.left + 4 * cx, clientTop.y};
        std::size_t mismatch = 0;
        EXPECT_TRUE(e2e::WaitUntil([&] {
            return (mismatch = e2e::IconMismatch(e2e::CaptureScreen(captionStart), own, cx, cy)) == 0;
        })) << "the caption does not show the program's icon (" << mismatch << " pixels differ at best)";
        if (own) DestroyIcon(own);
        FreeLibrary(exe);
    }
    EXPECT_TRUE(LoadsThemedCommonControls(q.Process())) << "the manifest's common controls 6 are not in use";

    SaveScreenshot(q, "quibex-window-start.bmp");
    if (q.Dpi() == 96) ExpectLooksAsKept(q, "window-96dpi.bmp");
}

// Enter, Esc and Tab as a person presses them: Tab walks every control in the
// designed order and back, and keys that mean nothing in a field change nothing.
TEST_F(QuibexWindow, StartsEmptyAndTheKeyboardMovesThroughTheControls) {
    for (const char* name : {"EditCode", "MemoNormal", "MemoQuibex"}) EXPECT_EQ(TextOf(C(name)), "") << name;
    ASSERT_TRUE(q.WaitForFocus(C("EditCode"))) << "the focus starts in " << q.FocusName();

    // Enter and Esc in the key field neither run a command nor close anything.
    q.Key(C("EditCode"), VK_RETURN);
    q.Key(C("EditCode"), VK_ESCAPE);
    q.Drain();
    q.Sync();
    EXPECT_TRUE(q.MessageBoxes().empty()) << "Enter or Esc in the key field opened a message box";
    EXPECT_EQ(WaitForSingleObject(q.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program ended";
    EXPECT_EQ(q.FocusName(), "EditCode");

    const char* const order[] = {"MemoNormal",      "BtnCopierNormal", "BtnCollerNormal", "BtnCoder",
                                 "MemoQuibex",      "BtnCopierQuibex", "BtnCollerQuibex", "BtnDecoder",
                                 "BtnQuitte",       "BtnHelp",         "EditCode"};
    std::string from = "EditCode";
    for (const char* next : order) {
        ASSERT_TRUE(q.Tab()) << "Tab in " << from << " does not move the focus";
        ASSERT_EQ(q.FocusName(), next) << "Tab from " << from;
        from = next;
    }
    q.Drain();
    EXPECT_EQ(TextOf(C("MemoNormal")), "") << "Tab typed into the pane instead of leaving it";
    EXPECT_EQ(TextOf(C("MemoQuibex")), "") << "Tab typed into the pane instead of leaving it";

    // In a pane, Enter starts a new line and Esc does nothing.
    ASSERT_TRUE(q.Tab());
    ASSERT_EQ(q.FocusName(), "MemoNormal");
    q.Type("MemoNormal", "ab");
    q.Key(C("MemoNormal"), VK_RETURN);
    q.Type("MemoNormal", "cd");
    EXPECT_TRUE(e2e::WaitUntil([&] { return TextOf(C("MemoNormal")) == "ab\r\ncd"; }))
        << "the pane holds \"" << TextOf(C("MemoNormal")) << "\"";
    q.Key(C("MemoNormal"), VK_ESCAPE);
    q.Drain();
    q.Sync();
    EXPECT_EQ(WaitForSingleObject(q.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "Esc in a pane ended the program";
    EXPECT_TRUE(IsWindow(C("PanelNormal")) && IsWindowVisible(C("PanelNormal"))) << "Esc in a pane closed its panel";
    EXPECT_EQ(TextOf(C("MemoNormal")), "ab\r\ncd");
    EXPECT_EQ(q.FocusName(), "MemoNormal");
}

// Fixed size: the borders do not resize, a double click on the caption does not
// maximise; the minimise box works and the window comes back as it was.
TEST_F(QuibexWindow, MinimisesButNeitherResizesNorMaximises) {
    HWND window = q.Window();
    RECT frame{};
    GetWindowRect(window, &frame);
    const int midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
    const POINT edges[] = {{frame.left, midY},           {frame.right - 1, midY},      {midX, frame.top},
                           {midX, frame.bottom - 1},     {frame.right - 1, frame.bottom - 1},
                           {frame.left, frame.top}};
    for (const POINT& p : edges) {
        DWORD_PTR hit = 0;
        SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), SMTO_BLOCK, 5000, &hit);
        EXPECT_FALSE(hit >= HTSIZEFIRST && hit <= HTSIZELAST)
            << "the border at (" << p.x << ", " << p.y << ") offers resizing (hit test " << hit << ")";
    }

    POINT clientTop{0, 0};
    ClientToScreen(window, &clientTop);
    const POINT onCaption{midX, (frame.top + clientTop.y) / 2};  // between the frame's top and the client area
    PostMessageW(window, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(onCaption.x, onCaption.y));
    q.Drain();
    q.Sync();
    EXPECT_FALSE(IsZoomed(window)) << "a double click on the caption maximised the window";
    RECT caption{};
    GetWindowRect(window, &caption);
    EXPECT_TRUE(EqualRect(&caption, &frame)) << "a double click on the caption changed the window's size";

    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return IsIconic(window) != FALSE; })) << "the window does not minimise";
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsIconic(window); })) << "the window does not come back";
    RECT restored{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        GetWindowRect(window, &restored);
        return EqualRect(&restored, &frame) != FALSE;
    })) << "restored at (" << restored.left << ", " << restored.top << ") to (" << restored.right << ", "
        << restored.bottom << ")";
}

// A refused key shows one warning box, titled and worded as designed, with the
// warning icon, centred on the screen, over a disabled window; Enter or Esc
// dismiss it; the focus goes to the key field for a wrong letter only, and
// neither pane nor the field changes.
TEST_F(QuibexWindow, RefusedKeysWarnOnceAndChangeNothing) {
    struct Case {
        const char* typed;
        const char* field;  // what the field shows once typed: letters become capitals
        const char* button;
        UINT dismissKey;
        const char* message;
        bool focusToKeyField;
    };
    const Case cases[] = {
        {"", "", "BtnCoder", VK_RETURN, kCodeVide, false},
        {"", "", "BtnDecoder", VK_ESCAPE, kCodeVide, false},
        {"ab cd", "AB CD", "BtnCoder", VK_ESCAPE, kCodeLettres, true},
        {"\xE9", "\xC9", "BtnDecoder", VK_RETURN, kCodeLettres, true},
        {"a1-b c'", "A1-B C'", "BtnCoder", VK_RETURN, kCodeLettres, true},  // several wrong characters
    };
    const std::string normal = "Texte NORMAL\r\nligne 2", coded = "Texte COD\xC9";
    ASSERT_TRUE(SetText(C("MemoNormal"), normal));
    ASSERT_TRUE(SetText(C("MemoQuibex"), coded));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with the key \"" + c.typed + "\", dismissed by " +
                     (c.dismissKey == VK_RETURN ? "Enter" : "Esc"));
        ASSERT_TRUE(SetText(C("EditCode"), ""));
        q.Type("EditCode", c.typed);
        ASSERT_TRUE(e2e::WaitUntil([&] { return TextOf(C("EditCode")) == c.field; }))
            << "the key field shows \"" << TextOf(C("EditCode")) << "\"";

        q.Click(c.button);
        const auto box = q.WaitForMessageBox();
        ASSERT_TRUE(box) << "no message box";
        EXPECT_EQ(box->title, "Avertissement");
        EXPECT_EQ(box->text, c.message);
        ASSERT_TRUE(box->icon) << "the box shows no icon";
        std::string icon;  // the box paints itself after it appears
        e2e::WaitUntil([&] { return (icon = e2e::IdentifyMessageIcon(box->icon)) != "unknown"; });
        EXPECT_EQ(icon, "warning");
        EXPECT_FALSE(IsWindowEnabled(q.Window())) << "the main window stays usable under the box";
        EXPECT_NEAR((box->rect.left + box->rect.right) / 2, (work.left + work.right) / 2, 1) << "centred across";
        EXPECT_NEAR((box->rect.top + box->rect.bottom) / 2, (work.top + work.bottom) / 2, 1) << "centred down";

        ASSERT_TRUE(q.Dismiss(*box, c.dismissKey)) << "the box is still up, or the window still disabled";
        q.Sync();
        EXPECT_TRUE(q.MessageBoxes().empty()) << "a second message box came up";
        HWND expectedFocus = C(c.focusToKeyField ? "EditCode" : c.button);
        EXPECT_TRUE(q.WaitForFocus(expectedFocus)) << "the focus is in " << q.FocusName();
        q.Drain();
        EXPECT_EQ(q.FocusName(), q.NameOf(expectedFocus));

        EXPECT_EQ(TextOf(C("MemoNormal")), normal);
        EXPECT_EQ(TextOf(C("MemoQuibex")), coded);
        EXPECT_EQ(TextOf(C("EditCode")), c.field);
    }
}

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

// "Coder" replaces the lower pane with the upper one coded, capitals only, the
// key running on across words and lines; "Décoder" brings the plain text back.
TEST_F(QuibexWindow, CoderAndDecoderRunTheKeyAcrossLines) {
    const std::string plain =
        "ATTACK AT DAWN\r\n"
        "\xC9t\xE9 \xE0 Paris, LA NUIT\r\n"
        "Rendez-vous \xC0 MIDI : 12 Z\r\n"
        "fin.";
    q.Type("EditCode", "lemon");
    ASSERT_TRUE(e2e::WaitUntil([&] { return TextOf(C("EditCode")) == "LEMON"; }))
        << "the key field shows \"" << TextOf(C("EditCode")) << "\"";
    ASSERT_TRUE(SetText(C("MemoNormal"), plain));
    ASSERT_TRUE(SetText(C("MemoQuibex"), "ancien texte"));

    const std::string coded = Coded(plain, "LEMON");
    ASSERT_EQ(coded.substr(0, 14), "LXFOPV EF RNHR");
    q.Click("BtnCoder");
    EXPECT_TRUE(e2e::WaitUntil([&] { return TextOf(C("MemoQuibex")) == coded; }))
        << "the coded pane holds \"" << TextOf(C("MemoQuibex")) << "\"\nexpected \"" << coded << "\"";
    q.Sync();
    EXPECT_TRUE(q.MessageBoxes().empty());
    EXPECT_EQ(TextOf(C("MemoNormal")), plain);
    SaveScreenshot(q, "quibex-window-coded.bmp");

    ASSERT_TRUE(SetText(C("MemoNormal"), ""));
    q.Click("BtnDecoder");
    EXPECT_TRUE(e2e::WaitUntil([&] { return TextOf(C("MemoNormal")) == plain; }))
        << "the plain pane holds \"" << TextOf(C("MemoNormal")) << "\"";
    EXPECT_EQ(TextOf(C("MemoQuibex")), coded);
    EXPECT_EQ(TextOf(C("EditCode")), "LEMON");
}

// Every way of closing ends the program at once with exit code 0, with text in
// the panes and no question asked, and leaves its working directory empty.
enum class CloseWay { CloseBox, CloseMessage, AltF4, QuitButton };

std::string CloseWayName(const ::testing::TestParamInfo<CloseWay>& info) {
    switch (info.param) {
    case CloseWay::CloseBox: return "CloseBox";
    case CloseWay::CloseMessage: return "CloseMessage";
    case CloseWay::AltF4: return "AltF4";
    case CloseWay::QuitButton: return "QuitButton";
    }
    return "Unknown";
}

class QuibexClosing : public ::testing::TestWithParam<CloseWay> {};

TEST_P(QuibexClosing, EndsWithCodeZeroWithoutAsking) {
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    q.Type("EditCode", "cle");
    ASSERT_TRUE(SetText(q.Control("MemoNormal"), "Du TEXTE\r\nen cours"));
    ASSERT_TRUE(SetText(q.Control("MemoQuibex"), "CODE"));
    ASSERT_TRUE(q.WaitForFocus(q.Control("EditCode")));

    switch (GetParam()) {
    case CloseWay::CloseBox:  // what the close box and the system menu's item send
        PostMessageW(q.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case CloseWay::CloseMessage:
        PostMessageW(q.Window(), WM_CLOSE, 0, 0);
        break;
    case CloseWay::AltF4:  // in the focused control, as the keyboard sends it
        q.AltKey(q.Focus(), VK_F4);
        break;
    case CloseWay::QuitButton:
        q.Click("BtnQuitte");
        break;
    }

    const auto code = q.WaitForExit();
    if (!code) {
        const auto boxes = q.MessageBoxes();
        FAIL() << "the program still runs"
               << (boxes.empty() ? std::string() : ", asking \"" + TextOf(GetDlgItem(boxes.front(), 0xFFFF)) + "\"");
    }
    EXPECT_EQ(*code, 0u);

    const std::vector<std::string> written = e2e::FilesIn(q.WorkDir());
    EXPECT_TRUE(written.empty()) << "the program wrote " << written.front() << " in its working directory";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, QuibexClosing,
                         ::testing::Values(CloseWay::CloseBox, CloseWay::CloseMessage, CloseWay::AltF4,
                                           CloseWay::QuitButton),
                         CloseWayName);

// The two buttons that show a picture only, disabled: their greyed pictures, as before.
TEST_F(QuibexWindow, PictureButtonsLookAsKeptWhenDisabled) {
    if (q.Dpi() != 96) GTEST_SKIP() << "kept at 96 DPI only";
    RECT both{};
    for (const char* name : {"BtnQuitte", "BtnHelp"}) {
        EnableWindow(C(name), FALSE);
        RECT r{};
        GetWindowRect(C(name), &r);
        UnionRect(&both, IsRectEmpty(&both) ? &r : &both, &r);
    }
    ExpectLooksAsKept(q, "picture-buttons-disabled-96dpi.bmp", both);
}

// Keys pressed on the keyboard, as the user presses them, for the foreground window.
void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [vk, down] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A popup menu (#32768) of the program's thread on the screen, or nullptr.
HWND MenuShown(const Quibex& q) {
    HWND shown = nullptr;
    EnumThreadWindows(
        q.ThreadId(),
        [](HWND window, LPARAM found) {
            if (ClassName(window) == "#32768" && IsWindowVisible(window)) *reinterpret_cast<HWND*>(found) = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Pixels of the image dark enough to be text.
std::size_t DarkPixels(const e2e::Image& image) {
    return static_cast<std::size_t>(std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
    }));
}

// The system menu opened with Alt+Space, as the user opens it; nullptr if none shows.
HWND OpenSystemMenuByKeyboard(const Quibex& q) {
    SetForegroundWindow(q.Window());
    if (!e2e::WaitUntil([&] { return GetForegroundWindow() == q.Window(); })) return nullptr;
    PressKeys({{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}});
    HWND menu = nullptr;
    e2e::WaitUntil([&] { return (menu = MenuShown(q)) != nullptr; });
    return menu;
}

// The open menu shows its items, its last one (« Trouver la clé », whose
// caption win32_form_test reads) written at its bottom, once it has drawn
// them: its picture goes beside the other screenshots. Menus are not seen
// from another process under Wine, so the last item is the menu's bottom
// eighth, less its border: one item's height, below the last separator.
::testing::AssertionResult ShowsItsItems(const Quibex& q, HWND shown, const std::string& picture) {
    RECT area{};
    GetWindowRect(shown, &area);
    const int border = GetSystemMetrics(SM_CYEDGE) + 1;
    const RECT last{area.left + border, area.bottom - (area.bottom - area.top) / 8, area.right - border,
                    area.bottom - border};
    const bool drawn = e2e::WaitUntil([&] {
        q.Sync();
        return DarkPixels(e2e::CaptureScreen(area)) > 200 && DarkPixels(e2e::CaptureScreen(last)) > 20;
    });
    e2e::SaveBmp(e2e::CaptureScreen(area), ShotPath(picture.c_str()));
    if (!drawn)
        return ::testing::AssertionFailure() << "the menu shows no text, or none in its last item; see " << picture;
    return ::testing::AssertionSuccess();
}

// The system menu opened with Alt+Space, its last command chosen with Up
// (from the first item round to the last) and Enter. A picture of the open
// menu goes beside the other screenshots.
::testing::AssertionResult ChooseLastSystemCommandByKeyboard(const Quibex& q) {
    HWND menu = OpenSystemMenuByKeyboard(q);
    if (!menu) return ::testing::AssertionFailure() << "Alt+Space shows no menu";
    if (auto shown = ShowsItsItems(q, menu, "quibex-system-menu.bmp"); !shown) return shown;
    PressKeys({{VK_UP, true}, {VK_UP, false}});
    q.Sync();
    PressKeys({{VK_RETURN, true}, {VK_RETURN, false}});
    return ::testing::AssertionSuccess();
}

const std::string& FrenchProse() {
    static const std::string text = [] {
        std::string read = ReadUpperCased(e2e::WindowsPath(QUIBEX_CRACK_TEXTS) + "\\debian-faq-fr.txt");
        std::string lines;  // the pane's own line ends
        for (char c : read) {
            if (c == '\r') continue;
            if (c == '\n') lines += '\r';
            lines += c;
        }
        return lines;
    }();
    return text;
}


// « Trouver la clé » on a coded text pasted into the lower pane: the box says the
// key, OK, Enter decodes; on a text too short, the warning says why.
TEST(QuibexTrouverLaCle, FromTheSystemMenu) {
    ASSERT_GT(FrenchProse().size(), 5000u) << "cannot read " << QUIBEX_CRACK_TEXTS;
    std::string coded = FrenchProse();
    CoderTexte(coded.data(), coded.size(), "SOLEIL");
    const std::string tooShort = coded.substr(0, 10);  // under the 12 capitals it needs at the least
    struct Case {
        const char* name;
        const std::string& pasted;
        bool byKeyboard;
        const char* title;
        std::string text;  // the start of the box's text
    };
    const Case cases[] = {
        {"key found, through Alt+Space", coded, true, "Quibex",
         "Cl\xE9 trouv\xE9" "e : SOLEIL\nTexte en fran\xE7" "ais, cl\xE9 s\xFBre.\n\nCliquez sur \xAB D\xE9"
         "coder \xBB pour lire le texte."},
        {"too short, through the menu's command", tooShort, false, "Avertissement",
         "Le texte cod\xE9 est trop court pour trouver la cl\xE9 : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quibex q;
        ASSERT_TRUE(q.Start()) << q.Error();
        auto C = [&](const char* name) { return q.Control(name); };
        ASSERT_TRUE(e2e::PutClipboardText(c.pasted));
        ASSERT_TRUE(e2e::ClickAndWait(q, "BtnCollerQuibex"));
        ASSERT_EQ(TextOf(C("MemoQuibex")), c.pasted);
        if (c.byKeyboard)
            ASSERT_TRUE(ChooseLastSystemCommandByKeyboard(q));
        else
            PostMessageW(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
        const auto box = q.WaitForMessageBox();
        ASSERT_TRUE(box) << "no message box";
        EXPECT_EQ(box->title, c.title);
        EXPECT_EQ(box->text.substr(0, c.text.size()), c.text);
        if (c.byKeyboard) {
            // The box is found before it has drawn its text: the picture waits
            // until the text's own control shows some.
            RECT text_area{};
            GetWindowRect(GetDlgItem(box->window, 0xFFFF), &text_area);
            e2e::WaitUntil([&] { return DarkPixels(e2e::CaptureScreen(text_area)) > 100; });
            EXPECT_TRUE(e2e::SaveBmp(e2e::CaptureScreen(box->rect), ShotPath("quibex-trouver-la-cle.bmp")));
        }
        ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));
        if (std::string(c.title) != "Quibex") {
            EXPECT_EQ(TextOf(C("EditCode")), "");
            continue;
        }
        EXPECT_EQ(TextOf(C("EditCode")), "SOLEIL");
        EXPECT_EQ(TextOf(C("MemoNormal")), "") << "a pane changed";
        ASSERT_TRUE(q.WaitForFocus(C("BtnDecoder"))) << "the focus is on " << q.FocusName();
        q.Key(C("BtnDecoder"), VK_RETURN);
        ASSERT_TRUE(e2e::DrainWithin(q));
        EXPECT_EQ(TextOf(C("MemoNormal")), FrenchProse());
        EXPECT_EQ(TextOf(C("MemoQuibex")), coded);
    }
}

// « Trouver la clé » on a message whose key no key is sure of (a word key
// whose twin, one letter off, reads it almost as well): the information box
// lists the likeliest keys with the start of what each decodes, and the key
// field stays as it was. Its picture goes beside the other screenshots.
TEST(QuibexTrouverLaCle, ShowsTheLikeliestKeysWhenNoneIsSure) {
    std::string coded = "DIFFICOLT\xC0 VISIVE";
    CoderTexte(coded.data(), coded.size(), "ESAME");
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    auto C = [&](const char* name) { return q.Control(name); };
    ASSERT_TRUE(e2e::SetText(C("EditCode"), "ANCIENNE"));
    ASSERT_TRUE(e2e::PutClipboardText(coded));
    ASSERT_TRUE(e2e::ClickAndWait(q, "BtnCollerQuibex"));
    PostMessageW(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
    const auto box = q.WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->title, "Quibex");
    EXPECT_EQ(box->text, "Aucune cl\xE9 s\xFBre. Les plus probables :\nESAME : DIFFICOLT\xC0 VISIVE\n"
                         "ESAMI : DIFFECOLT\xC0 RISIVA");
    ASSERT_TRUE(box->icon) << "the box shows no icon";
    std::string icon;  // the box paints itself after it appears
    e2e::WaitUntil([&] { return (icon = e2e::IdentifyMessageIcon(box->icon)) != "unknown"; });
    EXPECT_EQ(icon, "information");
    RECT text_area{};
    GetWindowRect(GetDlgItem(box->window, 0xFFFF), &text_area);
    e2e::WaitUntil([&] { return DarkPixels(e2e::CaptureScreen(text_area)) > 100; });
    EXPECT_TRUE(e2e::SaveBmp(e2e::CaptureScreen(box->rect), ShotPath("quibex-cles-probables.bmp")));
    ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));
    EXPECT_EQ(TextOf(C("EditCode")), "ANCIENNE");
    EXPECT_EQ(TextOf(C("MemoNormal")), "") << "a pane changed";
    EXPECT_EQ(TextOf(C("MemoQuibex")), coded) << "a pane changed";
}

// The upper pane holding text, « Trouver la clé » tries it as a crib: the box
// says whether it gave the key, or was left aside (an old text left there).
TEST(QuibexTrouverLaCle, TriesTheUpperPaneAsACrib) {
    std::string sentence = "RENDEZ-VOUS A MIDI DEVANT LA GARE, AVEC LE PAQUET.";
    CoderTexte(sentence.data(), sentence.size(), "ZEPHYR");
    std::string prose = FrenchProse();
    CoderTexte(prose.data(), prose.size(), "SOLEIL");
    const struct {
        const char* name;
        std::string upper;
        const std::string& coded;
        const char* key;
        std::string paragraph;
        const char* shot;
    } cases[] = {
        {"a few words of the message", "devant la gare", sentence, "ZEPHYR",
         "\n\nTrouv\xE9" "e avec le texte du haut.\n\n", "quibex-crib-used.bmp"},
        {"an old text left there", "BONJOUR TOUT LE MONDE", prose, "SOLEIL",
         "\n\nLe texte du haut ne figure pas dans le texte cod\xE9 : cl\xE9 cherch\xE9" "e sans lui.\n\n",
         "quibex-crib-absent.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quibex q;
        ASSERT_TRUE(q.Start()) << q.Error();
        auto C = [&](const char* name) { return q.Control(name); };
        ASSERT_TRUE(e2e::SetText(C("MemoNormal"), c.upper));
        ASSERT_TRUE(e2e::PutClipboardText(c.coded));
        ASSERT_TRUE(e2e::ClickAndWait(q, "BtnCollerQuibex"));
        PostMessageA(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
        const auto box = q.WaitForMessageBox();
        ASSERT_TRUE(box) << "no message box";
        EXPECT_EQ(box->title, "Quibex");
        EXPECT_NE(box->text.find(c.paragraph), std::string::npos) << box->text;
        RECT text_area{};
        GetWindowRect(GetDlgItem(box->window, 0xFFFF), &text_area);
        e2e::WaitUntil([&] { return DarkPixels(e2e::CaptureScreen(text_area)) > 100; });
        EXPECT_TRUE(e2e::SaveBmp(e2e::CaptureScreen(box->rect), ShotPath(c.shot)));
        ASSERT_TRUE(q.Dismiss(*box, VK_RETURN));
        EXPECT_EQ(TextOf(C("EditCode")), c.key);
        EXPECT_EQ(TextOf(C("MemoNormal")), c.upper) << "a pane changed";
    }
}

// At 144 and 192 pixels per inch the window and every control are one and a
// half times and twice their designed size and place, look as kept, and the
// system menu shows its items there too (the key recovery's test opens it at
// the session's DPI).
TEST(QuibexAtHigherDpi, ScalesTheWholeLayout) {
    for (const int dpi : {144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        const std::string suffix = std::to_string(dpi) + "dpi.bmp";
        Quibex q;
        ASSERT_TRUE(q.Start(dpi)) << q.Error();
        ExpectLayout(q, dpi);
        SaveScreenshot(q, ("quibex-window-" + suffix).c_str());
        ExpectLooksAsKept(q, "window-" + suffix);
        HWND menu = OpenSystemMenuByKeyboard(q);
        ASSERT_TRUE(menu) << "Alt+Space shows no menu";
        EXPECT_TRUE(ShowsItsItems(q, menu, "quibex-system-menu-" + suffix));
        PressKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}});
    }
}

// The whole window on the screen, whatever its size and DPI, and at its
// designed place wherever it fits there. Run on the usual screen with the
// other tests, and on small ones by scripts/test-small-screens.sh.
TEST(QuibexPlacement, OpensWhollyOnTheScreenAtItsDesignedPlaceWhereItFits) {
    Quibex q;
    ASSERT_TRUE(q.Start()) << q.Error();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT window{};
    GetWindowRect(q.Window(), &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    const std::string screen = std::to_string(work.right - work.left) + "x" + std::to_string(work.bottom - work.top);
    SCOPED_TRACE(screen + " at " + std::to_string(q.Dpi()) + " DPI");
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.right, work.right);
    EXPECT_LE(window.bottom, work.bottom);
    if (602 + width <= work.right && 202 + height <= work.bottom) {
        EXPECT_EQ(window.left, 602);
        EXPECT_EQ(window.top, 202);
    }
    // The picture of the whole screen, once the window is drawn on it.
    RedrawWindow(q.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    e2e::WaitUntil([&] {
        q.Sync();
        const e2e::Image shown = e2e::CaptureScreen(window);
        const auto black = std::count(shown.pixels.begin(), shown.pixels.end(), 0u);
        return static_cast<std::size_t>(black) < shown.pixels.size() / 2;
    });
    EXPECT_TRUE(e2e::SaveBmp(e2e::CaptureScreen(work),
                             ShotPath(("quibex-placement-" + screen + "-" + std::to_string(q.Dpi()) + "dpi.bmp").c_str())));
}

// The executable's own records, read as Explorer reads them, without running it.
class QuibexExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW(Utf8ToUtf16(exe).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module) << "cannot open " << exe;
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    std::string Resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return data ? std::string(data, SizeofResource(module, found)) : std::string();
    }
    const std::string exe = e2e::QuibexExe();
    HMODULE module = nullptr;
};

// The keys of each string table of a raw version resource (16-bit text, 32-bit aligned blocks).
std::vector<std::pair<std::string, std::vector<std::string>>> StringTables(const std::string& resource) {
    struct Block {
        std::size_t begin, end, children;
        std::string key;
    };
    const auto block = [&](std::size_t at) {
        Block b{};
        WORD length = 0, valueLength = 0, type = 0;
        std::memcpy(&length, resource.data() + at, 2);
        std::memcpy(&valueLength, resource.data() + at + 2, 2);
        std::memcpy(&type, resource.data() + at + 4, 2);
        b.begin = at;
        b.end = std::min(resource.size(), at + length);
        std::size_t p = at + 6;
        for (WCHAR ch; p + 1 < b.end && (std::memcpy(&ch, resource.data() + p, 2), ch); p += 2)
            b.key += static_cast<char>(ch);
        p = (p + 2 + 3) & ~std::size_t{3};
        b.children = (p + (type == 1 ? valueLength * 2 : valueLength) + 3) & ~std::size_t{3};
        return b;
    };
    const auto children = [&](const Block& parent) {
        std::vector<Block> list;
        for (std::size_t at = parent.children; at + 6 <= parent.end;) {
            Block b = block(at);
            if (b.end <= at) break;
            list.push_back(b);
            at = (b.end + 3) & ~std::size_t{3};
        }
        return list;
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> tables;
    if (resource.size() < 6) return tables;
    for (const Block& info : children(block(0))) {
        if (info.key != "StringFileInfo") continue;
        for (const Block& table : children(info)) {
            std::vector<std::string> keys;
            for (const Block& entry : children(table)) keys.push_back(entry.key);
            tables.emplace_back(table.key, keys);
        }
    }
    return tables;
}

TEST_F(QuibexExecutable, CarriesTheVersionRecord) {
    DWORD ignored = 0;
    const std::wstring path = Utf8ToUtf16(exe);
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record";
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u) << "file version 2.0";
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u) << "file version .0.0";
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u) << "product version 2.0";
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u) << "product version .0.0";

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_EQ(length, 4u) << "exactly one language and code page";
    EXPECT_EQ(translation[0], 0x040C) << "French";
    EXPECT_EQ(translation[1], 1252) << "code page 1252";

    const std::vector<std::string> keys = {"CompanyName",      "FileDescription", "FileVersion",    "InternalName",
                                           "LegalCopyright",   "LegalTrademarks", "OriginalFilename", "ProductName",
                                           "ProductVersion",   "Comments",        "E-mail",         "Internet"};
    const auto tables = StringTables(Resource(e2e::WideId(RT_VERSION), MAKEINTRESOURCEW(VS_VERSION_INFO)));
    ASSERT_EQ(tables.size(), 1u) << "one string table";
    EXPECT_STRCASEEQ(tables[0].first.c_str(), "040C04E4");
    EXPECT_EQ(tables[0].second, keys);

    struct Value {
        const char* key;
        const char* text;  // nullptr: the maker's choice
    };
    const Value values[] = {{"FileVersion", "2.0.0.0"}, {"ProductVersion", "2.0.0.0"}, {"FileDescription", ""},
                            {"InternalName", ""},       {"OriginalFilename", ""},      {"ProductName", ""}};
    for (const Value& v : values) {
        wchar_t* text = nullptr;
        length = 0;
        const std::wstring query = L"\\StringFileInfo\\040C04E4\\" + Utf8ToUtf16(v.key);
        ASSERT_TRUE(VerQueryValueW(record.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) << v.key;
        EXPECT_EQ(text && length ? Utf16ToUtf8(text) : std::string(), v.text) << v.key;
    }
}

TEST_F(QuibexExecutable, CarriesTheManifestAndTheIcon) {
    const std::string manifest = Resource(e2e::WideId(RT_MANIFEST), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
    const std::size_t controls = manifest.find("\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(controls, std::string::npos) << manifest;
    const std::size_t identityBegin = manifest.rfind('<', controls), identityEnd = manifest.find('>', controls);
    const std::string identity = manifest.substr(identityBegin, identityEnd - identityBegin);
    EXPECT_NE(identity.find("version=\"6.0.0.0\""), std::string::npos) << identity;
    const std::size_t dpiAware = manifest.find("<dpiAware");
    ASSERT_NE(dpiAware, std::string::npos) << "the manifest does not declare DPI awareness";
    const std::size_t valueBegin = manifest.find('>', dpiAware) + 1;
    std::string value = manifest.substr(valueBegin, manifest.find('<', valueBegin) - valueBegin);
    for (char& ch : value) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(value.rfind("true", 0), 0u) << "dpiAware is \"" << value << "\"";

    // The program's icon: a group with a 32 x 32 picture in 16 colours.
    std::vector<std::string> groups;
    EnumResourceNamesW(
        module, e2e::WideId(RT_GROUP_ICON),
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<std::string>*>(list)->push_back(
                IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Utf16ToUtf8(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_FALSE(groups.empty()) << "no icon";
    const std::string first = groups.front();
    const std::string group =
        Resource(e2e::WideId(RT_GROUP_ICON),
                 first[0] == '#' ? MAKEINTRESOURCEW(std::stoi(first.substr(1))) : Utf8ToUtf16(first).c_str());
    ASSERT_GE(group.size(), 6u);
    bool has32x32x16 = false;
    const std::size_t count = static_cast<unsigned char>(group[4]) | (static_cast<unsigned char>(group[5]) << 8);
    for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const unsigned char* entry = reinterpret_cast<const unsigned char*>(group.data()) + 6 + 14 * i;
        const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        const int colours = entry[2], bitCount = entry[6] | (entry[7] << 8);
        if (width == 32 && height == 32 && (colours == 16 || bitCount == 4)) has32x32x16 = true;
    }
    EXPECT_TRUE(has32x32x16) << "the icon " << first << " has no 32 x 32 picture in 16 colours";
}

}  // namespace
