#pragma once

#include <cstdint>

namespace minihost {

/// Initialises the router if needed and registers the client module under
/// RouterProtocol::kClientModuleName; it answers the client requests from the client's state
/// (TClientState). Returns its module handle (the existing one when already registered).
std::uint32_t RegisterClientModule();

/// Removes the client module from the router.
void DeregisterClientModule();

} // namespace minihost
