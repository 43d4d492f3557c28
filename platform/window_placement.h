// Where the form opens: at its designed place when it fits the work area (the
// screen less the taskbar) of the monitor that holds that place; otherwise
// moved by the least that makes it fit, to the work area's top-left corner at
// most, so that a window larger than the work area keeps its caption on the
// screen. Plain arithmetic, the same for every toolkit.
#pragma once

namespace vcl {

struct TPoint {
    int x, y;
    friend bool operator==(TPoint, TPoint) = default;
};

struct TRect {
    int left, top, right, bottom;
};

// The top-left corner of a window of that outer size, designed at `designed`.
TPoint PlaceInWorkArea(TPoint designed, int width, int height, const TRect& work);

}  // namespace vcl
