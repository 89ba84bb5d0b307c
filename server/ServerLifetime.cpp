/*
 * Starts the library's one server module and then the command table, and stops them in reverse
 * order. The module is held in a function-local static owner, and resetting an empty owner does
 * nothing.
 */
#include "server/ServerLifetime.h"

#include "server/CommandLauncherTable.h"
#include "server/RegisterCommands.h"
#include "server/VxPartsListServerModule.h"

Windows::HINSTANCE HInstance = 0;

namespace {

// The one module of the library, from start-up to shut-down.
TServerModule::TOwner<TVxPartsListServerServerModule>& TheModule() {
    static TServerModule::TOwner<TVxPartsListServerServerModule> module;
    return module;
}

} // namespace

void StartServer() {
    TheModule() = TServerModule::Create<TVxPartsListServerServerModule>(HInstance);
    RegisterCommands();
}

void StopServer() {
    TheModule().reset();
    FreeCommandTable();
}
