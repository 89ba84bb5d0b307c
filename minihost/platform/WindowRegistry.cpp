/*
 * Keeps the host's windows by handle, each with its parent, client size and paint count, and also
 * keeps one message queue shared by all windows and a count of beeps. InvalidateWindow queues
 * paint messages and PeekMessageA reads them. UpdateWindow counts a paint directly and leaves the
 * queue alone. Destroying a window drops its record together with any of its messages still
 * queued.
 */
#include "minihost/platform/HostPlatform.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

struct TWindow {
    Windows::HWND parent = 0;
    int width = 0;
    int height = 0;
    int paints = 0;
};

struct TWindows {
    std::map<Windows::HWND, TWindow> live;
    // Handles count up from here and are never reused, so a destroyed window's handle stays
    // unknown to every lookup.
    Windows::HWND next = 0x30000;
    std::deque<Windows::MSG> queue;
    int beeps = 0;
};

TWindows& Windows_() {
    static TWindows windows;
    return windows;
}

TWindow* Find(Windows::HWND window) {
    auto& live = Windows_().live;
    const auto found = live.find(window);
    return found == live.end() ? nullptr : &found->second;
}

} // namespace

namespace minihost {

Windows::HWND CreateHostWindow(Windows::HWND parent, int width, int height) {
    TWindows& windows = Windows_();
    const Windows::HWND window = windows.next++;
    windows.live[window] = TWindow{parent, width, height, 0};
    return window;
}

void DestroyHostWindow(Windows::HWND window) {
    TWindows& windows = Windows_();
    windows.live.erase(window);
    // Dropping the window's queued messages means PeekMessageA never hands out a message for a
    // window that is gone.
    std::erase_if(windows.queue, [window](const Windows::MSG& m) { return m.hwnd == window; });
}

void InvalidateWindow(Windows::HWND window) {
    // An unknown or destroyed window queues nothing.
    if (Find(window) != nullptr) {
        Windows_().queue.push_back({window, Windows::WM_PAINT});
    }
}

int PaintCount(Windows::HWND window) {
    const TWindow* found = Find(window);
    return found == nullptr ? 0 : found->paints;
}

int BeepCount() {
    return Windows_().beeps;
}

} // namespace minihost

namespace Windows {

HWND GetParent(HWND window) {
    const TWindow* found = Find(window);
    return found == nullptr ? 0 : found->parent;
}

bool GetClientRect(HWND window, RECT* rect) {
    const TWindow* found = Find(window);
    if (found == nullptr || rect == nullptr) {
        return false;
    }
    *rect = RECT{0, 0, found->width, found->height};
    return true;
}

bool PeekMessageA(MSG* message, HWND window, unsigned first, unsigned last, unsigned remove) {
    auto& queue = Windows_().queue;
    const auto matches = [&](const MSG& m) {
        // When first and last are both 0, any message kind matches; otherwise the range is
        // inclusive, so first = last = WM_PAINT takes only paint messages. A window of 0 matches
        // any window.
        const bool kind = (first == 0 && last == 0) || (m.message >= first && m.message <= last);
        return kind && (window == 0 || m.hwnd == window);
    };
    // The oldest matching message is taken; earlier messages that do not match stay where they
    // are.
    const auto found = std::find_if(queue.begin(), queue.end(), matches);
    if (found == queue.end()) {
        return false;
    }
    if (message != nullptr) {
        *message = *found;
    }
    // Without PM_REMOVE the message stays queued and is found again by the next call.
    if ((remove & PM_REMOVE) != 0) {
        queue.erase(found);
    }
    return true;
}

// The count goes up without removing any WM_PAINT still queued for the window.
bool UpdateWindow(HWND window) {
    TWindow* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    ++found->paints;
    return true;
}

bool MessageBeep(unsigned /*type*/) {
    ++Windows_().beeps;
    return true;
}

} // namespace Windows
