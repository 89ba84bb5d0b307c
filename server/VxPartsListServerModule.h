#pragma once

#include "server/ServerModule.h"

#include <string>

/// This system's server module: the frame's defaults throughout, under its own name, so that
/// the host routes "VxPartsListServer" messages to it.
class TVxPartsListServerServerModule final : public TServerModule {
public:
    using TServerModule::TServerModule;

    std::string GetModuleName() const override { return "VxPartsListServer"; }
};
