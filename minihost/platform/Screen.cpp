/*
 * Holds the current screen cursor in one process-wide value, starting at crDefault.
 */
#include "host/Screen.h"

namespace Screen {

namespace {
int gCursor = crDefault;
}

int Cursor() {
    return gCursor;
}

void SetCursor(int cursor) {
    gCursor = cursor;
}

} // namespace Screen
