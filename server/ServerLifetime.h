#pragma once

#include "host/Windows.h"

/// The library's instance handle: its resources (the default images) are found under it. The
/// library entry sets it before start-up.
extern Windows::HINSTANCE HInstance;

/// Start-up: creates this system's server module (registered with the router as
/// "VxPartsListServer", holding its images) and then the command table with the generation
/// command. The module comes first: a launch that reached it before the table existed would
/// be refused, never run half set up.
void StartServer();

/// Shut-down, in the reverse order: frees the server module (deregistering it), then the
/// command table. Does nothing for what is not there.
void StopServer();
