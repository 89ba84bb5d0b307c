/*
 * Keeps the one client state as a list of documents in tree order, plus the current document's id
 * and the messages shown. Add gives each entry its id, the data handle and entity derived from it,
 * and windows for non-folders, inserting it after the entries of its folder. OpenFolder reads a
 * folder and adds what is not yet open in tree order; Repopulate reruns it for an entity's folder
 * and then notifies the refresh listener. Each Find function scans the list in order and returns a
 * pointer into it.
 */
#include "minihost/client/ClientState.h"

#include "host/Ddb_address.h"
#include "host/Rt_util.h"
#include "minihost/client/FolderDocuments.h"
#include "minihost/platform/HostPlatform.h"

#include <algorithm>
#include <functional>

namespace minihost {

namespace {

// Folder paths and document names are compared with Rt_util::SameFileName, never with ==.
bool SameName(std::string_view a, std::string_view b) {
    return Rt_util::SameFileName(a, b);
}

// Data handles and entities are these bases plus the id: id 1 gets data handle 0x50001 and entity
// 0x60001, so the two ranges stay apart while ids stay below 0x10000.
constexpr std::uint32_t kFirstDataHandle = 0x50000;
constexpr std::uint32_t kFirstEntity = 0x60000;
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// The pointer returned stays valid while the entry is in the list, since list nodes never move.
template <class TPredicate>
const TClientDocument* FindIf(const std::list<TClientDocument>& documents, TPredicate match) {
    const auto found = std::find_if(documents.begin(), documents.end(), match);
    return found == documents.end() ? nullptr : &*found;
}

} // namespace

// A function-local static, built on the first call.
TClientState& TClientState::Instance() {
    static TClientState state;
    return state;
}

// nextId_ and the listeners are kept, so ids after a Reset go on counting up and no data handle or
// entity is given out twice.
void TClientState::Reset() {
    for (const TClientDocument& document : documents_) {
        if (document.editorWindow != 0) {
            DestroyHostWindow(document.editorWindow);
        }
        if (document.documentWindow != 0) {
            DestroyHostWindow(document.documentWindow);
        }
    }
    documents_.clear();
    messages_.clear();
    current_ = 0;
}

TClientDocument& TClientState::Add(TClientDocument document) {
    // Ids start at 1, leaving 0 to mean no current document.
    const std::int32_t id = nextId_++;
    document.id = id;
    document.dataHandle = kFirstDataHandle + static_cast<std::uint32_t>(id);
    document.entity = kFirstEntity + static_cast<std::uint32_t>(id);
    // Folders get no windows; their window fields stay 0, which the window lookups refuse to
    // match.
    if (document.kind != "Folder") {
        document.documentWindow = CreateHostWindow(0, kWindowWidth, kWindowHeight);
        // The editor window is created with the document window as its first argument, where the
        // document window itself got 0.
        document.editorWindow =
            CreateHostWindow(document.documentWindow, kWindowWidth, kWindowHeight);
    }
    // Tree order: a folder's documents stay together, new ones after those already open.
    auto last = std::find_if(documents_.rbegin(), documents_.rend(), [&](const TClientDocument& d) {
        return d.database == document.database && SameName(d.folder, document.folder);
    });
    // last.base() is the position just after the last matching entry; for F1, A, B, F2, C with A
    // and B in F1, a new document of F1 goes between B and F2; with no match it goes at the end.
    const auto at = last == documents_.rend() ? documents_.end() : last.base();
    return *documents_.insert(at, std::move(document));
}

void TClientState::OpenFolder(const std::string& database, const std::string& folder) {
    // The folder is read before anything is added, so a read that throws leaves the list
    // unchanged.
    const std::vector<TFolderDocument> contents = ReadFolderDocuments(database, folder);

    const auto inFolder = [&](const TClientDocument& d) {
        return d.database == database && SameName(d.folder, folder);
    };
    const TClientDocument* folderEntry = FindIf(
        documents_, [&](const TClientDocument& d) { return d.kind == "Folder" && inFolder(d); });
    std::uint32_t folderEntity = 0;
    if (folderEntry == nullptr) {
        TClientDocument entry;
        entry.kind = "Folder";
        // With no backslash rfind gives npos, npos + 1 wraps to 0 and the whole path becomes the
        // name; "Proj\\Sub" gives "Sub".
        entry.name = folder.substr(folder.rfind('\\') + 1);
        entry.database = database;
        entry.folder = folder;
        // The folder entry keeps level 0 and owner entity 0 from the defaults.
        folderEntity = Add(std::move(entry)).entity;
    } else {
        folderEntity = folderEntry->entity;
    }

    // A document already open under the same name in this folder is not added again, and its
    // entity is reused as the owner of its sub-sheets; this is what lets Repopulate add only new
    // documents.
    const auto open = [&](const TFolderDocument& doc, std::uint32_t owner, std::int32_t level) {
        const TClientDocument* already = FindIf(documents_, [&](const TClientDocument& d) {
            return inFolder(d) && d.kind != "Folder" && SameName(d.name, doc.name);
        });
        if (already != nullptr) {
            return already->entity;
        }
        Ddb_address::TDDBAddress address;
        address.Database = database;
        address.ObjectId = doc.objectId;
        address.Kind = doc.kind;
        address.Folder = folder;
        address.RealAddress.SetProperty_Name(doc.name);
        TClientDocument entry;
        entry.ownerEntity = owner;
        entry.level = level;
        entry.kind = doc.kind;
        entry.name = doc.name;
        entry.database = database;
        entry.folder = folder;
        entry.address = address.GetProperty_AsParameters();
        return Add(std::move(entry)).entity;
    };

    // Sheets in tree order: a top sheet, then its sub-sheets depth first, in creation order.
    // A sheet whose owner is missing (or part of a cycle) is treated as a top sheet.
    std::vector<bool> placed(contents.size(), false);
    // A std::function lets the lambda call itself; placed is set before the children are scanned,
    // so a cycle cannot recurse for ever.
    const std::function<void(std::size_t, std::uint32_t, std::int32_t)> openTree =
        [&](std::size_t index, std::uint32_t owner, std::int32_t level) {
            placed[index] = true;
            const std::uint32_t entity = open(contents[index], owner, level);
            // Children are scanned in listing order, so sub-sheets of one owner open in creation
            // order; each call scans the whole listing.
            for (std::size_t child = 0; child < contents.size(); ++child) {
                if (!placed[child] && contents[child].kind == "Sch" &&
                    SameName(contents[child].owner, contents[index].name)) {
                    openTree(child, entity, level + 1);
                }
            }
        };
    // A sheet counts as owned only when its owner names a sheet of this folder.
    const auto ownerIn = [&](const TFolderDocument& doc) {
        return !doc.owner.empty() &&
               std::any_of(contents.begin(), contents.end(), [&](const TFolderDocument& o) {
                   return o.kind == "Sch" && SameName(o.name, doc.owner);
               });
    };
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // First pass: top sheets, each followed depth first by its sub-sheets.
        if (!placed[i] && contents[i].kind == "Sch" && !ownerIn(contents[i])) {
            openTree(i, folderEntity, 1);
        }
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // If A is owned by B and B by A, neither is a top sheet: this pass opens A at level 1 and
        // then B under it at level 2.
        if (!placed[i] && contents[i].kind == "Sch") { // sheets owned in a cycle
            openTree(i, folderEntity, 1);
        }
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Last pass: every document not yet placed, including each non-sheet, goes directly under
        // the folder at level 1.
        if (!placed[i]) {
            placed[i] = true;
            open(contents[i], folderEntity, 1);
        }
    }
    // An existing current document stays current.
    if (Current() == nullptr) {
        const TClientDocument* firstSheet = FindIf(
            documents_, [&](const TClientDocument& d) { return inFolder(d) && d.kind == "Sch"; });
        // The first sheet of this folder in list order, which is the first top sheet placed when
        // none was open before.
        current_ = firstSheet == nullptr ? 0 : firstSheet->id;
    }
}

