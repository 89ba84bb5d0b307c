#pragma once

#include "host/RouterProtocol.h"
#include "host/Windows.h"

#include <cstdint>

/// The host's message router: modules register by name with a callback, and message blocks
/// are delivered synchronously to the destination module's callback.
namespace Rt_route {

/// A module's message handler: gets the block's handle, returns a result code
/// (RouterProtocol::TRouterResult).
using TRouterCallback = int (*)(Windows::HGLOBAL block);

/// The router library's module handle, as a server module found it.
extern Windows::HMODULE RouterLibrary;
/// Raised by a server module when the host asks for an emergency shut-down.
extern bool EmergencyShutDown;

/// Binds the router entry points; the router is usable afterwards.
void SetAllRouterProcAddresses();
void DoRouter_Initialize();

/// Registers a module under `name` (compared without regard to case); returns its handle,
/// or 0 when the name is empty, already registered, or the router is not initialised.
std::uint32_t DoRouter_RegisterModule(const char* name, TRouterCallback callback,
                                      Windows::HINSTANCE instance);
/// Removes the module; it gets no more messages.
void DoRouter_DeRegisterModule(std::uint32_t module);
/// The handle of the module registered under `name`; 0 when there is none.
std::uint32_t DoRouter_GetModuleHandleFromModuleName(const char* name);

/// A new zeroed message block stamped with `sender`; 0 when none can be had.
Windows::HGLOBAL DoRouter_CreateMessage(std::uint32_t reserved, std::uint32_t sender,
                                        std::uint32_t flags);
/// Delivers the block to the module named at its destination offset and returns that
/// module's result code once it has written its reply; kNotHandled for an unknown
/// destination, kNotLockable for a block that cannot be locked.
int DoRouter_SendMessage(Windows::HGLOBAL block);
void DoRouter_DestroyMessage(Windows::HGLOBAL block);

} // namespace Rt_route
