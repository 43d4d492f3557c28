// The layout of the form and its controls at the form's DPI: places, sizes,
// fonts, the buttons' pictures and the form's icons, and where the form
// stands on the screen.
#include <string>

#include "platform/window_placement.h"
#include "platform/win32/control_windows.h"
#include "platform/win32/wide_text.h"

namespace vcl {

using namespace win32;

namespace {

// The button's pictures at that DPI; the ones it had go once it has the new ones.
void AttachPictures(TControl& control, HWND hwnd, int dpi) {
    const ComponentDesc& desc = control.Desc();
    ImageListOwner images = LoadButtonImages(desc.glyph, dpi);
    const bool pictureOnly = !desc.caption || !*desc.caption;
    BUTTON_IMAGELIST pictures{};
    pictures.himl = images.get();
    pictures.uAlign = pictureOnly ? BUTTON_IMAGELIST_ALIGN_CENTER : BUTTON_IMAGELIST_ALIGN_LEFT;
    if (!pictureOnly) pictures.margin.left = ScaleToDpi(6, dpi);
    ::SendMessageW(hwnd, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
    control.Impl().images = std::move(images);
}

// One control at the form's DPI: its place and size in its parent, its font
// and its pictures. An edit control keeps its text, selection and first
// visible line through a new place and font.
void LayOutControl(TControl& control, FormImpl& state) {
    HWND hwnd = control.Impl().hwnd;
    if (!hwnd) return;
    const ComponentDesc& desc = control.Desc();
    auto scale = [&](int value) { return ScaleToDpi(value, state.dpi); };
    ::SetWindowPos(hwnd, nullptr, scale(desc.left), scale(desc.top), scale(desc.width), scale(desc.height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    control.Impl().hfont = state.Font(control.Impl().font);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control.Impl().hfont), TRUE);
    if (desc.kind == ComponentKind::BitBtn && desc.glyph) AttachPictures(control, hwnd, state.dpi);
}

// The form's own icons at its DPI, big and small; the old ones go once the window has the new ones.
void LoadIcons(TForm& form) {
    const FormDesc& desc = form.Description();
    FormImpl& state = form.FormState();
    if (!desc.icon) return;
    auto load = [&](int width, int height) {
        return IconOwner(static_cast<HICON>(::LoadImageW(
            Instance(), Wide(desc.icon).c_str(), IMAGE_ICON, SystemMetricAtDpi(width, state.dpi),
            SystemMetricAtDpi(height, state.dpi), 0)));
    };
    IconOwner big = load(SM_CXICON, SM_CYICON);
    IconOwner small = load(SM_CXSMICON, SM_CYSMICON);
    if (!big || !small) throw std::runtime_error(std::string("missing icon ") + desc.icon);
    HWND hwnd = form.Impl().hwnd;
    ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    state.bigIcon = std::move(big);
    state.smallIcon = std::move(small);
}

}  // namespace

namespace win32 {

SIZE FormFrame(const TForm& form, int dpi) {
    const FormDesc& desc = form.Description();
    return FrameSize(ScaleToDpi(desc.clientWidth, dpi), ScaleToDpi(desc.clientHeight, dpi), kFormStyle, kFormExStyle,
                     dpi);
}

void LayOut(TForm& form, int dpi) {
    FormImpl& state = form.FormState();
    state.dpi = dpi;
    const auto previousFonts = std::move(state.fonts);
    state.fonts.clear();
    form.Impl().hfont = state.Font(form.Impl().font);
    for (const auto& component : form.Components()) LayOutControl(*component, state);
    LoadIcons(form);
    // The client area exactly as designed, inside the frame the window has now
    // (Wine, unlike Windows, keeps the frame of the system's DPI).
    HWND hwnd = form.Impl().hwnd;
    RECT rect{}, client{};
    ::GetWindowRect(hwnd, &rect);
    ::GetClientRect(hwnd, &client);
    const FormDesc& desc = form.Description();
    const int width = ScaleToDpi(desc.clientWidth, dpi) + (rect.right - rect.left) - client.right;
    const int height = ScaleToDpi(desc.clientHeight, dpi) + (rect.bottom - rect.top) - client.bottom;
    ::SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceOnScreen(TForm& form) {
    const FormDesc& desc = form.Description();
    HWND hwnd = form.Impl().hwnd;
    const POINT designed{desc.left, desc.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromPoint(designed, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    const RECT& work = monitor.rcWork;
    const TPoint place = PlaceInWorkArea({desc.left, desc.top}, rect.right - rect.left, rect.bottom - rect.top,
                                         {work.left, work.top, work.right, work.bottom});
    ::SetWindowPos(hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32

HFONT FormImpl::Font(const FontDesc& font) {
    auto key = std::make_tuple(std::string(font.name), font.height, font.bold);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second.get();
    FontOwner created(::CreateFontW(ScaleToDpi(font.height, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.name).c_str()));
    if (!created) throw std::runtime_error(std::string("cannot create the font ") + font.name);
    HFONT handle = created.get();
    fonts.emplace(std::move(key), std::move(created));
    return handle;
}

}  // namespace vcl
