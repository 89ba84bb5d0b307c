#pragma once

#include <cstdint>

/// The one module through which the library takes part in the host's message routing.
class TServerModule {
public:
    /// The router's handle for this module; 0 until registered.
    std::uint32_t RouterHandle = 0;
};

/// The process-wide server module: set while the library runs, empty before start-up and
/// after shut-down. Requests to the host are sent on its behalf and do nothing without it.
extern TServerModule* ServerModule;
