// Internals shared by the Win32 toolkit's sources: what each control and each
// form keeps beside its window.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/controls.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"

namespace vcl {

struct ControlImpl {
    HWND hwnd = nullptr;         // destroyed with the form's window, which owns every child
    FontDesc font{};             // the control's own font, or the one it inherits
    HFONT hfont = nullptr;       // owned by the form's font cache
    win32::ImageListOwner images;  // a button's pictures, one per button state
    bool clearPutOff = false;    // a pane cleared whose window still holds its text
};

struct FormImpl {
    int dpi = 96;
    std::map<std::tuple<std::string, int, bool>, win32::FontOwner> fonts;  // one per distinct face, height, weight
    win32::BrushOwner ownBrush;  // the background when it is not a system colour
    HBRUSH background = nullptr;
    win32::IconOwner bigIcon, smallIcon;
    HWND savedFocus = nullptr;   // the child that had the focus when the form was last deactivated
    // Declared last so that it goes first: the windows die before the fonts,
    // pictures and brushes they use.
    win32::WindowOwner window;

    // The cached font for that description at the form's DPI; throws if it cannot be made.
    HFONT Font(const FontDesc& font);
};

namespace win32 {

// The main form's window, or nullptr before it exists.
HWND MainWindow();

// The first control that Tab reaches inside that window (z-order is tab order).
HWND FirstTabStop(HWND parent);

// A brush for a colour, or nullptr when it is not a system colour.
HBRUSH SystemColorBrush(TColor color);
COLORREF ToColorRef(TColor color);

// The 32 x 16 two-image strip of that resource as an image list for a button:
// six images, one per push-button state, the greyed one for disabled; 16 x 16
// at 96 DPI, scaled with the DPI.
ImageListOwner LoadButtonImages(const char* resource, int dpi);

// Moves a message box to the centre of the screen when it is first activated,
// for the lifetime of this object (on this thread).
class ScreenCentring {
public:
    ScreenCentring();
    ~ScreenCentring();
    ScreenCentring(const ScreenCentring&) = delete;
    ScreenCentring& operator=(const ScreenCentring&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HookOwner hook_;
    ScreenCentring* previous_;
    bool done_ = false;
};

}  // namespace win32
}  // namespace vcl
