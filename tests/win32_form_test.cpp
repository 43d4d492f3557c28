// The real main window in this process, on the Win32 toolkit: what another
// process cannot see (fonts, colours, pictures, styles) and the toolkit's own
// plumbing (dispatch of clicks and failures, Tab, closing, the loop, panes,
// clipboard, system services).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cipher/cipher.h"
#include "codepage/utf8.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/win32/state.h"
#include "platform/win32/win32_platform.h"
#include "tests/screen_image.h"
#include "tests/toolkit_cases.h"
#include "ui/main_form.h"

using namespace vcl;
using vcl::win32::HandleOf;
using vcl::win32::ScaleToDpi;

namespace {

int Dpi() {
    static const int dpi = win32::SystemDpi();
    return dpi;
}
int Scaled(int value) { return ScaleToDpi(value, Dpi()); }

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    const auto length = static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

// A window's text as a program of the wide calls reads it, in UTF-8.
std::string WideTextOf(HWND hwnd) {
    const auto length = static_cast<std::size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return Utf16ToUtf8(text);
}

// Handles the messages already queued for this thread, as the loop would.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));  // leave it for the test to see
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Takes a pending WM_QUIT off the queue; its exit code, or -1 when there is none.
int TakeQuit() {
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(message.wParam);
    return -1;
}

// A message box seen while it was up; the watcher then dismisses it with a key.
struct SeenBox {
    std::string title;
    std::string text;
    HICON icon = nullptr;
    RECT rect{};
    bool ownerDisabled = false;
};

class BoxWatcher {
public:
    explicit BoxWatcher(HWND owner, WPARAM dismissKey = VK_RETURN) : owner_(owner), key_(dismissKey) {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, &BoxWatcher::Hook, nullptr, GetCurrentThreadId());
    }
    ~BoxWatcher() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    std::vector<SeenBox> seen;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        BoxWatcher* self = current_;
        HWND box = reinterpret_cast<HWND>(wParam);
        if (self && code == HCBT_ACTIVATE && ClassOf(box) == "#32770" && self->boxes_.insert(box).second) {
            SeenBox seen;
            char title[256] = {};
            GetWindowTextA(box, title, sizeof title);
            seen.title = title;
            seen.text = TextOf(GetDlgItem(box, 0xFFFF));
            seen.icon = reinterpret_cast<HICON>(SendMessageA(GetDlgItem(box, 0x440), STM_GETICON, 0, 0));
            GetWindowRect(box, &seen.rect);
            seen.ownerDisabled = self->owner_ && !IsWindowEnabled(self->owner_);
            self->seen.push_back(seen);
            PostMessageA(box, WM_KEYDOWN, self->key_, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline BoxWatcher* current_ = nullptr;
    HWND owner_;
    WPARAM key_;
    HHOOK hook_;
    std::set<HWND> boxes_;
};

class Win32FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application().SetTitle("Quibex");
        Application().CreateForm(MainForm);
        form = MainForm;
    }
    void TearDown() override {
        Application().DestroyForms();
        MainForm = nullptr;
        TakeQuit();
    }

    HWND Window(const char* name) const {
        if (std::string_view(name) == "MainForm") return HandleOf(*form);
        return HandleOf(*form->FindComponent(name));
    }
    HWND Main() const { return HandleOf(*form); }

    // Shown and active, with the focus in the key field, as after start-up.
    void Show() {
        ShowWindow(Main(), SW_SHOWNORMAL);
        UpdateWindow(Main());
        SetFocus(Window("EditCode"));
        Pump();
    }

    // A key pressed where the focus is, handled as the loop handles it.
    void Press(WPARAM key, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message{GetFocus(), WM_KEYDOWN, key, 1, static_cast<DWORD>(GetMessageTime()), {}};
        win32::ProcessMessage(Main(), message);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        Pump();
    }

    std::string FocusName() const {
        HWND focus = GetFocus();
        for (const auto& component : form->Components())
            if (HandleOf(*component) && HandleOf(*component) == focus) return component->Name();
        return focus == Main() ? "MainForm" : "(elsewhere)";
    }

    TMainForm* form = nullptr;
};

// ---- Look: fonts, geometry, styles, texts, colours, pictures ----

