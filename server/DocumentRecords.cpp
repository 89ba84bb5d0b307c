#include "server/DocumentRecords.h"

#include "host/Rt_util.h"
#include "server/ClientRequests.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace {

// What `mark` (a flag or a test of a record) says of each record, in order.
template <class TMark>
std::vector<bool> Marks(const std::vector<std::unique_ptr<TDocumentRecord>>& records, TMark mark) {
    std::vector<bool> marks;
    marks.reserve(records.size());
    for (const auto& record : records) {
        marks.push_back(std::invoke(mark, *record));
    }
    return marks;
}

} // namespace

TDocumentRecord::TDocumentRecord(std::int32_t index) {
    const TClientDocumentInfo info = ClientRequest_GetDocumentInfo(index);
    FileName = Rt_util::ShortString(info.text);
    DocumentId = static_cast<std::uint32_t>(info.values[0]);
    DocumentHandle = static_cast<std::uint32_t>(info.values[1]);
    Level = info.values[2];
    ReplyValue4 = static_cast<std::uint32_t>(info.values[3]);
    Flag = info.flag;
}

TDocumentCollection::TDocumentCollection() {
    const std::int32_t count = ClientRequest_GetDocumentCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // Form stays empty: the server module creates no document forms to match by handle.
        auto record = std::make_unique<TDocumentRecord>(i);
        if (record->Level > 0) {
            const auto parent =
                std::find_if(records_.rbegin(), records_.rend(),
                             [&](const auto& r) { return r->Level < record->Level; });
            record->Parent = parent == records_.rend() ? nullptr : parent->get();
        }
        records_.push_back(std::move(record));
    }
}

void TDocumentCollection::RestrictToTree(std::uint32_t documentHandle) {
    const auto match = std::find_if(records_.rbegin(), records_.rend(), [&](const auto& r) {
        return r->DocumentHandle == documentHandle;
    });
    if (match == records_.rend()) {
        return;
    }
    const auto isRoot = [](const auto& r) { return r->Level <= 0; };
    // The walk back starts at the matching record itself, the walk forward just after it.
    const auto root = std::find_if(match, records_.rend(), isRoot);
    const auto first = std::prev((root == records_.rend() ? match : root).base());
    const auto end = std::find_if(match.base(), records_.end(), isRoot);

    std::vector<bool> kept;
    for (auto at = records_.begin(); at != records_.end(); ++at) {
        kept.push_back(at >= first && at < end);
    }
    Keep(kept);
}

void TDocumentCollection::KeepFlagged() {
    Keep(Marks(records_, &TDocumentRecord::Flag));
}

void TDocumentCollection::KeepAnswered() {
    Keep(Marks(records_, &TDocumentRecord::Answered));
}

void TDocumentCollection::Keep(const std::vector<bool>& kept) {
    std::vector<std::unique_ptr<TDocumentRecord>> remaining;
    std::unordered_set<const TDocumentRecord*> remainingRecords;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (kept[i]) {
            remainingRecords.insert(records_[i].get());
            remaining.push_back(std::move(records_[i]));
        }
    }
    for (const auto& record : remaining) {
        if (!remainingRecords.contains(record->Parent)) {
            record->Parent = nullptr;
        }
    }
    records_ = std::move(remaining);
}

std::uint32_t FindDocumentIdByName(std::string_view name) {
    TDocumentCollection documents;
    // An unanswered request reads as a root document of handle 0; left in, the last one would
    // become the tree of handle 0 and hide every real document.
    documents.KeepAnswered();
    documents.RestrictToTree(0);
    documents.KeepFlagged();
    const auto& records = documents.Records();
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return Rt_util::SameFileName(record->FileName, name);
    });
    return found == records.end() ? 0 : (*found)->DocumentId;
}