void TClientState::Repopulate(std::uint32_t entity) {
    const TClientDocument* document = FindByEntity(entity);
    if (document == nullptr) {
        return;
    }
    const std::string database = document->database;
    const std::string folder = document->folder;
    OpenFolder(database, folder);
    // The listener is told even when the folder held nothing new.
    if (refreshListener_) {
        refreshListener_();
    }
}

const TClientDocument* TClientState::FindByEntity(std::uint32_t entity) const {
    return FindIf(documents_, [&](const TClientDocument& d) { return d.entity == entity; });
}

const TClientDocument* TClientState::FindByDataHandle(std::uint32_t dataHandle) const {
    return FindIf(documents_, [&](const TClientDocument& d) { return d.dataHandle == dataHandle; });
}

const TClientDocument* TClientState::FindById(std::int32_t id) const {
    return FindIf(documents_, [&](const TClientDocument& d) { return d.id == id; });
}

const TClientDocument* TClientState::FindByDocumentWindow(Windows::HWND window) const {
    // Without this test a lookup for window 0 would match a folder, whose windows are 0.
    if (window == 0) {
        return nullptr;
    }
    return FindIf(documents_, [&](const TClientDocument& d) { return d.documentWindow == window; });
}

const TClientDocument* TClientState::FindByEditorWindow(Windows::HWND window) const {
    if (window == 0) {
        return nullptr;
    }
    return FindIf(documents_, [&](const TClientDocument& d) { return d.editorWindow == window; });
}

const TClientDocument* TClientState::FindByName(std::string_view name) const {
    // Folders never match, and the first document in tree order wins over later ones of the same
    // name.
    return FindIf(documents_, [&](const TClientDocument& d) {
        return d.kind != "Folder" && SameName(d.name, name);
    });
}

bool TClientState::Focus(std::int32_t id) {
    const TClientDocument* document = FindById(id);
    // A folder cannot become current.
    if (document == nullptr || document->kind == "Folder") {
        return false;
    }
    current_ = id;
    return true;
}

const TClientDocument* TClientState::Current() const {
    // Id 0 short-circuits without a scan.
    return current_ == 0 ? nullptr : FindById(current_);
}

// Only "Sch" (mapped to itself) and "Text" (to "TextEdit") have servers.
std::string TClientState::ServerNameOf(std::string_view kind) {
    if (kind == "Sch") {
        return "Sch";
    }
    if (kind == "Text") {
        return "TextEdit";
    }
    return "";
}

void TClientState::ShowMessage(std::int32_t level, std::string text) {
    // Messages are kept even without a listener; the reference the listener gets points into
    // messages_ and may dangle after a later push_back reallocates.
    messages_.push_back({level, std::move(text)});
    if (listener_) {
        listener_(messages_.back());
    }
}

} // namespace minihost
