// Data that describes a form and its components, in 96-DPI units. The form
// builds every control from it at creation; no control is placed by code.
#pragma once

#include <cstdint>
#include <span>

namespace vcl {

// A colour as 0x00BBGGRR, or a system colour with the top byte set.
struct TColor {
    std::uint32_t value;
    friend bool operator==(TColor, TColor) = default;
};
inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clNavy{0x800000};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clBtnFace{0xFF00000F};

struct FontDesc {
    const char* name;
    int height;  // negative: character height in pixels at 96 DPI
    bool bold;
    TColor color;
};

enum class ComponentKind { Form, Panel, Label, Edit, Memo, BitBtn, XPManifest };
enum class TAlignment { taLeftJustify, taCenter };

inline constexpr int kNoTabStop = -1;

struct ComponentDesc {
    const char* parent;  // name of the form or of a panel
    const char* name;
    ComponentKind kind;
    int left, top, width, height;
    int tabOrder;              // place among the parent's children, or kNoTabStop
    const char* caption;       // nullptr: none
    const FontDesc* font;      // nullptr: the parent's font
    const char* glyph;         // resource name of a 32 x 16 two-image strip, or nullptr
    TAlignment alignment = TAlignment::taLeftJustify;
    bool upperCase = false;    // the field turns letters into capitals as they enter it
    bool verticalScrollBar = false;
    // Window text of a control that shows a picture only: screen readers announce
    // it as the control's name; it is never drawn.
    const char* accessibleName = nullptr;
};

struct FormDesc {
    const char* name;
    const char* caption;
    int left, top, clientWidth, clientHeight;
    TColor color;
    FontDesc font;
    const char* icon;  // resource name
    std::span<const ComponentDesc> components;
};

}  // namespace vcl
