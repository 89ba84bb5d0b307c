#pragma once

#include "host/Screen.h"

/// Shows the busy cursor while it lives and then puts back the cursor it replaced, however
/// the scope is left.
class TBusyCursor {
public:
    TBusyCursor() : saved_(Screen::Cursor()) { Screen::SetCursor(Screen::crHourGlass); }
    ~TBusyCursor() { Screen::SetCursor(saved_); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    const int saved_;
};
