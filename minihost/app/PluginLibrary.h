#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace minihost::app {

/// The plug-in to load, the first of: the file that the environment variable MINIHOST_PLUGIN
/// names when it is set and not empty; the installed plug-in beside the running program
/// (InstalledPluginPath of /proc/self/exe); the plug-in this build made. Empty when there is
/// none of them.
std::string PluginPath();

/// PluginPath's choice, given the value of MINIHOST_PLUGIN (empty when unset) and the running
/// program's file.
std::string ChoosePluginPath(std::string_view chosen, const std::filesystem::path& program);

/// Where an installation keeps the plug-in, relative to the folder of its programs:
/// `../<libdir>/partslist/libpartslist_plugin.so` (libdir as the build's GNUInstallDirs
/// chose, `lib` or `lib/<multiarch>`); empty in a build that is not meant to be installed.
std::string_view InstalledPluginPlace();

/// The installed plug-in for the program file `program`: InstalledPluginPlace taken from the
/// program's folder, when that file exists; else empty.
std::string InstalledPluginPath(const std::filesystem::path& program);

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
