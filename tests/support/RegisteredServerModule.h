#pragma once

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "server/ServerModule.h"

namespace testing_support {

/// The library's server module as the requests to the client need it, while it lives:
/// registered with the router under the server's name (answering nothing itself) and set as
/// ServerModule. Make it after the project is open (the router is ready then), drop it before
/// the host is torn down.
class TRegisteredServerModule {
public:
    TRegisteredServerModule() {
        module_.RouterHandle =
            Rt_route::DoRouter_RegisterModule(RouterProtocol::kServerModuleName, IgnoreMessages, 0);
        ServerModule = &module_;
    }
    ~TRegisteredServerModule() {
        Rt_route::DoRouter_DeRegisterModule(module_.RouterHandle);
        ServerModule = nullptr;
    }
    TRegisteredServerModule(const TRegisteredServerModule&) = delete;
    TRegisteredServerModule& operator=(const TRegisteredServerModule&) = delete;

private:
    static int IgnoreMessages(Windows::HGLOBAL) { return RouterProtocol::kNotHandled; }

    TServerModule module_;
};

} // namespace testing_support
