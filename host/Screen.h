#pragma once

/// The screen of the windowing toolkit: its cursor.
namespace Screen {

inline constexpr int crDefault = 0;
inline constexpr int crHourGlass = -11; ///< the busy cursor

int Cursor();
void SetCursor(int cursor);

} // namespace Screen
