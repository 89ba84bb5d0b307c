#pragma once

#include <cstddef>
#include <cstdint>

/// The few Windows calls the frame makes, as the host platform provides them. Handles are
/// 32-bit values; 0 is no handle.
namespace Windows {

using THandle = std::uint32_t;
using HGLOBAL = THandle;
using HMODULE = THandle;
using HINSTANCE = THandle;
using HWND = THandle;
using HBITMAP = THandle;
using HICON = THandle;

inline constexpr unsigned GMEM_MOVEABLE = 0x0002;
inline constexpr unsigned GMEM_ZEROINIT = 0x0040;

/// A movable block of `bytes` bytes; 0 when it cannot be had. GMEM_ZEROINIT clears it.
HGLOBAL GlobalAlloc(unsigned flags, std::size_t bytes);
/// The block's memory, or nullptr for 0, a freed or an unknown handle. Locks nest.
void* GlobalLock(HGLOBAL block);
/// Undoes one lock: true while the block stays locked, false once it is unlocked or when the
/// handle is not a locked block.
bool GlobalUnlock(HGLOBAL block);
/// Frees the block: 0 on success, the handle itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
/// The block's size in bytes; 0 for a handle that is not a live block.
std::size_t GlobalSize(HGLOBAL block);

/// The handle of a loaded module by its name (without regard to case); 0 when not loaded.
HMODULE GetModuleHandleA(const char* name);
/// Loads a module by name and returns its handle; a value of 32 or less is a failure.
HMODULE LoadLibraryA(const char* name);

/// A bitmap or icon resource of a module instance by name; 0 when the module has none.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
HICON LoadIconA(HINSTANCE instance, const char* name);
bool DeleteObject(HBITMAP bitmap);
bool DestroyIcon(HICON icon);

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct MSG {
    HWND hwnd;
    unsigned message;
};

inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned PM_REMOVE = 0x0001;

/// The parent of a window; 0 for a top window or an unknown one.
HWND GetParent(HWND window);
/// The client rectangle of a window (left and top 0); false for an unknown window.
bool GetClientRect(HWND window, RECT* rect);
/// Takes the first queued message of this thread whose kind lies in [first, last] (all kinds
/// when both are 0) for `window` (any window when 0); removes it with PM_REMOVE.
bool PeekMessageA(MSG* message, HWND window, unsigned first, unsigned last, unsigned remove);
/// Paints the window now; false for an unknown window.
bool UpdateWindow(HWND window);
/// Sounds the system beep of `type` (0 is the default beep).
bool MessageBeep(unsigned type);

} // namespace Windows