TEST_F(Win32FormTest, EachControlAsksForItsFontAtTheSystemDpi) {
    struct Case {
        const char* name;
        const char* face;
        int height;
        bool bold;
    };
    const Case cases[] = {
        {"Label3", "Verdana", -11, false},       {"Label1", "Verdana", -11, false},
        {"Label2", "Verdana", -11, false},       {"LabelPrg", "Verdana", -13, false},
        {"LabelAuteur", "Verdana", -8, false},   {"BtnCopierNormal", "Verdana", -11, false},
        {"BtnCollerNormal", "Verdana", -11, false}, {"BtnCoder", "Verdana", -11, false},
        {"BtnCopierQuibex", "Verdana", -11, false}, {"BtnCollerQuibex", "Verdana", -11, false},
        {"BtnDecoder", "Verdana", -11, false},   {"EditCode", "Verdana", -11, true},
        {"MemoNormal", "Verdana", -11, true},    {"MemoQuibex", "Verdana", -11, true},
        {"BtnQuitte", "Verdana", -11, true},     {"BtnHelp", "Verdana", -11, true},
        {"PanelCode", "Verdana", -11, true},     {"Panel1", "MS Sans Serif", -11, true},
        {"MainForm", "Verdana", -11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(Window(c.name), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTA logical{};
        ASSERT_EQ(GetObjectA(font, sizeof logical, &logical), static_cast<int>(sizeof logical));
        EXPECT_STREQ(logical.lfFaceName, c.face);
        EXPECT_EQ(logical.lfHeight, Scaled(c.height));
        EXPECT_EQ(logical.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
    }
}

TEST_F(Win32FormTest, WindowIsFixedSizeWithOnlyTheMinimiseBox) {
    HWND main = Main();
    const LONG_PTR style = GetWindowLongPtrA(main, GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(GetWindowLongPtrA(main, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_FALSE(IsWindowVisible(main)) << "created hidden; Run shows it";

    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, Scaled(584));
    EXPECT_EQ(client.bottom, Scaled(394));
    RECT frame{};
    GetWindowRect(main, &frame);
    EXPECT_EQ(frame.left, 602);
    EXPECT_EQ(frame.top, 202);
    EXPECT_EQ(TextOf(main), "Quibex");
    EXPECT_EQ(ClassOf(main), "TMainForm");
    EXPECT_NE(SendMessageA(main, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageA(main, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(Win32FormTest, ControlsStandInTheirParentAsDesignedWithStableIds) {
    struct Case {
        const char* name;
        const char* parent;
        int id;
        int left, top, width, height;
    };
    const Case cases[] = {
        {"PanelCode", "MainForm", 100, 10, 8, 231, 60},
        {"Label3", "PanelCode", 101, 10, 10, 211, 13},
        {"EditCode", "PanelCode", 102, 10, 30, 211, 20},
        {"Panel1", "MainForm", 103, 250, 8, 280, 60},
        {"LabelPrg", "Panel1", 104, 7, 10, 265, 20},
        {"LabelAuteur", "Panel1", 105, 7, 35, 265, 15},
        {"BtnQuitte", "MainForm", 106, 540, 8, 35, 28},
        {"BtnHelp", "MainForm", 107, 540, 40, 35, 28},
        {"PanelNormal", "MainForm", 108, 10, 75, 565, 151},
        {"Label1", "PanelNormal", 109, 10, 10, 476, 15},
        {"MemoNormal", "PanelNormal", 110, 10, 30, 440, 112},
        {"BtnCopierNormal", "PanelNormal", 111, 460, 30, 95, 33},
        {"BtnCollerNormal", "PanelNormal", 112, 460, 70, 95, 33},
        {"BtnCoder", "PanelNormal", 113, 461, 110, 95, 33},
        {"PanelQuibex", "MainForm", 114, 10, 235, 565, 151},
        {"Label2", "PanelQuibex", 115, 10, 10, 476, 15},
        {"MemoQuibex", "PanelQuibex", 116, 10, 30, 440, 112},
        {"BtnCopierQuibex", "PanelQuibex", 117, 460, 30, 95, 33},
        {"BtnCollerQuibex", "PanelQuibex", 118, 460, 70, 95, 33},
        {"BtnDecoder", "PanelQuibex", 119, 460, 110, 95, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = Window(c.name);
        HWND parent = Window(c.parent);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetParent(control), parent);
        EXPECT_EQ(GetDlgItem(parent, c.id), control);
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, Scaled(c.left));
        EXPECT_EQ(rect.top, Scaled(c.top));
        EXPECT_EQ(rect.right - rect.left, Scaled(c.width));
        EXPECT_EQ(rect.bottom - rect.top, Scaled(c.height));
    }
    EXPECT_EQ(HandleOf(*form->XPManifest), nullptr) << "the manifest component has no window";
}

TEST_F(Win32FormTest, ControlsHaveTheStylesOfTheirKind) {
    struct Case {
        const char* name;
        const char* windowClass;
        LONG_PTR required;
        LONG_PTR forbidden;
    };
    const LONG_PTR pane = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
    const LONG_PTR button = WS_TABSTOP;
    const LONG_PTR notDefault = BS_DEFPUSHBUTTON | BS_OWNERDRAW | BS_BITMAP | BS_ICON;
    const Case cases[] = {
        {"EditCode", "Edit", ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP, ES_MULTILINE},
        {"MemoNormal", "Edit", pane, ES_AUTOHSCROLL | WS_HSCROLL | ES_UPPERCASE | ES_READONLY},
        {"MemoQuibex", "Edit", pane, ES_AUTOHSCROLL | WS_HSCROLL | ES_UPPERCASE | ES_READONLY},
        {"BtnCoder", "Button", button, notDefault},
        // Pictures only: BS_BITMAP draws the image list and not the window text.
        {"BtnQuitte", "Button", button | BS_BITMAP, BS_DEFPUSHBUTTON | BS_OWNERDRAW | BS_ICON},
        {"PanelNormal", win32::kPanelClass, WS_CHILD, WS_TABSTOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = Window(c.name);
        EXPECT_STRCASEEQ(ClassOf(control).c_str(), c.windowClass);
        const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
        EXPECT_EQ(style & c.required, c.required);
        EXPECT_EQ(style & c.forbidden, 0);
    }
    // Labels keep to one line: left-aligned ones never wrap.
    const std::pair<const char*, LONG_PTR> labels[] = {
        {"Label1", SS_LEFTNOWORDWRAP}, {"Label2", SS_LEFTNOWORDWRAP}, {"Label3", SS_LEFTNOWORDWRAP},
        {"LabelPrg", SS_CENTER},       {"LabelAuteur", SS_CENTER},
    };
    for (auto [name, type] : labels) {
        EXPECT_STRCASEEQ(ClassOf(Window(name)).c_str(), "Static") << name;
        EXPECT_EQ(GetWindowLongPtrA(Window(name), GWL_STYLE) & (SS_TYPEMASK | WS_TABSTOP), type) << name;
    }
    for (const char* name : {"PanelCode", "Panel1", "PanelNormal", "PanelQuibex"})
        EXPECT_TRUE(GetWindowLongPtrA(Window(name), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) << name;
    for (const char* name : {"MemoNormal", "MemoQuibex", "EditCode"})
        EXPECT_GE(static_cast<unsigned long>(SendMessageA(Window(name), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul)
            << name << ": the 30,000-character default limit must be lifted";
    for (const auto& component : form->Components()) {
        if (HWND hwnd = HandleOf(*component)) {
            EXPECT_TRUE(GetDlgCtrlID(hwnd) != IDOK && GetDlgCtrlID(hwnd) != IDCANCEL) << component->Name();
        }
    }
}

TEST_F(Win32FormTest, TextsAfterFormCreate) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"LabelPrg", "QUIBEX version 2.0.0.0"},
        {"Label3", "Code"},
        {"Label1", "Texte normal (seules les lettres majuscules seront cod\xE9" "es)"},
        {"Label2", "Texte cod\xE9 (seules les lettres majuscules seront d\xE9" "cod\xE9" "es)"},
        {"BtnCopierNormal", "Copier"},
        {"BtnCollerQuibex", "Coller"},
        {"BtnCoder", "Coder"},
        {"BtnDecoder", "D\xE9" "coder"},
        {"BtnQuitte", "Quitter"},  // named for screen readers; BS_BITMAP keeps it from being drawn
        {"BtnHelp", "Aide"},
        {"EditCode", ""},
        {"MemoNormal", ""},
        {"MemoQuibex", ""},
        {"PanelCode", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(Window(c.name)), c.text) << c.name;
    EXPECT_FALSE(TextOf(Window("LabelAuteur")).empty());
    EXPECT_EQ(form->LabelPrg->Caption(), "QUIBEX version 2.0.0.0");
}

TEST_F(Win32FormTest, LabelsPaintInTheirColourOnButtonFace) {
    struct Case {
        const char* name;
        COLORREF colour;
    };
    const Case cases[] = {
        {"Label1", RGB(0, 0, 0x80)},      {"Label2", RGB(0, 0, 0x80)},
        {"Label3", RGB(0, 0, 0x80)},      {"LabelPrg", RGB(0, 0, 0x80)},
        {"LabelAuteur", RGB(0x80, 0x80, 0x80)},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, OPAQUE);
        HWND label = Window(c.name);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
        EXPECT_EQ(GetTextColor(dc), c.colour);
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
        LOGBRUSH logical{};
        ASSERT_NE(brush, nullptr);
        GetObjectA(brush, sizeof logical, &logical);
        EXPECT_EQ(logical.lbColor, GetSysColor(COLOR_BTNFACE));
    }
    DeleteDC(dc);
}

TEST_F(Win32FormTest, ButtonsShowTheirPictureWithAGreyedOneWhenDisabled) {
    struct Case {
        const char* name;
        UINT align;
    };
    const Case cases[] = {
        {"BtnCoder", BUTTON_IMAGELIST_ALIGN_LEFT},        {"BtnDecoder", BUTTON_IMAGELIST_ALIGN_LEFT},
        {"BtnCopierNormal", BUTTON_IMAGELIST_ALIGN_LEFT}, {"BtnCollerNormal", BUTTON_IMAGELIST_ALIGN_LEFT},
        {"BtnCopierQuibex", BUTTON_IMAGELIST_ALIGN_LEFT}, {"BtnCollerQuibex", BUTTON_IMAGELIST_ALIGN_LEFT},
        {"BtnHelp", BUTTON_IMAGELIST_ALIGN_CENTER},       {"BtnQuitte", BUTTON_IMAGELIST_ALIGN_CENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BUTTON_IMAGELIST pictures{};
        ASSERT_TRUE(SendMessageA(Window(c.name), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures)));
        ASSERT_NE(pictures.himl, nullptr);
        EXPECT_EQ(pictures.uAlign, c.align);
        // One image per push-button state; only "disabled" (PBS_DISABLED - 1) is the greyed one.
        ASSERT_EQ(ImageList_GetImageCount(pictures.himl), 6);
        int width = 0, height = 0;
        ImageList_GetIconSize(pictures.himl, &width, &height);
        const int size = Scaled(16);
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);

        // Each image drawn alone over a background that the picture never uses.
        constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);
        auto drawn = [&](int index) {
            BITMAPINFO layout{};
            layout.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            HBITMAP canvas = CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, canvas);
            HBRUSH background = CreateSolidBrush(kBackground);
            RECT all{0, 0, size, size};
            FillRect(dc, &all, background);
            DeleteObject(background);
            ImageList_Draw(pictures.himl, index, dc, 0, 0, ILD_NORMAL);
            std::vector<COLORREF> result;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) result.push_back(GetPixel(dc, x, y));
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(canvas);
            return result;
        };
        const auto normal = drawn(0);
        for (int state : {1, 2, 4, 5}) EXPECT_EQ(drawn(state), normal) << "state " << state;
        EXPECT_NE(drawn(3), normal) << "the disabled state shows the greyed image";
        // The strip's bottom-left colour is transparent; the picture itself is not.
        EXPECT_EQ(normal[(size - 1) * size + 0], kBackground);
        EXPECT_NE(std::count(normal.begin(), normal.end(), kBackground), size * size);
    }
}
// ---- A change of DPI (the window onto another monitor, or a new scale) ----

// What of each window depends on the DPI: its place in its parent, its font,
// its pictures; for the form, its client area and its icons.
struct LaidOut {
    std::string name;
    RECT rect;
    int fontHeight;
    int pictureSize;
    friend bool operator==(const LaidOut& a, const LaidOut& b) {
        return a.name == b.name && EqualRect(&a.rect, &b.rect) && a.fontHeight == b.fontHeight &&
               a.pictureSize == b.pictureSize;
    }
    friend std::ostream& operator<<(std::ostream& out, const LaidOut& l) {
        return out << l.name << " at (" << l.rect.left << ", " << l.rect.top << ")-(" << l.rect.right << ", "
                   << l.rect.bottom << ") font " << l.fontHeight << " pictures " << l.pictureSize;
    }
};

int FontHeightOf(HWND window) {
    LOGFONTW logical{};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    return font && GetObjectW(font, sizeof logical, &logical) ? logical.lfHeight : 0;
}

int IconWidthOf(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

std::vector<LaidOut> LayoutOf(TMainForm& form) {
    std::vector<LaidOut> layout;
    for (const auto& component : form.Components()) {
        HWND hwnd = HandleOf(*component);
        if (!hwnd) continue;
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
        BUTTON_IMAGELIST pictures{};
        int size = 0;
        if (SendMessageW(hwnd, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures)) && pictures.himl)
            ImageList_GetIconSize(pictures.himl, &size, &size);
        layout.push_back({component->Name(), rect, FontHeightOf(hwnd), size});
    }
    HWND main = HandleOf(form);
    RECT client{};
    GetClientRect(main, &client);
    layout.push_back({"MainForm", client, FontHeightOf(main),
                      IconWidthOf(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0)))});
    return layout;
}

// The layout the description gives at that DPI, as a window started there has it.
std::vector<LaidOut> DesignedLayout(const TMainForm& form, int dpi) {
    auto scale = [dpi](int value) { return ScaleToDpi(value, dpi); };
    std::vector<LaidOut> layout;
    for (const auto& component : form.Components()) {
        if (!HandleOf(*component)) continue;
        const ComponentDesc& d = component->Desc();
        const FontDesc& font = component->Impl().font;
        const bool pictures = d.kind == ComponentKind::BitBtn && d.glyph;
        layout.push_back({d.name,
                          {scale(d.left), scale(d.top), scale(d.left) + scale(d.width), scale(d.top) + scale(d.height)},
                          scale(font.height),
                          pictures ? std::max(16, scale(16)) : 0});
    }
    const FormDesc& f = form.Description();
    layout.push_back({"MainForm", {0, 0, scale(f.clientWidth), scale(f.clientHeight)}, scale(f.font.height),
                      win32::SystemMetricAtDpi(SM_CXSMICON, dpi)});
    return layout;
}

// What the user sees of the panes and the focus, which a change of DPI leaves alone.
struct UserView {
    std::string normal, coded, key;
    DWORD start = 0, end = 0;
    LRESULT firstLine = 0;
    HWND focus = nullptr;
    friend bool operator==(const UserView&, const UserView&) = default;
};

UserView ViewOf(TMainForm& form) {
    UserView view;
    view.normal = WideTextOf(HandleOf(*form.MemoNormal));
    view.coded = WideTextOf(HandleOf(*form.MemoQuibex));
    view.key = WideTextOf(HandleOf(*form.EditCode));
    HWND pane = HandleOf(*form.MemoNormal);
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&view.start), reinterpret_cast<LPARAM>(&view.end));
    view.firstLine = SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0);
    view.focus = GetFocus();
    return view;
}

