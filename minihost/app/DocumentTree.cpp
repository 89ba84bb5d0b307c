#include "minihost/app/DocumentTree.h"

#include <algorithm>
#include <set>
#include <vector>

namespace minihost::app {

namespace {

struct TEntry {
    std::string indented;
    std::string kind;
};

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
            if (!ownedHere) {
                Document(document, documents, depth);
            }
        }
        for (const std::string& name : database_.ListFolders(path)) {
            Add(depth, name, "Folder");
            Folder(path.empty() ? name : path + "\\" + name, depth + 1);
        }
    }

    std::vector<TEntry> entries;

private:
    void Document(const ddb::DocumentInfo& document, const std::vector<ddb::DocumentInfo>& folder,
                  std::size_t depth) {
        if (!listed_.insert(document.Id).second) {
            return;
        }
        Add(depth, document.Name, document.Kind);
        for (const auto& owned : folder) {
            if (owned.Owner == document.Id) {
                Document(owned, folder, depth + 1);
            }
        }
    }

    void Add(std::size_t depth, const std::string& name, const std::string& kind) {
        entries.push_back({std::string(2 * depth, ' ') + name, kind});
    }

    const ddb::DesignDatabase& database_;
    std::set<ddb::DocumentId> listed_;
};

} // namespace

std::string DocumentTree(const ddb::DesignDatabase& database) {
    TTreeWalk walk(database);
    walk.Folder("", 0);
    std::size_t width = 0;
    for (const auto& entry : walk.entries) {
        width = std::max(width, entry.indented.size());
    }
    std::string text;
    for (const auto& entry : walk.entries) {
        text += entry.indented;
        text.append(width + 2 - entry.indented.size(), ' ');
        text += entry.kind;
        text += '\n';
    }
    return text;
}

} // namespace minihost::app
