#pragma once

#include "minihost/client/ClientModule.h"
#include "minihost/client/ClientState.h"
#include "minihost/ddb/DesignDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

/// Lines of a sheet as the project writes them: CR LF after each.
inline std::string SheetText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

/// A temporary design database with the client module registered and a hierarchical
/// project open in the client:
///   Amplifier (folder)
///     main.sch            top sheet
///       power.sch         sub-sheet
///       audio.sch         sub-sheet
///         filter.sch      sub-sheet of audio
///     notes.txt              a text document
/// The sheets' contents are given by the test (`sheets`, in the order above).
class HostFixture : public ::testing::Test {
protected:
    void OpenProject(const std::vector<std::string>& sheets) {
        auto db = minihost::ddb::DesignDatabase::Create(dir.File("design.ddb"));
        database = db.Path();
        db.CreateFolder("Amplifier");
        const auto main = db.PutDocument("Amplifier", "main.sch", "Sch", std::nullopt, sheets[0]);
        db.PutDocument("Amplifier", "power.sch", "Sch", main, sheets[1]);
        const auto audio = db.PutDocument("Amplifier", "audio.sch", "Sch", main, sheets[2]);
        db.PutDocument("Amplifier", "filter.sch", "Sch", audio, sheets[3]);
        db.PutDocument("Amplifier", "notes.txt", "Text", std::nullopt, "hello\r\n");
        minihost::RegisterClientModule();
        State().OpenFolder(database, "Amplifier");
    }

    void TearDown() override {
        State().Reset();
        minihost::DeregisterClientModule();
    }

    static minihost::TClientState& State() { return minihost::TClientState::Instance(); }

    /// The documents of the project's folder by name, with their contents.
    std::map<std::string, std::string> FolderContents() const {
        auto db = minihost::ddb::DesignDatabase::Open(database);
        std::map<std::string, std::string> contents;
        for (const auto& info : db.ListDocuments("Amplifier")) {
            contents[info.Name] = db.ReadContent(info.Id);
        }
        return contents;
    }

    const minihost::TClientDocument& Document(const std::string& name) {
        const minihost::TClientDocument* found = State().FindByName(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    TempDir dir;
    std::string database;
};

} // namespace testing_support
