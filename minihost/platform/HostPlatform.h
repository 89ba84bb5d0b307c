#pragma once

#include "host/Windows.h"

#include <string_view>

/// The stand-in host's side of the Windows calls: what the host application and tests set up
/// and look at.
namespace minihost {

/// The name under which the router library is found.
inline constexpr std::string_view kRouterLibraryName = "Router32.DLL";

/// Makes `name` loadable by LoadLibraryA (the router library is from the start).
void AddLoadableModule(std::string_view name);

/// Gives a module instance a bitmap or an icon resource under `name`.
void AddBitmapResource(Windows::HINSTANCE instance, std::string_view name);
void AddIconResource(Windows::HINSTANCE instance, std::string_view name);
/// Bitmaps and icons loaded and not yet deleted or destroyed.
int LiveImageCount();
/// Movable memory blocks allocated and not yet freed (router message blocks among them).
int LiveMemoryBlockCount();

/// A window of the host: a child of `parent` (0 for a top window) with a client area of
/// `width` x `height`.
Windows::HWND CreateHostWindow(Windows::HWND parent, int width, int height);
void DestroyHostWindow(Windows::HWND window);
/// Queues a paint message for the window.
void InvalidateWindow(Windows::HWND window);
/// How often the window was painted through UpdateWindow.
int PaintCount(Windows::HWND window);
/// How often MessageBeep sounded.
int BeepCount();

} // namespace minihost
