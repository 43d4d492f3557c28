// Controls as Win32 child windows and the form as a top-level window: their
// creation in tab order, and their teardown.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/component_factory.h"
#include "platform/win32/control_windows.h"
#include "platform/win32/wide_text.h"

namespace vcl {

using namespace win32;

namespace {

void InitCommonControlsOnce() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}

// Unicode windows: their texts and the characters typed into them are UTF-16.
void RegisterClassOnce(const char* name, WNDPROC procedure) {
    const std::wstring className = Wide(name);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(Instance(), className.c_str(), &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Instance();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = className.c_str();  // no class brush: each window erases its own background
    if (!::RegisterClassExW(&wc)) throw std::runtime_error(std::string("cannot register window class ") + name);
}


// The font a control uses: its own, or the nearest one up the parent chain.
FontDesc EffectiveFont(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent())
        if (c->Desc().font) return *c->Desc().font;
    return FontDesc{"MS Sans Serif", -11, false, clBlack};
}

int ControlId(const TForm& form, const ComponentDesc& desc) {
    const auto components = form.Description().components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (std::string_view(components[i].name) == desc.name) return kFirstControlId + static_cast<int>(i);
    throw std::logic_error(std::string("no row for ") + desc.name);
}

struct ChildWindowKind {
    const char* windowClass;
    DWORD style;
    DWORD exStyle;
};

ChildWindowKind KindOf(const ComponentDesc& desc) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (desc.kind) {
    case ComponentKind::Panel:
        return {kPanelClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case ComponentKind::Label:
        // One line, as a label without word wrap: a left-aligned text that is too long is cut, not wrapped.
        return {"STATIC", child | (desc.alignment == TAlignment::taCenter ? SS_CENTER : SS_LEFTNOWORDWRAP), 0};
    case ComponentKind::Edit:
        return {"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (desc.upperCase ? ES_UPPERCASE : 0),
                WS_EX_CLIENTEDGE};
    case ComponentKind::Memo:
        // Word-wrapped: neither ES_AUTOHSCROLL nor a horizontal scroll bar.
        return {"EDIT",
                child | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                    (desc.verticalScrollBar ? WS_VSCROLL : 0),
                WS_EX_CLIENTEDGE};
    case ComponentKind::BitBtn:
        // BS_BITMAP: a button without a caption draws its pictures only, so its
        // window text can name it for screen readers.
        return {"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON | (desc.caption && *desc.caption ? 0 : BS_BITMAP), 0};
    case ComponentKind::Form:
    case ComponentKind::XPManifest:
        break;
    }
    throw std::logic_error(std::string("no window for ") + desc.name);
}

void CreateChildWindow(TControl& control) {
    const ComponentDesc& desc = control.Desc();
    const ChildWindowKind kind = KindOf(desc);

    // Placed, sized, given its font and its pictures by the form's layout.
    const std::wstring text = Wide(desc.caption ? desc.caption : desc.accessibleName ? desc.accessibleName : "");
    WindowOwner window(::CreateWindowExW(
        kind.exStyle, Wide(kind.windowClass).c_str(), text.c_str(), kind.style, 0, 0, 0, 0,
        control.Parent()->Impl().hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.Form(), desc))),
        Instance(), &control));
    if (!window) throw std::runtime_error(std::string("cannot create the window of ") + desc.name);
    HWND hwnd = window.get();
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));

    ControlImpl& impl = control.Impl();
    impl.font = EffectiveFont(control);
    // No length limit on the panes nor on the key field, whose key may be of any length.
    if (desc.kind == ComponentKind::Memo || desc.kind == ComponentKind::Edit) ::SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    impl.hwnd = window.release();  // from now on the parent window owns it
}

// Creates the children of one parent in their tab order, so that the window
// z-order, which the dialog navigation follows, is the tab order; panels'
// children right after their panel. `built` is indexed by description row.
void CreateChildren(TForm& form, std::string_view parentName, TControl* parent,
                    std::vector<std::unique_ptr<TControl>>& built) {
    const auto components = form.Description().components;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (parentName == components[i].parent) rows.push_back(i);
    auto place = [&](std::size_t row) {
        const int tab = components[row].tabOrder;
        return tab == kNoTabStop ? INT_MAX : tab;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return place(a) < place(b); });
    for (std::size_t row : rows) {
        built[row] = MakeComponent(form, parent, components[row]);
        if (components[row].kind == ComponentKind::Panel) CreateChildren(form, components[row].name, built[row].get(), built);
    }
}

