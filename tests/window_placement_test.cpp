#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace {

using vcl::PlaceInWorkArea;
using vcl::TPoint;
using vcl::TRect;

// The form's outer size at a DPI: its 584 x 394 client area scaled, in a frame
// of 8-pixel borders and a 23-pixel caption at 96 DPI, scaled the same way.
struct Outer {
    int width, height;
};
Outer OuterAt(int dpi) {
    auto scale = [dpi](int value) { return (value * dpi + 48) / 96; };
    return {scale(584) + scale(16), scale(394) + scale(39)};
}

TEST(WindowPlacement, DesignedPlaceUnlessTheWorkAreaIsTooSmall) {
    const TPoint designed{602, 202};
    const struct {
        const char* name;
        TRect work;
        int dpi;
        TPoint expected;
    } cases[] = {
        {"1600 x 1000 at 96: as designed", {0, 0, 1600, 1000}, 96, {602, 202}},
        {"1280 x 720 at 96: as designed", {0, 0, 1280, 680}, 96, {602, 202}},
        {"1024 x 768 at 96: moved left", {0, 0, 1024, 768}, 96, {424, 202}},
        {"1280 x 720 at 120: left and up", {0, 0, 1280, 720}, 120, {530, 178}},
        {"1920 x 1040 at 192: up above the taskbar", {0, 0, 1920, 1040}, 192, {602, 174}},
        {"1366 x 728 at 120: up", {0, 0, 1366, 728}, 120, {602, 186}},
        {"2560 x 1400 at 144: as designed", {0, 0, 2560, 1400}, 144, {602, 202}},
        {"taskbar on the left", {60, 0, 1024, 768}, 96, {424, 202}},
        {"taskbar at the top", {0, 400, 1600, 1000}, 96, {602, 400}},
        {"monitor on the left", {-1920, 0, 0, 1040}, 96, {-600, 202}},
        {"smaller than the window: its caption at the top-left", {0, 0, 800, 600}, 144, {0, 0}},
        {"smaller, away from the origin", {-1280, 100, -480, 700}, 144, {-1280, 100}},
    };
    for (const auto& c : cases) {
        const Outer outer = OuterAt(c.dpi);
        const TPoint place = PlaceInWorkArea(designed, outer.width, outer.height, c.work);
        EXPECT_EQ(place.x, c.expected.x) << c.name;
        EXPECT_EQ(place.y, c.expected.y) << c.name;
        if (outer.width <= c.work.right - c.work.left && outer.height <= c.work.bottom - c.work.top) {
            EXPECT_GE(place.x, c.work.left) << c.name;
            EXPECT_LE(place.x + outer.width, c.work.right) << c.name;
            EXPECT_GE(place.y, c.work.top) << c.name;
            EXPECT_LE(place.y + outer.height, c.work.bottom) << c.name;
        }
    }
}

}  // namespace
