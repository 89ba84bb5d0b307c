// The entry of the plug-in library: loading it runs start-up, unloading it shut-down, as the
// host's loader does for an add-on server. The library exports nothing else.
#include "minihost/platform/HostPlatform.h"
#include "server/ServerLifetime.h"

namespace {

// The name the platform knows the library by, which gives it its instance handle.
constexpr const char* kLibraryName = "VxPartsListServer.dll";

// Start-up runs when the library's statics are set up, shut-down when they are torn down:
// an object of its own ties both to the load and unload of this library.
class TLibraryLifetime {
public:
    TLibraryLifetime() {
        minihost::AddLoadableModule(kLibraryName);
        HInstance = Windows::LoadLibraryA(kLibraryName);
        StartServer();
    }
    ~TLibraryLifetime() { StopServer(); }
    TLibraryLifetime(const TLibraryLifetime&) = delete;
    TLibraryLifetime& operator=(const TLibraryLifetime&) = delete;
};

const TLibraryLifetime gLibrary;

} // namespace
