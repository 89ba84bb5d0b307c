/*
 * Flattens the design database into tree lines by walking its folders depth first from the top
 * path "". TTreeWalk collects the entries: for each folder, first its documents, then its
 * sub-folders. Each document that is not owned by another document in the same folder is listed,
 * followed recursively by the documents it owns. The walk records every document id it has listed,
 * so that no document appears twice. DocumentTree then pads the entries into a name column and a
 * kind column.
 */
#include "minihost/app/DocumentTree.h"

#include <algorithm>
#include <set>
#include <vector>

namespace minihost::app {

namespace {

class TTreeWalk {
public:
    explicit TTreeWalk(const ddb::DesignDatabase& database) : database_(database) {}

    void Folder(const std::string& path, std::size_t depth) {
        const std::vector<ddb::DocumentInfo> documents = database_.ListDocuments(path);
        for (const auto& document : documents) {
            // A document owned from outside this folder has no place in its tree here.
            const bool ownedHere = document.Owner && std::any_of(documents.begin(), documents.end(),
                                                                 [&](const auto& d) {
                                                                     return d.Id == *document.Owner;
                                                                 });
            // Documents without an owner, or whose owner lies in another folder, start a branch
            // here. Owned documents are reached only through their owner.
            if (!ownedHere) {
                Document(document, documents, depth);
            }
        }
        for (const std::string& name : database_.ListFolders(path)) {
            std::string inner = path;
            if (!inner.empty()) {
                // Database folder paths are joined with a backslash, for example "Documents\Lib".
                inner += '\\';
            }
            inner += name;
            entries.push_back({depth, name, "Folder", inner, std::nullopt});
            Folder(inner, depth + 1);
        }
    }

    std::vector<TTreeEntry> entries;

private:
    void Document(const ddb::DocumentInfo& document, const std::vector<ddb::DocumentInfo>& folder,
                  std::size_t depth) {
        // The insert fails for an id already listed. This also keeps a chain of owners that leads
        // back to itself from recursing without end.
        if (!listed_.insert(document.Id).second) {
            return;
        }
        entries.push_back({depth, document.Name, document.Kind, document.Folder, document.Id});
        // Owned documents follow in the folder's listing order, each one level deeper than its
        // owner.
        for (const auto& owned : folder) {
            if (owned.Owner == document.Id) {
                Document(owned, folder, depth + 1);
            }
        }
    }

    const ddb::DesignDatabase& database_;
    std::set<ddb::DocumentId> listed_;
};

} // namespace

std::vector<TTreeEntry> DocumentTreeEntries(const ddb::DesignDatabase& database) {
    TTreeWalk walk(database);
    walk.Folder("", 0);
    return std::move(walk.entries);
}

std::string DocumentTree(const ddb::DesignDatabase& database) {
    const std::vector<TTreeEntry> entries = DocumentTreeEntries(database);
    std::size_t width = 0;
    for (const auto& entry : entries) {
        // The width is that of the longest indented name.
        width = std::max(width, 2 * entry.depth + entry.name.size());
    }
    std::string text;
    for (const auto& entry : entries) {
        const std::size_t indented = 2 * entry.depth + entry.name.size();
        text.append(2 * entry.depth, ' ');
        text += entry.name;
        // The kind starts two blanks past the widest entry. For example, if the widest entry is 12
        // wide, "main.sch" at depth 1 (10 wide) gets 4 blanks, so every kind starts at column 14.
        text.append(width + 2 - indented, ' ');
        text += entry.kind;
        text += '\n';
    }
    return text;
}

} // namespace minihost::app
