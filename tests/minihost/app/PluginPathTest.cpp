/*
 * Checks the order in which the plug-in path is chosen: an explicit path wins, then a regular file
 * at the installed place relative to the program's folder, then the path set by the build (empty
 * when none was set). The installed place is resolved against the program's parent folder and
 * normalised, so a folder at that place, or no file at all, falls back to the build path.
 */
#include "minihost/app/PluginLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using minihost::app::ChoosePluginPath;
using minihost::app::InstalledPluginPath;
using minihost::app::InstalledPluginPlace;
using testing_support::TempDir;

// The fallback ChoosePluginPath is expected to give: the compile-time path when the build defines
// one, otherwise an empty string.
std::string BuildTreePlugin() {
#ifdef MINIHOST_PLUGIN_PATH
    return MINIHOST_PLUGIN_PATH;
#else
    return {};
#endif
}

TEST(PluginPath, TheVariableFirstThenTheInstalledPlugInThenTheBuilds) {
    const TempDir dir;
    const std::filesystem::path program = std::filesystem::path(dir.File("bin")) / "minihost";
    const std::string_view place = InstalledPluginPlace();
    ASSERT_TRUE(place.starts_with("../")) << place;
    ASSERT_TRUE(place.ends_with("/partslist/libpartslist_plugin.so")) << place;
    // A place of the form ../…/partslist/libpartslist_plugin.so climbs from <dir>/bin back into
    // <dir>, so every file the test makes stays inside the temporary folder.
    const std::filesystem::path installed = (program.parent_path() / place).lexically_normal();

    EXPECT_EQ(InstalledPluginPath(program), "");
    EXPECT_EQ(ChoosePluginPath("", program), BuildTreePlugin());
    // A folder of that name is no plug-in.
    std::filesystem::create_directories(installed);
    EXPECT_EQ(InstalledPluginPath(program), "");
    std::filesystem::remove(installed);

    // An empty regular file is enough to count as installed.
    testing_support::WriteFile(installed.string(), "");
    EXPECT_EQ(InstalledPluginPath(program), installed.string());
    EXPECT_EQ(ChoosePluginPath("", program), installed.string());
    EXPECT_EQ(ChoosePluginPath("/elsewhere/chosen.so", program), "/elsewhere/chosen.so");
    // Without /proc the program's place is unknown.
    EXPECT_EQ(ChoosePluginPath("", {}), BuildTreePlugin());
}

} // namespace
