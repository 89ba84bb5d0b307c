#pragma once

#include <string>

namespace minihost::app {

/// The plug-in to load: the file that the environment variable MINIHOST_PLUGIN names when
/// it is set and not empty, else the plug-in this build made; empty when there is neither.
std::string PluginPath();

/// PluginPath, or std::runtime_error saying how to name one when there is none.
std::string RequiredPluginPath();

/// The plug-in loaded for as long as this lives. Loading runs the plug-in's start-up (it
/// registers its module with the router), unloading its shut-down.
class TPluginLibrary {
public:
    /// Loads the shared library, resolving every symbol now; throws std::runtime_error
    /// naming the file and the loader's reason when it cannot be loaded.
    explicit TPluginLibrary(const std::string& path);
    ~TPluginLibrary();
    TPluginLibrary(const TPluginLibrary&) = delete;
    TPluginLibrary& operator=(const TPluginLibrary&) = delete;

private:
    void* handle_;
};

} // namespace minihost::app
