#pragma once

#include "host/Ddb_address.h"
#include "minihost/ddb/DesignDatabase.h"
#include "support/MessageOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos)

/// A fresh design database in a folder of its own.
class DdbTest : public ::testing::Test {
protected:
    /// The address text of a document of this test's database.
    std::string Address(const std::string& folder, const std::string& name,
                        const std::string& kind = "Text") const {
        Ddb_address::TDDBAddress address;
        address.Database = db.Path();
        address.Kind = kind;
        address.Folder = folder;
        address.RealAddress.SetProperty_Name(name);
        return address.GetProperty_AsParameters();
    }

    TempDir dir;
    minihost::ddb::DesignDatabase db =
        minihost::ddb::DesignDatabase::Create(dir.File("design.ddb"));
};

} // namespace testing_support
