// The window's own path, timed on the real Quibex.exe under Wine: from the
// click on "Coder" until the coded text stands in MemoQuibex, for 4 KiB, 64 KiB
// and 1 MiB of text in lines ended by CR LF. Beside it, in the same run, the
// bare cost of the same text set into a plain edit control of this program with
// the panes' style, size and font: the edit control's own work, which the
// command cannot avoid; and the same between WM_SETREDRAW FALSE and TRUE, to
// see whether holding the drawing off makes that work cheaper. Then « Trouver la
// clé » on a 1 MiB coded pane beside « Décoder » on the same pane. Prints
// medians and the ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "platform/win32/win32_platform.h"
#include "tests/crack_trials.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/e2e_tools.h"

namespace {

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Lets this program's windows paint and settle between measures, as the
// program under test does between clicks.
void Settle() {
    const ULONGLONG end = GetTickCount64() + 100;
    MSG message;
    while (GetTickCount64() < end) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
}

// One way of getting the text into a pane, and its times.
struct Variant {
    const char* name;
    std::function<bool()> run;  // false if it failed
    std::vector<double> ms;
};

// Round after round, each variant once, so that the load of a shared machine
// weighs on all alike. The first round, into empty controls, is not counted:
// the others replace the text the previous round left, as a second click on
// "Coder" does.
bool Measure(int rounds, std::vector<Variant>& variants) {
    for (int round = 0; round <= rounds; ++round) {
        for (Variant& v : variants) {
            Settle();
            const double start = Now();
            if (!v.run()) return false;
            const double elapsed = (Now() - start) * 1000.0;
            if (round > 0) v.ms.push_back(elapsed);
        }
    }
    return true;
}

// A multi-line edit control as the toolkit makes the panes, in a window of ours.
class PlainPane {
public:
    PlainPane() {
        frame_ = CreateWindowExA(0, "STATIC", "window_bench", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 480,
                                 180, nullptr, nullptr, nullptr, nullptr);
        edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN |
                                    ES_AUTOVSCROLL | WS_VSCROLL,
                                10, 30, 440, 112, frame_, nullptr, nullptr, nullptr);
        font_ = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Verdana");
        SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
    }
    ~PlainPane() {
        DestroyWindow(frame_);
        DeleteObject(font_);
    }
    PlainPane(const PlainPane&) = delete;
    PlainPane& operator=(const PlainPane&) = delete;
    bool Ok() const { return frame_ && edit_ && font_; }

