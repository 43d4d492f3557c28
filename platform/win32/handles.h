// Owners for Win32 handles: each handle is released exactly once, on every
// path, when its owner goes out of scope.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace vcl::win32 {

template <class Handle, auto Release>
class Owner {
public:
    Owner() = default;
    explicit Owner(Handle handle) : handle_(handle) {}
    ~Owner() { reset(); }
    Owner(Owner&& other) noexcept : handle_(other.release()) {}
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle release() { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) {
        if (Handle old = std::exchange(handle_, handle)) Release(old);
    }

private:
    Handle handle_ = nullptr;
};

using FontOwner = Owner<HFONT, &::DeleteObject>;
using BitmapOwner = Owner<HBITMAP, &::DeleteObject>;
using BrushOwner = Owner<HBRUSH, &::DeleteObject>;
using MemoryDcOwner = Owner<HDC, &::DeleteDC>;
using IconOwner = Owner<HICON, &::DestroyIcon>;
using ImageListOwner = Owner<HIMAGELIST, &::ImageList_Destroy>;
using GlobalOwner = Owner<HGLOBAL, &::GlobalFree>;
using HookOwner = Owner<HHOOK, &::UnhookWindowsHookEx>;
using KernelHandleOwner = Owner<HANDLE, &::CloseHandle>;
using WindowOwner = Owner<HWND, &::DestroyWindow>;

// Selects a GDI object into a device context for one scope.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectObjectScope() {
        if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The screen's device context for one scope.
class ScreenDc {
public:
    ScreenDc() : dc_(::GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ::ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace vcl::win32