// WM_DPICHANGED as the system sends it, with the rectangle it suggests: the
// size the window asks for at that DPI, at that corner. The window goes there;
// Wine keeps the frame of the system's DPI, so its size is the designed client
// area in the frame it has, which on Windows is the size asked for.
void ChangeDpi(HWND main, int dpi, POINT corner) {
    SIZE size{};
    ASSERT_TRUE(SendMessageW(main, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
    RECT suggested{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(main, &now);
    EXPECT_EQ(now.left, corner.x);
    EXPECT_EQ(now.top, corner.y);
}

// The window laid out anew at each DPI it is sent, exactly as if it had
// started there, and back where it began, the user's texts, selection, scroll
// and focus untouched.
TEST_F(Win32FormTest, DpiChangeLaysTheWindowOutAsAtStartAndBack) {
    Show();
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += "Ligne " + std::to_string(i) + " \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n";
    form->MemoNormal->SetTextBuf(lines.c_str());
    form->MemoQuibex->SetTextBuf("cod\xC3\xA9");
    form->EditCode->SetText("CLEF");
    HWND pane = Window("MemoNormal");
    SetFocus(pane);
    SendMessageW(pane, EM_SETSEL, 40, 55);
    SendMessageW(pane, EM_LINESCROLL, 0, 20);
    const UserView before = ViewOf(*form);
    ASSERT_EQ(before.firstLine, 20);
    RECT startRect{};
    GetWindowRect(Main(), &startRect);
    const std::vector<LaidOut> start = LayoutOf(*form);
    ASSERT_EQ(start, DesignedLayout(*form, Dpi()));

    for (const std::vector<int>& changes : {std::vector<int>{144, Dpi()}, std::vector<int>{120, 192, Dpi()}}) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const int dpi = changes[i];
            SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
            // Moved a little with each change, and back to the start with the last.
            const int shift = i + 1 == changes.size() ? 0 : 7 * dpi / 96;
            ChangeDpi(Main(), dpi, {startRect.left + shift, startRect.top + shift});
            EXPECT_EQ(LayoutOf(*form), DesignedLayout(*form, dpi));
            EXPECT_TRUE(ViewOf(*form) == before) << "texts, selection, scroll or focus changed";
        }
        RECT endRect{};
        GetWindowRect(Main(), &endRect);
        EXPECT_TRUE(EqualRect(&endRect, &startRect)) << "not back where it began";
        EXPECT_EQ(LayoutOf(*form), start);
    }
}

// The client area of a window picture kept by the end-to-end tests: the frame
// is as wide on the left, the right and the bottom.
std::optional<e2e::Image> KeptClientArea(const char* name, int width, int height) {
    std::string path = std::string("Z:") + QUIBEX_REFERENCE_DIR + "/" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::optional<e2e::Image> kept = e2e::LoadBmp(path);
    if (!kept || kept->width < width || kept->height < height) return std::nullopt;
    const int border = (kept->width - width) / 2;
    const int top = kept->height - height - border;
    e2e::Image client;
    client.width = width;
    client.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) client.pixels.push_back(kept->At(border + x, top + y));
    return client;
}