    void Set(const char* text) const { SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    // The same with the drawing held off until the text is in.
    void SetWithoutRedraw(const char* text) const {
        SendMessageA(edit_, WM_SETREDRAW, FALSE, 0);
        Set(text);
        SendMessageA(edit_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(edit_, nullptr, TRUE);
    }
    // The same with the window's visible bit off meanwhile (what WM_SETREDRAW
    // FALSE does on Windows), then one redraw of the whole control.
    void SetUnseen(const char* text) const {
        const LONG_PTR style = GetWindowLongPtrA(edit_, GWL_STYLE);
        SetWindowLongPtrA(edit_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
        Set(text);
        SetWindowLongPtrA(edit_, GWL_STYLE, style);
        RedrawWindow(edit_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    std::size_t Length() const { return static_cast<std::size_t>(SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0)); }

private:
    HWND frame_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
};

// From the menu command until its box is up (dismissed outside the time),
// beside « Décoder » on the same pane, round after round. Medians in ms, or
// nothing if a command failed.
bool CompareTrouverLaCle(const e2e::Quibex& q, int rounds, double& trouver, double& decoder) {
    std::vector<double> trouverMs, decoderMs;
    for (int round = 0; round <= rounds; ++round) {
        Settle();
        double start = Now();
        if (!e2e::ClickAndWait(q, "BtnDecoder")) return false;
        if (round > 0) decoderMs.push_back((Now() - start) * 1000.0);
        Settle();
        start = Now();
        PostMessageA(q.Window(), WM_SYSCOMMAND, vcl::win32::SystemCommandId(0), 0);
        const auto box = q.WaitForMessageBox();
        if (!box) return false;
        if (round > 0) trouverMs.push_back((Now() - start) * 1000.0);
        if (!q.Dismiss(*box, VK_RETURN)) return false;
    }
    trouver = Median(trouverMs);
    decoder = Median(decoderMs);
    return true;
}

}  // namespace

int main() {
    struct Size {
        const char* name;
        std::size_t bytes;
        int rounds;
    };
    const Size sizes[] = {{"4 KiB", 4 * 1024, 15}, {"64 KiB", 64 * 1024, 9}, {"1 MiB", 1024 * 1024, 5}};

    PlainPane plain;
    e2e::Quibex q;
    if (!plain.Ok() || !q.Start()) {
        std::fprintf(stderr, "cannot set up: %s\n", q.Error().c_str());
        return 1;
    }
    q.Type("EditCode", "quibex");
    if (!e2e::WaitUntil([&] { return e2e::TextOf(q.Control("EditCode")) == "QUIBEX"; })) {
        std::fprintf(stderr, "cannot type the key\n");
        return 1;
    }

    std::printf("From the click on \"Coder\" until the coded text stands in MemoQuibex, beside the same text\n"
                "set into a plain edit control of the panes' style, size and font; medians, in ms.\n\n");
    std::printf("%-7s %6s %9s %11s %10s %10s %9s %7s %7s %7s\n", "text", "rounds", "Coder", "WM_SETTEXT",
                "clear+set", "SETREDRAW", "unseen", "ratio", "redraw", "unseen");
    for (const Size& size : sizes) {
        const std::string text = e2e::SampleText(size.bytes);
        std::string coded = text;
        CoderTexte(coded.data(), coded.size(), "QUIBEX");
        // Large texts go in through the clipboard: a large WM_SETTEXT across processes brings the program down.
        e2e::SetText(q.Control("MemoQuibex"), "");
        plain.Set("");
        if (!e2e::PutClipboardText(text) || !e2e::ClickAndWait(q, "BtnCollerNormal") ||
            e2e::TextOf(q.Control("MemoNormal")).size() != text.size()) {
            std::fprintf(stderr, "cannot paste %s into MemoNormal\n", size.name);
            return 1;
        }

        std::vector<Variant> variants = {
            {"Coder", [&] { return e2e::ClickAndWait(q, "BtnCoder"); }, {}},
            {"WM_SETTEXT",
             [&] {
                 plain.Set(coded.c_str());
                 return true;
             },
             {}},
            {"clear+set",
             [&] {
                 plain.Set("");
                 plain.Set(coded.c_str());
                 return true;
             },
             {}},
            {"no redraw",
             [&] {
                 plain.SetWithoutRedraw(coded.c_str());
                 return true;
             },
             {}},
            {"unseen",
             [&] {
                 plain.SetUnseen(coded.c_str());
                 return true;
             },
             {}},
        };
        if (!Measure(size.rounds, variants) || e2e::TextOf(q.Control("MemoQuibex")) != coded ||
            plain.Length() != coded.size()) {
            std::fprintf(stderr, "Coder did not finish, or a pane holds the wrong text, at %s\n", size.name);
            return 1;
        }
        double median[5];
        for (int i = 0; i < 5; ++i) median[i] = Median(variants[i].ms);
        std::printf("%-7s %6d %9.1f %11.1f %10.1f %10.1f %9.1f %7.2f %7.2f %7.2f\n", size.name, size.rounds, median[0],
                    median[1], median[2], median[3], median[4], median[0] / median[1], median[3] / median[1],
                    median[4] / median[1]);
        std::fflush(stdout);
    }
    std::printf("\nratio = Coder / WM_SETTEXT (aim: at most 1.2). The last two: the WM_SETTEXT between\n"
                "WM_SETREDRAW FALSE and TRUE, and with the control's visible bit off, each / the bare WM_SETTEXT\n"
                "(below 1: that way the edit control's own work is cheaper).\n");

    // Upper-cased French prose, coded, repeated to 1 MiB: the key recovery's whole path.
    const std::string prose = ReadUpperCased(e2e::WindowsPath(QUIBEX_CRACK_TEXTS) + "\\debian-faq-fr.txt");
    std::string coded;
    while (!prose.empty() && coded.size() + prose.size() <= 1024 * 1024) coded += prose;
    CoderTexte(coded.data(), coded.size(), "QUIBEX");
    e2e::SetText(q.Control("MemoNormal"), "");
    double trouver = 0, decoder = 0;
    const int rounds = 5;
    if (coded.empty() || !e2e::PutClipboardText(coded) || !e2e::ClickAndWait(q, "BtnCollerQuibex") ||
        e2e::TextOf(q.Control("MemoQuibex")).size() != coded.size() ||
        !CompareTrouverLaCle(q, rounds, trouver, decoder)) {
        std::fprintf(stderr, "cannot run Trouver la cle beside Decoder on %zu bytes\n", coded.size());
        return 1;
    }
    std::printf("\nOn %zu bytes of coded prose in MemoQuibex, %d rounds, medians in ms:\n", coded.size(), rounds);
    std::printf("%-16s %9s %7s\n", "Trouver la cle", "Decoder", "ratio");
    std::printf("%-16.1f %9.1f %7.2f\n", trouver, decoder, trouver / decoder);
    std::printf("\nratio = Trouver la cle (until its box is up) / Decoder (aim: at most 1.5).\n");
    return 0;
}
