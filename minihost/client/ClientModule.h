#pragma once

#include <cstdint>

namespace minihost {

/// The name under which the client module is registered with the router.
inline constexpr const char* kClientModuleName = "Client";

/// Initialises the router if needed and registers the client module, which answers the
/// client requests from the client's state (TClientState). Returns its module handle (the
/// existing one when already registered).
std::uint32_t RegisterClientModule();

/// Removes the client module from the router.
void DeregisterClientModule();

} // namespace minihost