// A window moved to 144 DPI and back, then to 120 and 192 and back, looks
// pixel for pixel as one started at each DPI (the pictures the end-to-end
// tests keep, taken inactive), inside its frame and but for the panes' scroll
// bars: Wine draws those at the system's DPI whatever the window's, as
// Windows does not for a per-monitor program.
TEST_F(Win32FormTest, DpiChangeLooksAsAWindowStartedThere) {
    if (Dpi() != 96) GTEST_SKIP() << "the kept pictures start at 96 DPI";
    Show();
    // The window that takes the activation, in the screen's far corner, away from the form.
    const HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE,
                                       GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 40, 40, 40,
                                       nullptr, nullptr, nullptr, nullptr);
    // At the screen's top-left corner, where the window fits whole at 192 DPI too.
    const std::pair<int, const char*> steps[] = {
        {144, "window-144dpi.bmp"}, {96, "window-96dpi.bmp"}, {120, nullptr}, {192, "window-192dpi.bmp"},
        {96, "window-96dpi.bmp"}};
    for (const auto& [dpi, kept] : steps) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        ChangeDpi(Main(), dpi, {0, 0});
        if (!kept) continue;
        SetForegroundWindow(other);
        SetActiveWindow(other);
        SetFocus(other);
        RedrawWindow(Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        RECT client{};
        GetClientRect(Main(), &client);
        MapWindowPoints(Main(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        const std::optional<e2e::Image> expected = KeptClientArea(kept, client.right - client.left,
                                                                  client.bottom - client.top);
        ASSERT_TRUE(expected) << "no picture " << kept;
        // Wine draws the panes' scroll bars as wide as at the system's DPI: they
        // are left out, the width of either DPI's and the pane's border.
        std::vector<RECT> scrollBars;
        for (TMemo* pane : {form->MemoNormal, form->MemoQuibex}) {
            RECT bar{};
            GetWindowRect(HandleOf(*pane), &bar);
            MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&bar), 2);
            bar.left = bar.right - std::max(GetSystemMetrics(SM_CXVSCROLL), win32::SystemMetricAtDpi(SM_CXVSCROLL, dpi)) -
                       2 * GetSystemMetrics(SM_CXEDGE);
            scrollBars.push_back(bar);
        }
        auto leftOut = [&](int x, int y) {
            const POINT p{x, y};
            return std::any_of(scrollBars.begin(), scrollBars.end(), [&](const RECT& r) { return PtInRect(&r, p); });
        };
        std::size_t differing = 0;
        for (int attempt = 0; attempt < 50; ++attempt) {
            Pump();
            const e2e::Image shown = e2e::CaptureScreen(client);
            differing = 0;
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) differing += shown.At(x, y) != expected->At(x, y) && !leftOut(x, y);
            if (differing == 0) break;
            Sleep(20);
        }
        EXPECT_EQ(differing, 0u) << "pixels differ from the kept picture";
    }
    DestroyWindow(other);
}

// ---- Keyboard: Tab order, and the keys that dialogs give a meaning ----

TEST_F(Win32FormTest, TabAndShiftTabWalkTheTabOrderRoundTheWindow) {
    Show();
    const std::vector<std::string> order = {"EditCode",   "MemoNormal",      "BtnCopierNormal", "BtnCollerNormal",
                                            "BtnCoder",   "MemoQuibex",      "BtnCopierQuibex", "BtnCollerQuibex",
                                            "BtnDecoder", "BtnQuitte",       "BtnHelp"};
    ASSERT_EQ(FocusName(), "EditCode");
    for (std::size_t step = 1; step <= order.size(); ++step) {
        Press(VK_TAB);
        EXPECT_EQ(FocusName(), order[step % order.size()]) << "Tab from " << order[step - 1];
    }
    for (std::size_t step = order.size(); step > 0; --step) {
        Press(VK_TAB, true);
        EXPECT_EQ(FocusName(), order[step - 1]) << "Shift+Tab from " << order[step % order.size()];
    }
    // WM_NEXTDLGCTL, as a pane sends it to its panel or anyone to the form, moves the focus too.
    struct Next {
        const char* focus;
        const char* receiver;
        WPARAM wParam;
        LPARAM lParam;
        const char* then;
    };
    const Next nexts[] = {
        {"MemoNormal", "PanelNormal", 0, 0, "BtnCopierNormal"},
        {"MemoQuibex", "PanelQuibex", 1, 0, "BtnCoder"},
        {"EditCode", "MainForm", 0, 0, "MemoNormal"},
        {"EditCode", "MainForm", 0, TRUE, "EditCode"},  // wParam names the window when lParam is set
    };
    for (const Next& n : nexts) {
        SetFocus(Window(n.focus));
        const WPARAM wParam = n.lParam ? reinterpret_cast<WPARAM>(Window(n.then)) : n.wParam;
        SendMessageA(Window(n.receiver), WM_NEXTDLGCTL, wParam, n.lParam);
        EXPECT_EQ(FocusName(), n.then) << "WM_NEXTDLGCTL to " << n.receiver << " from " << n.focus;
    }
    // The window's own walk agrees, for a program that asks GetNextDlgTabItem.
    HWND walk = Window("EditCode");
    for (std::size_t step = 1; step <= order.size(); ++step) {
        walk = GetNextDlgTabItem(Main(), walk, FALSE);
        EXPECT_EQ(walk, Window(order[step % order.size()].c_str())) << "after " << order[step - 1];
    }
}

// As in a form: the key field's text is selected when Tab enters it, a pane's is
// not (typing would otherwise replace the whole pane).
TEST_F(Win32FormTest, TabSelectsTheKeyFieldsTextButNotAPanes) {
    Show();
    form->EditCode->SetText("CLEF");
    form->MemoNormal->SetTextBuf("texte normal");
    form->MemoQuibex->SetTextBuf("texte cod\xC3\xA9");
    auto selection = [&](const char* name) {
        DWORD start = 0, end = 0;
        SendMessageA(Window(name), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return end - start;
    };
    struct Case {
        const char* from;
        bool shift;
        const char* to;
        DWORD selected;
    };
    const Case cases[] = {
        {"EditCode", false, "MemoNormal", 0},
        {"BtnCoder", false, "MemoQuibex", 0},
        {"BtnCopierNormal", true, "MemoNormal", 0},
        {"BtnHelp", false, "EditCode", 4},
        {"MemoNormal", true, "EditCode", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.shift ? " Shift+Tab" : " Tab"));
        for (const char* name : {"EditCode", "MemoNormal", "MemoQuibex"}) SendMessageA(Window(name), EM_SETSEL, 0, 0);
        SetFocus(Window(c.from));
        Press(VK_TAB, c.shift);
        ASSERT_EQ(FocusName(), c.to);
        EXPECT_EQ(selection(c.to), c.selected);
    }
}

TEST_F(Win32FormTest, EnterAndEscCloseNothingAndEnterBreaksALineInAPane) {
    Show();
    struct Case {
        const char* focus;
        WPARAM key;
    };
    const Case cases[] = {
        {"EditCode", VK_RETURN}, {"EditCode", VK_ESCAPE}, {"MemoNormal", VK_ESCAPE},
        {"MemoQuibex", VK_ESCAPE}, {"MemoNormal", VK_RETURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == VK_RETURN ? " Enter" : " Esc"));
        SetFocus(Window(c.focus));
        Press(c.key);
        EXPECT_EQ(TakeQuit(), -1) << "the program must not end";
        for (const auto& component : form->Components()) {
            if (HandleOf(*component)) {
                EXPECT_TRUE(IsWindow(HandleOf(*component))) << component->Name();
            }
        }
        EXPECT_TRUE(IsWindowVisible(Main()));
        EXPECT_EQ(FocusName(), c.focus);
    }
    EXPECT_EQ(form->MemoNormal->GetTextLen(), 2u) << "Enter in a pane starts a new line (CR LF)";
}

TEST_F(Win32FormTest, EnterOnAFocusedButtonClicksItUnlessAModifierIsHeld) {
    Show();
    std::vector<std::string> clicked;
    for (const auto& component : form->Components())
        if (auto* button = dynamic_cast<TBitBtn*>(component.get()))
            button->OnClick = [&clicked, button](TObject*) { clicked.push_back(button->Name()); };
    struct Case {
        const char* focus;
        bool shift;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"BtnCopierNormal", false, {"BtnCopierNormal"}},
        {"BtnDecoder", false, {"BtnDecoder"}},
        {"BtnQuitte", true, {}},
        {"EditCode", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        clicked.clear();
        SetFocus(Window(c.focus));
        Press(VK_RETURN, c.shift);
        EXPECT_EQ(clicked, c.clicked);
    }
}

// ---- Events: clicks, failures, message boxes, closing, the loop ----

