#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDocumentForm;

/// One document the client lists, from one reply to GetDocumentInfo.
struct TDocumentRecord {
    /// Asks the client for the document at `index` (0-based). A request that gets no reply
    /// leaves the name empty and the flag false.
    explicit TDocumentRecord(std::int32_t index);

    std::string FileName;
    std::uint32_t DocumentId = 0;
    std::uint32_t DocumentHandle = 0;
    /// The server's own form of the document; none, as the server creates no document forms.
    TDocumentForm* Form = nullptr;
    std::int32_t Level = 0;
    std::uint32_t ReplyValue4 = 0;
    bool Flag = false;
    /// True when the client named a document at the index: every entry of its list has a
    /// name, while a request without a block, one the client did not answer and an index past
    /// the list's end all leave the name empty.
    bool Answered() const { return !FileName.empty(); }
    /// The nearest record before this one with a smaller level, within the same collection;
    /// nullptr for none, and again once the collection drops that record.
    const TDocumentRecord* Parent = nullptr;
};

/// A snapshot of the client's documents in the client's order, with each record's parent.
/// Dropping records keeps the order of the others and never leaves a parent dangling.
class TDocumentCollection {
public:
    /// Asks the client for the count, then for every document.
    TDocumentCollection();

    /// Keeps only the tree that holds the last document with that handle: from the nearest
    /// record at or before it with a level of 0 or less, up to the record before the next
    /// such record after it. Without such a document nothing changes.
    void RestrictToTree(std::uint32_t documentHandle);
    /// Keeps only the records whose flag is set.
    void KeepFlagged();
    /// Keeps only the records whose request got a reply.
    void KeepAnswered();

    const std::vector<std::unique_ptr<TDocumentRecord>>& Records() const { return records_; }

private:
    /// Keeps the records whose entry in `kept` is true and clears parents that were dropped.
    void Keep(const std::vector<bool>& kept);

    std::vector<std::unique_ptr<TDocumentRecord>> records_;
};

/// The id of the first document of the tree of handle 0 whose name matches `name` (document
/// names compared without regard to case), records without a reply left out first; 0 when
/// none does.
std::uint32_t FindDocumentIdByName(std::string_view name);
