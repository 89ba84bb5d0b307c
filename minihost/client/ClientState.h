#pragma once

#include "host/Windows.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace minihost {

/// One entry of the client's document tree: a folder that holds a project, or a document.
struct TClientDocument {
    std::int32_t id = 0;              ///< what requests that focus a document take
    std::uint32_t dataHandle = 0;     ///< what the client gives for documents in requests
    std::uint32_t entity = 0;         ///< what the client procedures take
    std::uint32_t ownerEntity = 0;    ///< parent sheet, or the folder of a top document
    std::int32_t level = 0;           ///< depth in the tree; folders are roots (0)
    std::string kind;                 ///< "Folder", "Sch" (schematic sheet), "Text", ...
    std::string name;                 ///< document (or folder) name
    std::string database;             ///< the design database file
    std::string folder;               ///< the folder path inside it
    std::string address;              ///< full address in text form; "" for a folder
    Windows::HWND documentWindow = 0; ///< the client's window showing the document
    Windows::HWND editorWindow = 0;   ///< the server's view inside it
};

/// A message that a module asked the client to show.
struct TClientMessage {
    std::int32_t level;
    std::string text;
};

/// The host client's state: the open projects' documents in tree order, their windows, the
/// current document and the messages shown. A document stays in place while it is open: the
/// pointers and references handed out for it stay valid, whatever is opened later, until
/// Reset.
class TClientState {
public:
    static TClientState& Instance();

    /// Closes every document and window and forgets the messages.
    void Reset();

    /// Opens a folder of a design database: the folder, its schematic sheets in tree order
    /// (each top sheet followed, depth first, by its sub-sheets), then its other documents.
    /// Documents already open stay as they are. The first sheet opened becomes current when
    /// nothing is. Throws std::runtime_error when the database cannot be read.
    void OpenFolder(const std::string& database, const std::string& folder);

    /// Opens the documents that were added to the folder of `entity` since it was opened,
    /// then tells the refresh listener, if one is set, so that a view of the project can
    /// show them.
    void Repopulate(std::uint32_t entity);
    void SetRefreshListener(std::function<void()> listener) {
        refreshListener_ = std::move(listener);
    }

    const std::list<TClientDocument>& Documents() const { return documents_; }

    const TClientDocument* FindByEntity(std::uint32_t entity) const;
    const TClientDocument* FindByDataHandle(std::uint32_t dataHandle) const;
    const TClientDocument* FindById(std::int32_t id) const;
    const TClientDocument* FindByDocumentWindow(Windows::HWND window) const;
    const TClientDocument* FindByEditorWindow(Windows::HWND window) const;
    /// The first document of that name (without regard to case).
    const TClientDocument* FindByName(std::string_view name) const;

    /// Makes a document current; false for an id that no document has.
    bool Focus(std::int32_t id);
    /// The current document; nullptr when none is.
    const TClientDocument* Current() const;

    /// The name of the server that edits documents of a kind ("Sch" for schematic sheets);
    /// "" for folders and unknown kinds.
    static std::string ServerNameOf(std::string_view kind);

    /// Keeps a message and hands it to the message listener, if one is set.
    void ShowMessage(std::int32_t level, std::string text);
    const std::vector<TClientMessage>& Messages() const { return messages_; }
    void SetMessageListener(std::function<void(const TClientMessage&)> listener) {
        listener_ = std::move(listener);
    }

private:
    TClientDocument& Add(TClientDocument document);

    std::list<TClientDocument> documents_; // a node each, so that documents never move
    std::int32_t current_ = 0;             // id of the current document, 0 for none
    std::vector<TClientMessage> messages_;
    std::function<void(const TClientMessage&)> listener_;
    std::function<void()> refreshListener_;
    std::int32_t nextId_ = 1;
};

} // namespace minihost
