#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace minihost {

/// A document of a design-database folder, as the client opens it.
struct TFolderDocument {
    std::int32_t objectId = -1;
    std::string name;
    std::string kind;
    std::string owner; ///< the name of the owning document in the same folder; "" for none
};

/// The documents of a folder, in the order they were created. Throws std::runtime_error
/// when the database cannot be read.
std::vector<TFolderDocument> ReadFolderDocuments(const std::string& database,
                                                 const std::string& folder);

} // namespace minihost
