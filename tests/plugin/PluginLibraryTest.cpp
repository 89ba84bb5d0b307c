// The plug-in as the host meets it: a shared library loaded into the host process, found
// registered with the router, launched by a real block, and gone again once unloaded.
#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "minihost/app/LaunchRequest.h"
#include "support/BomText.h"
#include "support/HostFixture.h"
#include "support/ModalDriver.h"
#include "support/WithoutDate.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::SheetText;
using testing_support::WithoutDate;

std::uint32_t ServerModuleHandle() {
    return Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kServerModuleName);
}

// The plug-in loaded for one scope, as the host loads it.
class TLoadedPlugin {
public:
    TLoadedPlugin() : handle_(dlopen(PARTSLIST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) {
            error_ = dlerror();
        }
    }
    ~TLoadedPlugin() { Unload(); }
    TLoadedPlugin(const TLoadedPlugin&) = delete;
    TLoadedPlugin& operator=(const TLoadedPlugin&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    /// Why loading failed.
    const std::string& Error() const { return error_; }
    void Unload() {
        if (handle_ != nullptr) {
            dlclose(handle_);
            handle_ = nullptr;
        }
    }

private:
    void* handle_;
    std::string error_;
};

// Sends the launch request for `command` with `parameters`, as the host does for a menu
// command on the current sheet; the router's result.
int Launch(std::uint32_t documentHandle, const std::string& command,
           const std::string& parameters) {
    return minihost::app::SendLaunchRequest(0, ServerModuleHandle(), documentHandle, command,
                                            parameters);
}

class PluginLibrary : public testing_support::HostFixture {
protected:
    void SetUp() override {
        OpenProject(
            {SheetText({HeaderLine(), ComponentLine("R2", "10k"), ComponentLine("R1", "10k")}),
             SheetText({HeaderLine(), ComponentLine("C1", "1uF")}),
             SheetText({HeaderLine(), ComponentLine("U1", "LM358")}),
             SheetText({HeaderLine(), ComponentLine("R3", "10k")})});
        settings = dir.Write("columns.pls", "[IncludedFields]\r\nCount=3\r\n"
                                            "Field1=Quantity\r\nField2=Part Type\r\n"
                                            "Field3=Designator List\r\n"
                                            "[AvailableFields]\r\nCount=26\r\n" +
                                                AvailableKeys() +
                                                "[Miscellaneous]\r\nSortOnField=Part Type\r\n");
    }

    // The 26 fields that stay available when Quantity, Part Type and Designator List are in.
    static std::string AvailableKeys() {
        std::string keys = "Field1=Description\r\nField2=Footprint\r\n";
        int key = 3;
        for (const char* kind : {"Part Field ", "Library Field "}) {
            for (int i = 1; i <= (kind[0] == 'P' ? 16 : 8); ++i) {
                keys += "Field" + std::to_string(key++) + "=" + kind + std::to_string(i) + "\r\n";
            }
        }
        return keys;
    }

    std::string settings;
};

TEST_F(PluginLibrary, LoadingRegistersLaunchingWritesBothReportsUnloadingDeregisters) {
    ASSERT_EQ(ServerModuleHandle(), 0u);
    TLoadedPlugin plugin;
    ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
    ASSERT_NE(ServerModuleHandle(), 0u);

    ASSERT_TRUE(State().Focus(Document("power.sch").id)); // any sheet of the project
    std::string resultMessage;
    testing_support::AnswerNextModal([&resultMessage](QDialog& dialog) {
        // The dialog's class lives in the plug-in: it is read through its controls.
        if (const auto* memo = dialog.findChild<QPlainTextEdit*>("memoMessage")) {
            resultMessage = memo->toPlainText().toStdString();
        }
        dialog.accept();
    });
    EXPECT_EQ(Launch(Document("power.sch").dataHandle, "GenerateConsolidatedPartsList",
                     "ParameterFile=" + settings),
              RouterProtocol::kHandled);

    EXPECT_EQ(resultMessage, "Parts List Processing Complete");
    const auto contents = FolderContents();
    ASSERT_EQ(contents.count("main.TXT"), 1u);
    ASSERT_EQ(contents.count("main.CSV"), 1u);
    const auto row = [](const std::string& qty, const std::string& type,
                        const std::string& designators) {
        return qty + std::string(4 - qty.size(), ' ') + type + std::string(10 - type.size(), ' ') +
               designators + std::string(31 - designators.size(), ' ') + "\r\n";
    };
    EXPECT_EQ(WithoutDate(contents.at("main.TXT"), 3),
              "Compressed Designator Parts Report: main.sch\r\n" + std::string(44, '=') +
                  "\r\nDATE\r\n\r\n\r\n" + row("Qty", "Part Type", "Designator") +
                  row("3", "10k", "R1-R3") + row("1", "1uF", "C1") + row("1", "LM358", "U1"));
    EXPECT_EQ(WithoutDate(contents.at("main.CSV"), 2),
              "Compressed Designator Parts Report: main.sch\r\nDATE\r\n"
              "\"Qty\",\"Part Type\",\"Designator\"\r\n\"3\",\"10k\",\"R1-R3\"\r\n"
              "\"1\",\"1uF\",\"C1\"\r\n\"1\",\"LM358\",\"U1\"\r\n");

    plugin.Unload();
    EXPECT_EQ(ServerModuleHandle(), 0u);
    EXPECT_EQ(Launch(Document("power.sch").dataHandle, "GenerateConsolidatedPartsList", ""),
              RouterProtocol::kNotHandled);

    // Shut-down left nothing behind that a second start-up would trip over.
    TLoadedPlugin again;
    ASSERT_TRUE(again.Loaded()) << again.Error();
    EXPECT_NE(ServerModuleHandle(), 0u);
    again.Unload();
    EXPECT_EQ(ServerModuleHandle(), 0u);
}

} // namespace
