/*
 * Compares the write stamps of design-database documents from before and after a command, to pick
 * the report the command wrote. DocumentStamps collects the stamps of the documents in the root
 * folder and in each folder of the tree. NewTextReport walks the tree in order and looks up each
 * text document in two such maps.
 */
#include "minihost/app/ChangedDocuments.h"

#include "host/Rt_util.h"

#include <set>
#include <string>

namespace minihost::app {

TDocumentStamps DocumentStamps(const ddb::DesignDatabase& database,
                               const std::vector<TTreeEntry>& entries) {
    // The root folder, named by the empty string, is always read, even for a tree without folders;
    // the set reads each folder once.
    std::set<std::string> folders = {""};
    for (const TTreeEntry& entry : entries) {
        if (entry.IsFolder()) {
            folders.insert(entry.folder);
        }
    }
    TDocumentStamps stamps;
    for (const std::string& folder : folders) {
        for (const ddb::DocumentInfo& document : database.ListDocuments(folder)) {
            stamps[document.Id] = document.Modified.milliseconds;
        }
    }
    return stamps;
}

std::optional<ddb::DocumentId> NewTextReport(const std::vector<TTreeEntry>& entries,
                                             const TDocumentStamps& before,
                                             const TDocumentStamps& after) {
    std::optional<ddb::DocumentId> first;
    for (const TTreeEntry& entry : entries) {
        // Documents missing from `after` are passed over, so that `after.at` below cannot throw.
        if (entry.IsFolder() || entry.kind != "Text" || !after.contains(*entry.id)) {
            continue;
        }
        const auto old = before.find(*entry.id);
        // A document with the same stamp before and after was not written by the run; one missing
        // from `before` is new.
        if (old != before.end() && old->second == after.at(*entry.id)) {
            continue;
        }
        const bool csv =
            entry.name.size() >= 4 &&
            Rt_util::StringsEqual(std::string_view(entry.name).substr(entry.name.size() - 4),
                                  ".csv", Rt_util::TMatchKind::IgnoreCase);
        if (!csv) {
            // The first changed text document whose name does not end in ".csv" wins at once; a
            // CSV report is kept only as the fallback.
            return entry.id;
        }
        if (!first) {
            first = entry.id;
        }
    }
    return first;
}

} // namespace minihost::app
