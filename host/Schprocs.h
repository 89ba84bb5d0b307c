#pragma once

#include "host/Windows.h"

/// The host's schematic server.
namespace Schprocs {

/// The window of the current schematic editor; 0 when no schematic editor is current.
Windows::HWND SchAPI_GetCurrentEditorWindow();

/// Runs a process of the schematic server ("Sch:ReportBOM") with the zero-terminated
/// parameter text in `parameters` (room for `capacity` characters and the terminator) for
/// the editor `window`; returns when the server is done: 0 when it acted, else non-zero.
int SchAPI_SendCommand(const char* process, char* parameters, int capacity, Windows::HWND window);

} // namespace Schprocs
