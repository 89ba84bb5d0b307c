/*
 * Stands in for the router library. SetAllRouterProcAddresses marks it bound, and
 * DoRouter_Initialize enables it only once it is bound, so the two must be called in that order.
 * Modules register under names that must be unique ignoring case, and each gets a handle. Messages
 * are zeroed memory blocks from GlobalAlloc that carry their sender. DoRouter_SendMessage reads
 * the destination handle from a block and hands the block to that module's callback, and
 * DoRouter_DestroyMessage frees the block.
 */
#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "host/Rt_util.h"

#include <map>
#include <string>

namespace Rt_route {

Windows::HMODULE RouterLibrary = 0;
bool EmergencyShutDown = false;

namespace {

struct TModule {
    std::string name; // folded to upper case
    TRouterCallback callback;
    Windows::HINSTANCE instance;
};

struct TRouter {
    bool bound = false;
    bool initialised = false;
    std::map<std::uint32_t, TModule> modules;
    // Module handles count up from 0x100 and are never reused, which leaves 0 free as the failure
    // value.
    std::uint32_t next = 0x100;
};

TRouter& Router() {
    static TRouter router;
    return router;
}

} // namespace

void SetAllRouterProcAddresses() {
    Router().bound = true;
}

void DoRouter_Initialize() {
    TRouter& router = Router();
    // Calling Initialize before SetAllRouterProcAddresses leaves the router uninitialised; a later
    // call after binding succeeds.
    router.initialised = router.bound;
}

std::uint32_t DoRouter_RegisterModule(const char* name, TRouterCallback callback,
                                      Windows::HINSTANCE instance) {
    TRouter& router = Router();
    // The duplicate check compares folded names, so "Parts" and "PARTS" collide and the second
    // registration returns 0.
    if (!router.initialised || name == nullptr || *name == '\0' || callback == nullptr ||
        DoRouter_GetModuleHandleFromModuleName(name) != 0) {
        return 0;
    }
    const std::uint32_t handle = router.next++;
    router.modules[handle] = TModule{Rt_util::UpperCase(name), callback, instance};
    return handle;
}

void DoRouter_DeRegisterModule(std::uint32_t module) {
    // An unknown handle changes nothing.
    Router().modules.erase(module);
}

std::uint32_t DoRouter_GetModuleHandleFromModuleName(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    const std::string folded = Rt_util::UpperCase(name);
    for (const auto& [handle, module] : Router().modules) {
        if (module.name == folded) {
            return handle;
        }
    }
    return 0;
}

Windows::HGLOBAL DoRouter_CreateMessage(std::uint32_t /*reserved*/, std::uint32_t sender,
                                        std::uint32_t /*flags*/) {
    if (!Router().initialised) {
        return 0;
    }
    // If allocation fails, the block is 0, the lock below fails, and 0 is returned, the same as
    // when the router is uninitialised.
    const Windows::HGLOBAL block = Windows::GlobalAlloc(
        Windows::GMEM_MOVEABLE | Windows::GMEM_ZEROINIT, Rt_types::kMessageBlockSize);
    // Only the sender is written; every other field of the block stays zero until the caller fills
    // it.
    if (void* bytes = Windows::GlobalLock(block); bytes != nullptr) {
        Rt_types::WriteUInt32(bytes, Rt_types::kSenderOffset, sender);
        Windows::GlobalUnlock(block);
    }
    return block;
}

// A destination never set reads as 0, and no module has handle 0, so such a message returns
// kNotHandled.
int DoRouter_SendMessage(Windows::HGLOBAL block) {
    void* bytes = Windows::GlobalLock(block);
    if (bytes == nullptr) {
        return RouterProtocol::kNotLockable;
    }
    const std::uint32_t destination = Rt_types::ReadUInt32(bytes, Rt_types::kDestinationOffset);
    // The block is unlocked before the callback runs, so the callback meets it with the lock count
    // it had when it was sent.
    Windows::GlobalUnlock(block);
    const auto& modules = Router().modules;
    const auto found = modules.find(destination);
    if (found == modules.end()) {
        return RouterProtocol::kNotHandled;
    }
    // The callback may send messages and register modules itself: call through a copy.
    const TRouterCallback callback = found->second.callback;
    return callback(block);
}

void DoRouter_DestroyMessage(Windows::HGLOBAL block) {
    // GlobalFree erases the block whatever its lock count.
    Windows::GlobalFree(block);
}

} // namespace Rt_route
