#include "minihost/app/PluginLibrary.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <system_error>

namespace minihost::app {

std::string_view InstalledPluginPlace() {
#ifdef MINIHOST_INSTALLED_PLUGIN
    return MINIHOST_INSTALLED_PLUGIN;
#else
    return {};
#endif
}

std::string InstalledPluginPath(const std::filesystem::path& program) {
    const std::string_view place = InstalledPluginPlace();
    if (place.empty() || program.empty()) {
        return {};
    }
    const std::filesystem::path plugin = (program.parent_path() / place).lexically_normal();
    std::error_code error;
    return std::filesystem::is_regular_file(plugin, error) ? plugin.string() : std::string();
}

std::string ChoosePluginPath(std::string_view chosen, const std::filesystem::path& program) {
    if (!chosen.empty()) {
        return std::string(chosen);
    }
    // An installed host must never reach into the build tree it came from, which may be gone
    // or hold a newer plug-in than the host was installed with.
    if (std::string installed = InstalledPluginPath(program); !installed.empty()) {
        return installed;
    }
#ifdef MINIHOST_PLUGIN_PATH
    return MINIHOST_PLUGIN_PATH;
#else
    return {};
#endif
}

std::string PluginPath() {
    const char* chosen = std::getenv("MINIHOST_PLUGIN");
    std::error_code error;
    // Without /proc the program's place is unknown, and only the other two choices remain.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return ChoosePluginPath(chosen == nullptr ? std::string_view() : std::string_view(chosen),
                            error ? std::filesystem::path() : program);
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
