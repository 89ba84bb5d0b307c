/*
 * Gives new design databases their Documents folder and resolves document names from the command
 * line to a folder and a name. FindNamedDocument throws a TInputError naming the database when
 * nothing matches.
 */
#include "minihost/app/DocumentsFolder.h"

#include "host/InputError.h"

#include <algorithm>

namespace minihost::app {

ddb::DesignDatabase CreateDesignDatabase(const std::string& path) {
    auto database = ddb::DesignDatabase::Create(path);
    database.CreateFolder(kDocumentsFolder);
    return database;
}

ddb::DocumentInfo FindNamedDocument(const ddb::DesignDatabase& database, std::string_view name) {
    // A document name holds neither separator, so the last one ends the folder path.
    std::string folder(kDocumentsFolder);
    std::string_view document = name;
    // For example, "Lib/Sub\x.sch" gives folder "Lib\Sub" and document "x.sch". A leading
    // separator alone, as in "\x.sch", leaves the folder empty, which is the top folder.
    if (const auto split = name.find_last_of("\\/"); split != std::string_view::npos) {
        folder = name.substr(0, split);
        // Database paths use the backslash, so forward slashes are turned into backslashes.
        std::replace(folder.begin(), folder.end(), '/', '\\');
        document = name.substr(split + 1);
    }
    if (auto found = database.FindDocument(folder, document)) {
        return *std::move(found);
    }
    throw TInputError("design database '" + database.Path() + "' has no document " +
                      std::string(document) + " in " +
                      (folder.empty() ? std::string("its top folder") : "\"" + folder + "\""));
}

} // namespace minihost::app
