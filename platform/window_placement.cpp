#include "platform/window_placement.h"

namespace vcl {

namespace {

// One axis: pulled back from the far edge first, then from the near one, which wins.
int Place(int designed, int size, int low, int high) {
    int at = designed;
    if (at + size > high) at = high - size;
    if (at < low) at = low;
    return at;
}

}  // namespace

TPoint PlaceInWorkArea(TPoint designed, int width, int height, const TRect& work) {
    return {Place(designed.x, width, work.left, work.right), Place(designed.y, height, work.top, work.bottom)};
}

}  // namespace vcl
