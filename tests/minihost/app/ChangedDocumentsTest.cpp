/*
 * Checks which document NewTextReport picks to show after a run, given the tree entries and the
 * documents' stamps before and after it. A document counts only when its kind is Text and its
 * stamp is new or changed. When both main.TXT and main.CSV qualify, main.TXT is chosen although
 * main.CSV precedes it in tree order; main.CSV is chosen only when it alone changed.
 */
#include "minihost/app/ChangedDocuments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using minihost::app::NewTextReport;
using minihost::app::TDocumentStamps;
using minihost::app::TTreeEntry;

// Every document sits in the Documents folder with 1 as its first field, below the folder entry
// that has 0.
TTreeEntry Document(const char* name, const char* kind, minihost::ddb::DocumentId id) {
    return {1, name, kind, "Documents", id};
}

struct TReportCase {
    const char* what;
    TDocumentStamps before;
    TDocumentStamps after;
    std::optional<minihost::ddb::DocumentId> shown;
};

TEST(NewTextReport, IsTheNewOrRewrittenTextThatIsNoCommaText) {
    // In tree order: a folder, a sheet, the CSV report before the text report, a note.
    const std::vector<TTreeEntry> entries = {{0, "Documents", "Folder", "Documents", std::nullopt},
                                             Document("main.sch", "Sch", 1),
                                             Document("main.CSV", "Text", 3),
                                             Document("main.TXT", "Text", 2),
                                             Document("notes.txt", "Text", 4)};
    // Stamps map document ids to values: an id absent before is new and 5 becoming 9 is a rewrite.
    // A rewritten Sch document, the unchanged note and a document that vanished give no report.
    const std::vector<TReportCase> cases = {
        {"both reports new", {{1, 5}, {4, 5}}, {{1, 5}, {2, 9}, {3, 9}, {4, 5}}, 2},
        {"both rewritten", {{1, 5}, {2, 5}, {3, 5}, {4, 5}}, {{1, 5}, {2, 9}, {3, 9}, {4, 5}}, 2},
        {"only the CSV report", {{1, 5}, {2, 5}, {4, 5}}, {{1, 5}, {2, 5}, {3, 9}, {4, 5}}, 3},
        {"nothing written", {{1, 5}, {2, 5}, {3, 5}}, {{1, 5}, {2, 5}, {3, 5}}, std::nullopt},
        {"a rewritten sheet is no report", {{1, 5}}, {{1, 9}}, std::nullopt},
        {"a document gone meanwhile", {{2, 5}}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NewTextReport(entries, c.before, c.after), c.shown);
    }
}

} // namespace