void CreateFormWindow(TForm& form) {
    InitCommonControlsOnce();
    const FormDesc& desc = form.Description();
    FormImpl& state = form.FormState();
    state.background = SystemColorBrush(desc.color);
    if (!state.background) {
        state.ownBrush.reset(::CreateSolidBrush(ToColorRef(desc.color)));
        state.background = state.ownBrush ? state.ownBrush.get() : ::GetSysColorBrush(COLOR_BTNFACE);
    }

    const std::string windowClass = std::string("T") + desc.name;
    RegisterClassOnce(windowClass.c_str(), FormProc);
    RegisterClassOnce(kPanelClass, PanelProc);

    // The position is a place on the screen, in the screen's own pixels; the
    // layout sets the size again. Hidden until Run shows it.
    const std::wstring caption = Wide(desc.caption ? desc.caption : "");
    const SIZE frame = FormFrame(form, SystemDpi());
    state.window.reset(::CreateWindowExW(kFormExStyle, Wide(windowClass).c_str(), caption.c_str(), kFormStyle,
                                         desc.left, desc.top, frame.cx, frame.cy, nullptr, nullptr, Instance(),
                                         static_cast<TControl*>(&form)));
    if (!state.window) throw std::runtime_error(std::string("cannot create the window ") + desc.name);
    form.Impl().hwnd = state.window.get();
    form.Impl().font = desc.font;
}

// Messages sent while the windows are torn down reach no handler.
void DestroyFormWindow(TForm& form) {
    FormImpl& state = form.FormState();
    if (!state.window) return;
    ::SetWindowLongPtrW(state.window.get(), GWLP_USERDATA, 0);
    state.window.reset();
    form.Impl().hwnd = nullptr;
}

}  // namespace

namespace win32 {

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

HWND HandleOf(const TControl& control) { return control.Impl().hwnd; }

HWND MainWindow() {
    TForm* main = Application().MainForm();
    return main ? HandleOf(*main) : nullptr;
}

COLORREF ToColorRef(TColor color) {
    if ((color.value >> 24) == 0xFF) return ::GetSysColor(static_cast<int>(color.value & 0xFF));
    return static_cast<COLORREF>(color.value & 0xFFFFFF);
}

HBRUSH SystemColorBrush(TColor color) {
    if ((color.value >> 24) == 0xFF) return ::GetSysColorBrush(static_cast<int>(color.value & 0xFF));
    return nullptr;
}

}  // namespace win32

TControl::TControl(TForm& form, TControl* parent, const ComponentDesc& desc)
    : form_(form), parent_(parent), desc_(desc), impl_(std::make_unique<ControlImpl>()) {
    // The form makes its own window once its state exists; the manifest component has none.
    if (desc.kind == ComponentKind::Form || desc.kind == ComponentKind::XPManifest) return;
    CreateChildWindow(*this);
}

TControl::~TControl() = default;

void TWinControl::SetFocus() { ::SetFocus(Impl().hwnd); }

bool TWinControl::Focused() const { return Impl().hwnd && ::GetFocus() == Impl().hwnd; }


TForm::TForm(const FormDesc& desc)
    : TWinControl(*this, nullptr, FormComponent(desc)), formDesc_(desc), formImpl_(std::make_unique<FormImpl>()) {
    // Controls are built in tab order but kept by description row.
    std::vector<std::unique_ptr<TControl>> built(desc.components.size());
    try {
        CreateFormWindow(*this);
        CreateChildren(*this, desc.name, this, built);
    } catch (...) {
        // The windows go before the controls they point to.
        DestroyFormWindow(*this);
        throw;
    }
    for (std::size_t i = 0; i < built.size(); ++i)
        if (!built[i]) {
            DestroyFormWindow(*this);
            throw std::logic_error(std::string("no parent for ") + desc.components[i].name);
        }
    components_ = std::move(built);
    try {
        LayOut(*this, WindowDpi(Impl().hwnd));
        PlaceOnScreen(*this);
    } catch (...) {
        DestroyFormWindow(*this);
        throw;
    }
}

// The window goes first, taking its children with it, while every control
// they point to still exists.
TForm::~TForm() { DestroyFormWindow(*this); }

void TForm::AddSystemCommand(std::string caption, TNotifyEvent onClick) {
    HMENU menu = ::GetSystemMenu(Impl().hwnd, FALSE);
    if (!menu) throw std::runtime_error("the window has no system menu");
    if (systemCommands_.empty() && !::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr))
        throw std::runtime_error("cannot extend the system menu");
    if (!::AppendMenuW(menu, MF_STRING, SystemCommandId(systemCommands_.size()), Wide(caption).c_str()))
        throw std::runtime_error("cannot add " + caption + " to the system menu");
    systemCommands_.push_back({std::move(caption), std::move(onClick)});
}

void TForm::CloseAs(TCloseAction action) {
    if (Application().MainForm() == this) {
        // The window stays until the forms are destroyed after the loop ends.
        Application().Terminate();
        ::PostQuitMessage(0);
    } else {
        ::ShowWindow(Impl().hwnd, action == TCloseAction::caMinimize ? SW_MINIMIZE : SW_HIDE);
    }
}

}  // namespace vcl
