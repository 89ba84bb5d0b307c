#include "minihost/app/PluginLibrary.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>

namespace minihost::app {

std::string PluginPath() {
    if (const char* chosen = std::getenv("MINIHOST_PLUGIN"); chosen != nullptr && *chosen != 0) {
        return chosen;
    }
#ifdef MINIHOST_PLUGIN_PATH
    return MINIHOST_PLUGIN_PATH;
#else
    return {};
#endif
}

std::string RequiredPluginPath() {
    std::string path = PluginPath();
    if (path.empty()) {
        throw std::runtime_error("this build has no plug-in to load; set MINIHOST_PLUGIN to "
                                 "the plug-in's file");
    }
    return path;
}

TPluginLibrary::TPluginLibrary(const std::string& path)
    : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        // Read at once: the host loads plug-ins from its main thread only.
        const char* reason = ::dlerror(); // NOLINT(concurrency-mt-unsafe)
        throw std::runtime_error("cannot load the plug-in " + path + ": " +
                                 (reason == nullptr ? "unknown reason" : reason));
    }
}

TPluginLibrary::~TPluginLibrary() {
    ::dlclose(handle_);
}

} // namespace minihost::app
