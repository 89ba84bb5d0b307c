/*
 * Reads a folder's listing from the design database and turns each entry into a TFolderDocument,
 * with the owner's id replaced by that owner's name.
 */
#include "minihost/client/FolderDocuments.h"

#include "minihost/ddb/DesignDatabase.h"

#include <map>

namespace minihost {

std::vector<TFolderDocument> ReadFolderDocuments(const std::string& database,
                                                 const std::string& folder) {
    const auto listed = ddb::DesignDatabase::Open(database).ListDocuments(folder);
    // Names by id are collected first so that an owner listed after its sub-document is still
    // found.
    std::map<ddb::DocumentId, std::string> names;
    for (const auto& info : listed) {
        names[info.Id] = info.Name;
    }
    std::vector<TFolderDocument> documents;
    for (const auto& info : listed) {
        TFolderDocument document;
        document.objectId = static_cast<std::int32_t>(info.Id);
        document.name = info.Name;
        document.kind = info.Kind;
        // An owner in another folder is not part of this folder's tree.
        if (info.Owner && names.count(*info.Owner) != 0) {
            document.owner = names[*info.Owner];
        }
        documents.push_back(std::move(document));
    }
    return documents;
}

} // namespace minihost
