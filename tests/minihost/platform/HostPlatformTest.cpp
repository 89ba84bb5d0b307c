/*
 * Exercises the host platform layer behind the Windows-named calls. Library loading recognises
 * only the router library, whatever the case of its name. Images load from resources registered
 * per instance and are counted while they live. Windows record their parents and client sizes, and
 * their pending paints are drained through PeekMessageA. The minihost helpers set up the resources
 * and windows that the Windows-named calls then read.
 */
#include "minihost/platform/HostPlatform.h"

#include <gtest/gtest.h>

namespace {

using namespace Windows;

TEST(HostPlatform, TheRouterLibraryLoadsByNameAndOthersFail) {
    // A result of 32 or less counts as failure; above 32 it is a module handle.
    EXPECT_LE(LoadLibraryA("NoSuchLibrary.dll"), 32u);
    EXPECT_EQ(GetModuleHandleA("NoSuchLibrary.dll"), 0u);
    EXPECT_LE(LoadLibraryA(nullptr), 32u);
    const HMODULE router = LoadLibraryA("Router32.DLL");
    EXPECT_GT(router, 32u);
    // Names match whatever their case, and loading again returns the same handle.
    EXPECT_EQ(GetModuleHandleA("router32.dll"), router);
    EXPECT_EQ(LoadLibraryA("ROUTER32.DLL"), router);
}

TEST(HostPlatform, ImagesComeFromTheInstancesResources) {
    const HINSTANCE instance = 0x7700;
    minihost::AddBitmapResource(instance, "DEFAULT_BITMAP_STANDARD");
    minihost::AddIconResource(instance, "DEFAULT_MODULE_ICON");
    const int before = minihost::LiveImageCount();
    const HBITMAP bitmap = LoadBitmapA(instance, "DEFAULT_BITMAP_STANDARD");
    const HICON icon = LoadIconA(instance, "DEFAULT_MODULE_ICON");
    EXPECT_NE(bitmap, 0u);
    EXPECT_NE(icon, 0u);
    EXPECT_EQ(LoadBitmapA(instance, "DEFAULT_DOCUMENT_ICON"), 0u); // not a resource
    EXPECT_EQ(LoadIconA(instance, "DEFAULT_BITMAP_STANDARD"), 0u); // a bitmap, not an icon
    // Resources belong to one instance: the same name under another instance finds nothing.
    EXPECT_EQ(LoadBitmapA(0x7701, "DEFAULT_BITMAP_STANDARD"), 0u); // another instance
    EXPECT_EQ(minihost::LiveImageCount(), before + 2);
    EXPECT_TRUE(DeleteObject(bitmap));
    // A second delete of the same bitmap fails, so the live count drops once per image.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(0));
    EXPECT_FALSE(DestroyIcon(0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(minihost::LiveImageCount(), before);
}

TEST(HostPlatform, WindowsParentsRectanglesPaintsAndBeeps) {
    const HWND frame = minihost::CreateHostWindow(0, 800, 600);
    const HWND view = minihost::CreateHostWindow(frame, 640, 480);
    EXPECT_EQ(GetParent(view), frame);
    EXPECT_EQ(GetParent(frame), 0u);
    EXPECT_EQ(GetParent(0xdead), 0u);
    RECT rect{};
    ASSERT_TRUE(GetClientRect(view, &rect));
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
    EXPECT_FALSE(GetClientRect(0xdead, &rect));

    minihost::InvalidateWindow(view);
    minihost::InvalidateWindow(frame);
    MSG message{};
    int painted = 0;
    // Each invalidated window queued one WM_PAINT, and PM_REMOVE takes them off, so the loop ends
    // once both are drawn.
    while (PeekMessageA(&message, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        EXPECT_TRUE(UpdateWindow(message.hwnd));
        ++painted;
    }
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(minihost::PaintCount(view), 1);
    EXPECT_EQ(minihost::PaintCount(frame), 1);

    const int beeps = minihost::BeepCount();
    MessageBeep(0);
    EXPECT_EQ(minihost::BeepCount(), beeps + 1);

    minihost::DestroyHostWindow(view);
    minihost::DestroyHostWindow(frame);
    EXPECT_FALSE(UpdateWindow(view));
}

} // namespace