TEST_F(Win32FormTest, AFailureEscapingAClickGoesToTheDefaultErrorBox) {
    form->BtnCoder->OnClick = [](TObject*) { throw std::runtime_error("panne du gestionnaire"); };
    BoxWatcher watcher(Main(), VK_ESCAPE);
    HWND button = Window("BtnCoder");
    // What the button sends its parent on a click; the window procedure must return normally.
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].title, "Quibex");
    EXPECT_EQ(watcher.seen[0].text, "panne du gestionnaire");
    EXPECT_EQ(watcher.seen[0].icon, LoadIconA(nullptr, IDI_ERROR));

    // TBitBtn::Click, as the program calls it, takes the same road.
    form->BtnCoder->Click();
    EXPECT_EQ(watcher.seen.size(), 2u);
    // A click on a button without a handler does nothing at all.
    form->BtnCoder->OnClick = nullptr;
    form->BtnCoder->Click();
    EXPECT_EQ(watcher.seen.size(), 2u);
}

TEST_F(Win32FormTest, WarningIsCentredOnTheScreenAndFocusEndsWhereTheKeyCheckSays) {
    Show();
    struct Case {
        const char* key;
        WPARAM dismiss;
        const char* text;
        const char* focusAfter;
    };
    const Case cases[] = {
        {"", VK_RETURN, "Merci de bien vouloir saisir le code de (d\xE9)quibex", "BtnCoder"},
        {"AB CD", VK_ESCAPE, "Le code ne doit contenir que des lettres", "EditCode"},
        // Letters outside A-Z stay what they are, whatever an ANSI reader would make of them.
        {"\xC3\x89" "COLE", VK_RETURN, "Le code ne doit contenir que des lettres", "EditCode"},
        {"\xC5\x82" "AB", VK_RETURN, "Le code ne doit contenir que des lettres", "EditCode"},
        {"\xC4\xB1", VK_RETURN, "Le code ne doit contenir que des lettres", "EditCode"},
    };
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(Main(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->EditCode->SetText(c.key);
        BoxWatcher watcher(Main(), c.dismiss);
        SendMessageA(Window("BtnCoder"), BM_CLICK, 0, 0);  // takes the focus, as a mouse click does
        ASSERT_EQ(watcher.seen.size(), 1u);
        const SeenBox& box = watcher.seen[0];
        EXPECT_EQ(box.title, "Avertissement");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_WARNING));
        EXPECT_TRUE(box.ownerDisabled) << "modal over the main window";
        EXPECT_NEAR((box.rect.left + box.rect.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((box.rect.top + box.rect.bottom) / 2, (work.top + work.bottom) / 2, 1);
        EXPECT_TRUE(IsWindowEnabled(Main()));
        EXPECT_EQ(FocusName(), c.focusAfter);
    }
}

// French prose of our own, for the key recovery behind the system menu.
const char* const kProse =
    "LE VIEUX PORT SE REVEILLE AVANT LE JOUR. LES PECHEURS RENTRENT AVEC LEURS FILETS, LES MOUETTES CRIENT "
    "AU-DESSUS DES BATEAUX ET LES MARCHANDS INSTALLENT LEURS ETALS SUR LE QUAI. ON VEND DES SARDINES, DES "
    "ROUGETS ET QUELQUES CRABES ENCORE VIVANTS. UN PEU PLUS LOIN, LE BOULANGER SORT SES PREMIERES MICHES DU "
    "FOUR ET L'ODEUR DU PAIN CHAUD SE MELE A CELLE DU SEL. LES ENFANTS DE L'ECOLE PASSENT EN COURANT, LEUR "
    "CARTABLE SUR LE DOS, ET LA VILLE ENTIERE SEMBLE ENFIN PRETE A COMMENCER UNE NOUVELLE JOURNEE.";

// The system menu ends with a separator and « Trouver la clé », which finds the
// coded pane's key: an information box, the key in the field, the focus on
// « Décoder », so that Enter decodes.
TEST_F(Win32FormTest, SystemMenuFindsTheKeyAndEnterThenDecodes) {
    Show();
    HMENU menu = GetSystemMenu(Main(), FALSE);
    ASSERT_TRUE(menu);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 3) << "the system's own items come first";
    char caption[64] = {};
    GetMenuStringA(menu, count - 1, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "Trouver la cl\xE9");
    EXPECT_EQ(GetMenuItemID(menu, count - 1), win32::SystemCommandId(0));
    EXPECT_EQ(GetMenuState(menu, count - 1, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_NE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    std::string coded = kProse;
    CoderTexte(coded.data(), coded.size(), "CLEF");
    form->MemoQuibex->SetTextBuf(coded.c_str());
    form->MemoNormal->SetTextBuf("avant");
    form->EditCode->SetText("");
    HCURSOR wait = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    {
        BoxWatcher watcher(Main(), VK_RETURN);
        SendMessageA(Main(), WM_SYSCOMMAND, win32::SystemCommandId(0), 0);
        ASSERT_EQ(watcher.seen.size(), 1u);
        const SeenBox& box = watcher.seen[0];
        EXPECT_EQ(box.title, "Quibex");
        EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "Cl\xE9 trouv\xE9" "e : CLEF");
        EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_INFORMATION));
        EXPECT_TRUE(box.ownerDisabled) << "modal over the main window";
    }
    EXPECT_NE(GetCursor(), wait) << "the wait cursor outlived the command";
    EXPECT_EQ(TextOf(Window("EditCode")), "CLEF");
    EXPECT_EQ(TextOf(Window("MemoNormal")), "avant");
    EXPECT_EQ(FocusName(), "BtnDecoder");
    Press(VK_RETURN);
    EXPECT_EQ(TextOf(Window("MemoNormal")), kProse);
}

// Wine centres message boxes on the screen by itself, Windows on their owner:
// the centring is checked on a plain dialog that would otherwise stay put.
INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

HWND DialogAtTopLeft() {
    struct {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title;
    } layout{};
    layout.dialog.style = WS_POPUP | WS_CAPTION;
    layout.dialog.cx = 120;
    layout.dialog.cy = 40;
    return CreateDialogIndirectParamA(nullptr, &layout.dialog, nullptr, &PlainDialog, 0);
}

POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(Win32FormTest, ScreenCentringMovesABoxToTheScreenCentreOnItsFirstActivationOnly) {
    Show();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(Main(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT screen{(monitor.rcWork.left + monitor.rcWork.right) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2};
    {
        win32::ScreenCentring centring;
        HWND box = DialogAtTopLeft();
        ShowWindow(box, SW_SHOW);
        EXPECT_NEAR(CentreOf(box).x, screen.x, 1);
        EXPECT_NEAR(CentreOf(box).y, screen.y, 1);
        // Moved by the user, then activated again: it stays where it was put.
        SetWindowPos(box, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetActiveWindow(Main());
        SetActiveWindow(box);
        RECT rect{};
        GetWindowRect(box, &rect);
        EXPECT_EQ(rect.left, 5);
        DestroyWindow(box);
    }
    HWND box = DialogAtTopLeft();
    ShowWindow(box, SW_SHOW);
    RECT rect{};
    GetWindowRect(box, &rect);
    EXPECT_EQ(rect.left, 0) << "no centring once the scope has ended";
    DestroyWindow(box);
}

TEST_F(Win32FormTest, ClosingTheMainFormEndsTheLoopUnlessTheCloseIsRefused) {
    struct Case {
        TCloseAction action;
        int quit;  // exit code posted, -1 for none
    };
    const Case cases[] = {
        {TCloseAction::caFree, 0},
        {TCloseAction::caHide, 0},
        {TCloseAction::caMinimize, 0},
        {TCloseAction::caNone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        form->OnClose = [&c](TObject*, TCloseAction& action) {
            EXPECT_EQ(action, TCloseAction::caHide) << "the action offered by default";
            action = c.action;
        };
        SendMessageA(Main(), WM_CLOSE, 0, 0);
        EXPECT_EQ(TakeQuit(), c.quit);
        EXPECT_TRUE(IsWindow(Main())) << "the window lasts until the forms are destroyed";
    }
}

// What the loop looked like once running; then Alt+F4 (or the system menu's Close).
struct RunProbe {
    static inline HWND main = nullptr;
    static inline bool visible = false;
    static inline HWND focus = nullptr;
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        visible = IsWindowVisible(main);
        focus = GetFocus();
        PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
};

TEST_F(Win32FormTest, RunShowsTheWindowWithFocusInTheKeyFieldAndEndsWithZeroOnClose) {
    HWND main = RunProbe::main = Main();
    HWND edit = Window("EditCode");
    ASSERT_NE(SetTimer(nullptr, 0, 10, &RunProbe::Look), 0u);
    EXPECT_EQ(Application().Run(), 0);
    EXPECT_TRUE(RunProbe::visible);
    EXPECT_EQ(RunProbe::focus, edit);
    EXPECT_EQ(Application().MainForm(), nullptr) << "Run destroys the forms before it returns";
    EXPECT_FALSE(IsWindow(main));
}

// ---- Panes and the key field ----

TEST_F(Win32FormTest, PaneReadsIntoACallersBufferOfAGivenCapacity) {
    TMemo* pane = form->MemoNormal;
    for (const toolkit_cases::PaneCapacityCase& c : toolkit_cases::kPaneCapacityCases) {
        SCOPED_TRACE(c.text);
        pane->SetTextBuf(c.text);
        EXPECT_EQ(pane->GetTextLen(), std::strlen(c.text));
        std::vector<char> buffer(c.capacity + 1, '#');
        EXPECT_EQ(pane->GetTextBuf(buffer.data(), c.capacity), std::strlen(c.copied));
        EXPECT_STREQ(buffer.data(), c.copied);
        EXPECT_EQ(buffer[c.capacity], '#') << "nothing written past the capacity";
    }
    char untouched = '#';
    EXPECT_EQ(pane->GetTextBuf(&untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');

    pane->Clear();
    EXPECT_EQ(pane->GetTextLen(), 0u);
    // Typing respects the pane's own limit: it must not stop at 30,000 characters.
    std::string typed;
    while (typed.size() < 40000) typed += "Une ligne de texte tap\xC3\xA9" "e au clavier.\r\n";
    SendMessageW(HandleOf(*pane), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Utf8ToUtf16(typed).c_str()));
    EXPECT_EQ(pane->GetTextLen(), typed.size());
}

// A pane's clear waits for the set after it, a read or the end of the
// handler; whatever the handler does, the pane ends as it left it, shown,
// with the caret and the view at the start.
TEST_F(Win32FormTest, PaneEndsAsTheHandlerLeftItWithTheCaretAtTheStart) {
    Show();
    TMemo* pane = form->MemoNormal;
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "Ligne " + std::to_string(i) + " \xC3\xA9t\xC3\xA9\r\n";
    const struct {
        const char* name;
        std::function<void()> handler;
        std::string held;
    } cases[] = {
        {"clear, then set", [&] { pane->Clear(); pane->SetTextBuf(lines.c_str()); }, lines},
        {"clear alone", [&] { pane->Clear(); }, ""},
        {"clear, read, set",
         [&] {
             pane->Clear();
             EXPECT_EQ(pane->GetTextLen(), 0u);
             pane->SetTextBuf("X");
         },
         "X"},
        {"set alone", [&] { pane->SetTextBuf("\xC5\x81"); }, "\xC5\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetTextBuf(lines.c_str());
        const HWND hwnd = HandleOf(*pane);
        SendMessageW(hwnd, EM_SETSEL, 100, 100);
        SendMessageW(hwnd, EM_LINESCROLL, 0, 50);
        form->BtnCoder->OnClick = [&](TObject*) { c.handler(); };
        form->BtnCoder->Click();
        EXPECT_EQ(WideTextOf(hwnd), c.held);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        DWORD start = 1, end = 1;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 0u);
        EXPECT_EQ(SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    }
}

// Accented letters become accented capitals, which the key check refuses;
// dotless i and long s have no capital of their own and must not become I or S.
TEST_F(Win32FormTest, KeyFieldUpperCasesWhatItIsGiven) {
    struct Case {
        const char* given;
        const char* kept;
    };
    const Case cases[] = {
        {"abc", "ABC"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 l'\xC3\xAEle", "\xC3\x89T\xC3\x89 \xC3\x80 L'\xC3\x8ELE"},
        {"A1-b", "A1-B"},
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"},
        {"\xC4\xB1\xC5\xBF", "\xC4\xB1\xC5\xBF"},
        {"\xCE\xBA\xD0\xB6\xF0\x9F\x94\x91", "\xCE\x9A\xD0\x96\xF0\x9F\x94\x91"},
        {"", ""},
    };
    for (const Case& c : cases) {
        form->EditCode->SetText(c.given);
        EXPECT_EQ(form->EditCode->Text(), c.kept) << c.given;
    }
    SendMessageW(Window("EditCode"), WM_CHAR, 'q', 0);
    EXPECT_EQ(form->EditCode->Text(), "Q") << "typing too";
    for (const wchar_t typed : {L'\x0142', L'\x0131'}) SendMessageW(Window("EditCode"), WM_CHAR, typed, 0);
    EXPECT_EQ(form->EditCode->Text(), "Q\xC5\x81\xC4\xB1") << "typed outside code page 1252";
}

// Texts of many scripts, in UTF-8 as the window logic hands them over.
struct ScriptText {
    const char* name;
    const char* text;
};
const ScriptText kScripts[] = {
    {"polish", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 "
               "\xC5\x81\xC3\x93" "D\xC5\xB9"},
    {"greek_cyrillic", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1, "
                       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 MIR"},
    {"right_to_left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 OK"},
    {"chinese_japanese", "\xE4\xB8\xAD\xE6\x96\x87 \xE3\x81\x8B\xE3\x81\xAA ABC"},
    {"emoji_pairs", "CODE \xF0\x9F\x94\x91\xF0\x9F\x98\x80 FIN"},
    {"outside_the_basic_plane", "\xF0\x9D\x84\x9E \xF0\xA0\x80\x80 Z"},
    {"combining_marks", "e\xCC\x81 E\xCC\x81 n\xCC\x83"},
    {"lines", "\xC5\x81\r\n\xE2\x82\xAC\r\n"},
};

TEST_F(Win32FormTest, PaneKeepsEveryCharacter) {
    for (TMemo* pane : {form->MemoNormal, form->MemoQuibex}) {
        for (const ScriptText& c : kScripts) {
            SCOPED_TRACE(c.name);
            pane->SetTextBuf(c.text);
            EXPECT_EQ(WideTextOf(HandleOf(*pane)), c.text) << "the window holds the characters themselves";
            ASSERT_EQ(pane->GetTextLen(), std::strlen(c.text));
            std::vector<char> buffer(std::strlen(c.text) + 1);
            EXPECT_EQ(pane->GetTextBuf(buffer.data(), buffer.size()), std::strlen(c.text));
            EXPECT_STREQ(buffer.data(), c.text);
        }
    }
}

// Only A-Z take key letters: Ł, Ó and Ź stay and use none, so ATTAQUE codes
// as it would after plain spaces.
TEST_F(Win32FormTest, CoderChangesOnlyAToZOfAnyText) {
    form->EditCode->SetText("KEY");
    form->MemoNormal->SetTextBuf("\xC5\x81\xC3\x93" "D\xC5\xB9 ATTAQUE");
    form->BtnCoder->Click();
    EXPECT_EQ(WideTextOf(Window("MemoQuibex")), "\xC5\x81\xC3\x93" "N\xC5\xB9 ERDEOEI");
    for (const ScriptText& c : kScripts) {
        SCOPED_TRACE(c.name);
        form->MemoNormal->SetTextBuf(c.text);
        form->BtnCoder->Click();
        std::string expected = c.text;
        CoderTexte(expected.data(), expected.size(), "KEY");
        EXPECT_EQ(WideTextOf(Window("MemoQuibex")), expected);
        form->MemoNormal->Clear();
        form->BtnDecoder->Click();
        EXPECT_EQ(WideTextOf(Window("MemoNormal")), c.text);
    }
}

// A text of code page 1252, given and read back as an ANSI program does, codes
// to the same bytes as before the window took Unicode: every byte from 0x20
// to 0xFF, line ends, and accented capitals that take no key letter.
TEST_F(Win32FormTest, CodePage1252TextCodesToTheSameBytes) {
    std::string everyByte;
    for (int b = 0x20; b <= 0xFF; ++b) everyByte.push_back(static_cast<char>(b));
    const std::string cases[] = {
        everyByte,
        "ATTAQUE \xC0 L'AUBE\r\n\xC9T\xC9 \x80 5 H, \x8A\x8C\x9F\r\nFIN",
        everyByte + "\r\n" + everyByte,
    };
    form->EditCode->SetText("CLEF");
    for (const std::string& plain : cases) {
        SendMessageA(Window("MemoNormal"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(plain.c_str()));
        form->BtnCoder->Click();
        std::string coded = plain;
        CoderTexte(coded.data(), coded.size(), "CLEF");
        EXPECT_EQ(TextOf(Window("MemoQuibex")), coded);
        SendMessageA(Window("MemoNormal"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        form->BtnDecoder->Click();
        EXPECT_EQ(TextOf(Window("MemoNormal")), plain);
    }
}

TEST_F(Win32FormTest, FocusIsSetAndReported) {
    Show();
    form->MemoQuibex->SetFocus();
    EXPECT_TRUE(form->MemoQuibex->Focused());
    EXPECT_FALSE(form->EditCode->Focused());
    EXPECT_EQ(FocusName(), "MemoQuibex");
}

// ---- Clipboard ----

// Runs the call on another thread, as another program would hold the clipboard.
bool OpenableFromAnotherThread() {
    bool opened = false;
    std::thread other([&] {
        opened = OpenClipboard(nullptr);
        if (opened) CloseClipboard();
    });
    other.join();
    return opened;
}

std::string ClipboardText() {
    std::optional<TextBuffer> text = Clipboard().GetTextBuf();
    return text ? std::string(text->Data()) : std::string("(no data)");
}

TEST_F(Win32FormTest, ClipboardCarriesPlainTextBothWays) {
    const char* const cases[] = {"", "Bonjour\r\nle monde", "\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xC3\xBF", "ABC"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Clipboard().SetTextBuf(text);
        EXPECT_TRUE(OpenableFromAnotherThread()) << "closed after writing";
        EXPECT_TRUE(Clipboard().HasText());
        std::optional<TextBuffer> read = Clipboard().GetTextBuf();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Capacity(), std::strlen(text) + 1);
        EXPECT_STREQ(read->Data(), text);
        EXPECT_TRUE(OpenableFromAnotherThread()) << "closed after reading";
    }
}

// What the clipboard holds, in a format of the system's, read as another program would.
template <class Char>
std::basic_string<Char> ClipboardFormat(UINT format) {
    std::basic_string<Char> text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(format)) {
        if (const auto* locked = static_cast<const Char*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutClipboardFormat(UINT format, const void* bytes, std::size_t size) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
    CloseClipboard();
}

// The text goes as CF_UNICODETEXT, whole; a program that reads CF_TEXT gets
// the system's code page 1252 form of it; and either, put by another program,
// comes back as UTF-8.
TEST_F(Win32FormTest, ClipboardCarriesUnicodeTextAndOffersItToAnsiReaders) {
    for (const ScriptText& c : kScripts) {
        SCOPED_TRACE(c.name);
        Clipboard().SetTextBuf(c.text);
        EXPECT_TRUE(ClipboardFormat<wchar_t>(CF_UNICODETEXT) == Utf8ToUtf16(c.text));
        EXPECT_EQ(ClipboardText(), c.text);
        const std::wstring wide = Utf8ToUtf16(c.text);
        PutClipboardFormat(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(ClipboardText(), c.text) << "put by another program";
    }
    Clipboard().SetTextBuf("\xC3\x89t\xC3\xA9 \xC3\xA0 5 \xE2\x82\xAC, \xC5\x93uvre");
    EXPECT_EQ(ClipboardFormat<char>(CF_TEXT), "\xC9t\xE9 \xE0 5 \x80, \x9Cuvre") << "an ANSI reader's copy";
    const char ansi[] = "Cl\xE9 \xAB ANSI \xBB";
    PutClipboardFormat(CF_TEXT, ansi, sizeof ansi);
    EXPECT_EQ(ClipboardText(), "Cl\xC3\xA9 \xC2\xAB ANSI \xC2\xBB") << "put by an ANSI program";
}

TEST_F(Win32FormTest, ClipboardWithoutTextOrWithoutDataOrHeldElsewhere) {
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Only a picture: no text to offer.
    {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        SetClipboardData(CF_BITMAP, CreateBitmap(1, 1, 1, 1, nullptr));
        CloseClipboard();
        EXPECT_FALSE(Clipboard().HasText());
        EXPECT_EQ(ClipboardText(), "(no data)");
    }
    // Text announced by a program that then never renders it.
    {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, nullptr);
        CloseClipboard();
        EXPECT_TRUE(Clipboard().HasText());
        EXPECT_EQ(ClipboardText(), "(no data)");
        EXPECT_TRUE(OpenableFromAnotherThread()) << "closed on the path without data";
    }
    DestroyWindow(owner);
    // Held open by someone else: a quarter of a second of tries, then ClipboardError.
    {
        HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::thread other([&] {
            OpenClipboard(nullptr);
            SetEvent(held);
            WaitForSingleObject(release, INFINITE);
            CloseClipboard();
        });
        WaitForSingleObject(held, INFINITE);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(Clipboard().SetTextBuf("x"), ClipboardError);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_THROW(Clipboard().GetTextBuf(), ClipboardError);
        SetEvent(release);
        other.join();
        CloseHandle(held);
        CloseHandle(release);
        EXPECT_GE(waited, std::chrono::milliseconds(150));
        EXPECT_LE(waited, std::chrono::milliseconds(1000));
        Clipboard().SetTextBuf("libre");
        EXPECT_EQ(ClipboardText(), "libre") << "usable again once released";
    }
}

// ---- System services and DPI arithmetic ----

// The system's upper case, on UTF-8 text: code page 1252's letters as before, and the others.
TEST(Win32System, UpperCaseFollowsTheSystem) {
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        {"quibex", "QUIBEX"},
        {"\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xBF", "\xC3\x89\xC3\x88\xC3\x80\xC3\x87\xC5\xB8"},
        {"\xC5\xA1\xC5\x93\xC5\xBE", "\xC5\xA0\xC5\x92\xC5\xBD"},
        {"\xC3\x9F\xC3\xB7 1-2!", "\xC3\x9F\xC3\xB7 1-2!"},
        {"\xC5\x82\xC4\x99\xC4\xB1", "\xC5\x81\xC4\x98\xC4\xB1"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiUpperCase(c.text), c.upper) << c.text;
}

// Over the whole Basic Multilingual Plane, the system's upper case (what the
// key field's ES_UPPERCASE applies) is the one both toolkits use, and it turns
// nothing outside a-z into A-Z. The edit control itself is asked too, over the
// first characters: Wine's falls over on some modifier letters (U+02B1 and
// after) that a whole sweep would reach.
TEST_F(Win32FormTest, UpperCaseOfEveryCharacterIsTheSystemsAndTheMemoryToolkits) {
    const std::vector<std::string> characters = toolkit_cases::BmpCharacters();
    const auto system = [](const std::string& c) {
        std::wstring wide = Utf8ToUtf16(c);
        ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        return Utf16ToUtf8(wide);
    };
    std::size_t differ = 0;
    for (const std::string& c : characters)
        if (system(c) != AnsiUpperCase(c) && differ++ < 10) ADD_FAILURE() << toolkit_cases::Hex(c) << " -> " << toolkit_cases::Hex(system(c));
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(toolkit_cases::IntoAToZ(characters, system), std::vector<std::string>{});
    for (std::size_t i = 0; i < characters.size() && characters[i] < "\xCA\xB0"; ++i) {
        form->EditCode->SetText(characters[i]);
        if (form->EditCode->Text() != AnsiUpperCase(characters[i]) && differ++ < 10)
            ADD_FAILURE() << "key field " << toolkit_cases::Hex(characters[i]) << " -> " << toolkit_cases::Hex(form->EditCode->Text());
    }
    EXPECT_EQ(differ, 0u);
}

TEST(Win32System, FileExistsForFilesOnlyRelativeToTheWorkingDirectory) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("quibex-win32-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir / "Dossier.txt");
    std::ofstream(dir / "Quibex.txt") << "aide";
    fs::current_path(dir);
    EXPECT_TRUE(FileExists("Quibex.txt"));
    EXPECT_FALSE(FileExists("Dossier.txt")) << "a folder is not a file";
    EXPECT_FALSE(FileExists("Absent.txt"));
    EXPECT_FALSE(FileExists(""));
    fs::current_path(before);
    fs::remove_all(dir);
}

TEST(Win32Dpi, DescriptionLengthsScaleAndRoundToTheNearestPixel) {
    struct Case {
        int value, dpi, scaled;
    };
    const Case cases[] = {
        {584, 96, 584}, {584, 144, 876}, {394, 144, 591}, {-11, 144, -17}, {-13, 144, -20},
        {-8, 144, -12}, {461, 120, 576}, {35, 120, 44}, {0, 144, 0}, {33, 192, 66},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
}

// The system's DPI functions replaced for one scope, then put back.
class DpiFunctionsReplaced {
public:
    explicit DpiFunctionsReplaced(const win32::DpiFunctions& replacement) : saved_(win32::DpiFunctionsInUse()) {
        win32::DpiFunctionsInUse() = replacement;
    }
    ~DpiFunctionsReplaced() { win32::DpiFunctionsInUse() = saved_; }
    DpiFunctionsReplaced(const DpiFunctionsReplaced&) = delete;
    DpiFunctionsReplaced& operator=(const DpiFunctionsReplaced&) = delete;

private:
    win32::DpiFunctions saved_;
};

// Stand-ins for the system's functions, each with its own answer.
struct DpiAnswers {
    UINT window = 0, monitor = 0, system = 0;
    HRESULT monitorResult = S_OK;
    HMONITOR askedMonitor = nullptr;
    int askedType = -1;
    DPI_AWARENESS_CONTEXT threadContext = nullptr;
    std::vector<HWND> nonClientScaled;
    std::vector<int> captionLengthThen;
};
DpiAnswers answers;

UINT WINAPI FakeDpiForWindow(HWND) { return answers.window; }
UINT WINAPI FakeDpiForSystem() { return answers.system; }
HRESULT WINAPI FakeDpiForMonitor(HMONITOR monitor, int type, UINT* x, UINT* y) {
    answers.askedMonitor = monitor;
    answers.askedType = type;
    *x = *y = answers.monitor;
    return answers.monitorResult;
}
DPI_AWARENESS_CONTEXT WINAPI FakeThreadContext() { return answers.threadContext; }
BOOL WINAPI FakeContextsEqual(DPI_AWARENESS_CONTEXT a, DPI_AWARENESS_CONTEXT b) { return a == b; }
BOOL WINAPI FakeEnableNonClientScaling(HWND window) {
    answers.nonClientScaled.push_back(window);
    answers.captionLengthThen.push_back(GetWindowTextLengthW(window));
    return TRUE;
}

int DeviceCapsDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Each system the manifest names gives the window's DPI by the newest means it
// has: GetDpiForWindow (Windows 10 1607), the monitor's effective DPI from
// shcore (8.1), GetDpiForSystem, the screen's LOGPIXELSY (Vista to 8); a means
// that answers nothing passes to the next.
TEST(Win32Dpi, WindowDpiTakesTheNewestMeansTheSystemHas) {
    struct Case {
        const char* system;
        bool forWindow, forMonitor, forSystem;
        UINT window, monitor, system_;
        HRESULT monitorResult;
        int expected;  // 0: the screen's LOGPIXELSY
    };
    const Case cases[] = {
        {"Windows 10 1607 and later", true, true, true, 168, 132, 120, S_OK, 168},
        {"GetDpiForWindow answers 0", true, true, true, 0, 132, 120, S_OK, 132},
        {"Windows 8.1 to 10 1511", false, true, false, 0, 132, 0, S_OK, 132},
        {"the monitor's DPI fails", false, true, true, 0, 132, 120, E_INVALIDARG, 120},
        {"the monitor answers 0", false, true, false, 0, 0, 0, S_OK, 0},
        {"only GetDpiForSystem", false, false, true, 0, 0, 144, S_OK, 144},
        {"Windows Vista to 8", false, false, false, 0, 0, 0, S_OK, 0},
    };
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        answers = {};
        answers.window = c.window;
        answers.monitor = c.monitor;
        answers.system = c.system_;
        answers.monitorResult = c.monitorResult;
        win32::DpiFunctions functions;
        if (c.forWindow) functions.getDpiForWindow = FakeDpiForWindow;
        if (c.forMonitor) functions.getDpiForMonitor = FakeDpiForMonitor;
        if (c.forSystem) functions.getDpiForSystem = FakeDpiForSystem;
        DpiFunctionsReplaced replaced(functions);
        EXPECT_EQ(win32::WindowDpi(window), c.expected ? c.expected : DeviceCapsDpi());
        if (c.forMonitor && !(c.forWindow && c.window)) {
            EXPECT_EQ(answers.askedMonitor, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
            EXPECT_EQ(answers.askedType, 0) << "not MDT_EFFECTIVE_DPI";
        }
    }
    DestroyWindow(window);
}

// The monitor's DPI is shcore's, found in the system folder, wherever the system has it.
TEST(Win32Dpi, ShcoreIsFoundWhereTheSystemHasIt) {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    const bool present = GetFileAttributesW((std::wstring(folder) + L"\\shcore.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(win32::DpiFunctionsInUse().getDpiForMonitor != nullptr, present);
}

// The main window asks for its caption and menus to follow the monitor's DPI
// at its WM_NCCREATE (before the default handling gives it its caption), once,
// and only where the thread is per-monitor aware of the first version.
TEST(Win32Dpi, NonClientScalingIsAskedAtCreationOnPerMonitorVersionOneOnly) {
    struct Case {
        const char* awareness;
        bool enablePresent, contextKnown;
        DPI_AWARENESS_CONTEXT context;
        bool asked;
    };
    const Case cases[] = {
        {"per monitor, version 1 (Windows 10 1607)", true, true, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, true},
        {"per monitor, version 2", true, true, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, false},
        {"the system's DPI", true, true, DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, false},
        {"no awareness context to read", true, false, nullptr, true},
        {"no EnableNonClientDpiScaling (before 1607)", false, true, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awareness);
        answers = {};
        answers.threadContext = c.context;
        win32::DpiFunctions functions = win32::DpiFunctionsInUse();
        functions.enableNonClientDpiScaling = c.enablePresent ? FakeEnableNonClientScaling : nullptr;
        functions.getThreadDpiAwarenessContext = c.contextKnown ? FakeThreadContext : nullptr;
        functions.areDpiAwarenessContextsEqual = c.contextKnown ? FakeContextsEqual : nullptr;
        {
            DpiFunctionsReplaced replaced(functions);
            Application().SetTitle("Quibex");
            Application().CreateForm(MainForm);
        }
        if (c.asked) {
            EXPECT_EQ(answers.nonClientScaled, std::vector<HWND>{HandleOf(*MainForm)});
            EXPECT_EQ(answers.captionLengthThen, std::vector<int>{0}) << "asked after WM_NCCREATE's default handling";
        } else {
            EXPECT_TRUE(answers.nonClientScaled.empty());
        }
        EXPECT_EQ(WideTextOf(HandleOf(*MainForm)), "Quibex");
        Application().DestroyForms();
        MainForm = nullptr;
        TakeQuit();
    }
}

}  // namespace
