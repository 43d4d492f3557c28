// A button's pictures: the 32 x 16 resource strip (normal image, greyed image)
// turned into the six-state image list that themed push buttons draw from,
// at the screen's DPI.
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

namespace vcl::win32 {

ImageListOwner LoadButtonImages(const char* resource, int dpi) {
    BitmapOwner strip(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), Wide(resource).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip) throw std::runtime_error(std::string("missing picture ") + resource);
    BITMAP info{};
    if (!::GetObjectW(strip.get(), sizeof info, &info) || info.bmHeight <= 0 || info.bmWidth < info.bmHeight)
        throw std::runtime_error(std::string("unusable picture ") + resource);
    const int size = info.bmHeight;
    const int images = info.bmWidth / size;
    // Drawn larger on screens of more pixels per inch, pixel for pixel (no blending,
    // so that the transparent colour stays exact).
    const int shown = std::max(size, ScaleToDpi(size, dpi));

    // Push-button states in BCM_SETIMAGELIST order: normal, hot, pressed,
    // disabled, defaulted, stylus hot. Only "disabled" shows the greyed image.
    constexpr int kImageOfState[] = {0, 0, 0, 1, 0, 0};
    constexpr int kStates = static_cast<int>(std::size(kImageOfState));

    MemoryDcOwner source(::CreateCompatibleDC(nullptr));
    MemoryDcOwner target(::CreateCompatibleDC(nullptr));
    if (!source || !target) throw std::runtime_error("no memory device context");
    SelectObjectScope sourceStrip(source.get(), strip.get());
    // The strip's bottom-left pixel has the colour that stands for "transparent".
    const COLORREF transparent = ::GetPixel(source.get(), 0, size - 1);

    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof layout.bmiHeader;
    layout.bmiHeader.biWidth = shown * kStates;
    layout.bmiHeader.biHeight = shown;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 24;
    layout.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapOwner frames(::CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!frames) throw std::runtime_error("no bitmap for the button states");
    {
        SelectObjectScope targetFrames(target.get(), frames.get());
        ::SetStretchBltMode(target.get(), COLORONCOLOR);
        for (int state = 0; state < kStates; ++state) {
            const int image = std::min(kImageOfState[state], images - 1);
            ::StretchBlt(target.get(), state * shown, 0, shown, shown, source.get(), image * size, 0, size, size,
                         SRCCOPY);
        }
    }

    ImageListOwner list(::ImageList_Create(shown, shown, ILC_COLOR24 | ILC_MASK, kStates, 0));
    if (!list) throw std::runtime_error("no image list");
    if (::ImageList_AddMasked(list.get(), frames.get(), transparent) < 0)
        throw std::runtime_error(std::string("cannot use picture ") + resource);
    return list;
}

}  // namespace vcl::win32
