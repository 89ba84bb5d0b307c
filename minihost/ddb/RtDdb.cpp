#include "host/ErrorText.h"
#include "host/Rt_ddb.h"

#include "host/Ddb_address.h"
#include "host/LineBreaks.h"
#include "minihost/ddb/DesignDatabase.h"
#include "minihost/ddb/Store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace Rt_ddb {

namespace {

using namespace minihost::ddb;

// Content moves between the database and memory in pieces of this size, so a stream's
// memory stays bounded whatever the document's size.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

std::int64_t RequireDocument(Connection& db, const Ddb_address::TDDBAddress& address) {
    const auto& name = address.RealAddress.GetProperty_Name();
    const auto folder = store::FindFolder(db, address.Folder);
    const auto id = folder ? store::FindDocument(db, *folder, name) : std::nullopt;
    if (!id) {
        throw std::runtime_error("cannot read: there is no " +
                                 store::Describe(db, address.Folder, name));
    }
    return *id;
}

// Reads inside one read transaction, so the lines all come from one version of the
// document even when it is replaced or deleted meanwhile.
class Reader {
public:
    explicit Reader(const Ddb_address::TDDBAddress& address)
        : db_(store::Open(address.Database)), transaction_(db_, false) {
        blob_.emplace(db_, "documents", "content", RequireDocument(db_, address), false);
        size_ = blob_->Size();
    }

    bool Eof() const { return pos_ == chunk_.size() && offset_ == size_; }

    bool ReadLn(std::string& line) {
        line.clear();
        if (Eof()) {
            return false;
        }
        while (pos_ < chunk_.size() || Fill()) {
            const char* const begin = chunk_.data() + pos_;
            const char* const end = chunk_.data() + chunk_.size();
            const char* const lineEnd = LineBreaks::FindLineEnd(begin, end);
            if (lineEnd == nullptr) {
                line.append(begin, end);
                pos_ = chunk_.size();
                continue;
            }
            line.append(begin, lineEnd);
            pos_ += static_cast<std::size_t>(lineEnd - begin) + 1;
            if (*lineEnd == '\r') {
                SkipLineFeed();
            }
            return true;
        }
        return true; // the last line, without a line end
    }

    void Close() {
        blob_->Close();
        transaction_.Commit();
    }

private:
    // The LF of a CR LF belongs to the line end just read, also when it starts the next
    // chunk: taken now, so that Eof stays exact.
    void SkipLineFeed() {
        if ((pos_ < chunk_.size() || Fill()) && chunk_[pos_] == '\n') {
            ++pos_;
        }
    }

    bool Fill() {
        const auto count = std::min<std::int64_t>(kChunkBytes, size_ - offset_);
        if (count == 0) {
            return false;
        }
        chunk_.resize(static_cast<std::size_t>(count));
        blob_->Read(chunk_.data(), static_cast<int>(count), offset_);
        offset_ += count;
        pos_ = 0;
        return true;
    }

    Connection db_;
    Transaction transaction_;
    std::optional<BlobHandle> blob_;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;
    std::string chunk_;
    std::size_t pos_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void SpillFailed(const char* doing) {
    throw std::runtime_error(std::string("text stream: ") + doing +
                             " the spill file failed: " + ErrorText::Of(errno));
}

// Collects the lines outside the database and puts the document in place in one short
// write transaction at Close. Holding a write transaction open while lines arrive would lock
// out every other writer of the file, and the generation run keeps two output streams of
// one database open together. Beyond one chunk, the lines wait in an anonymous temporary
// file, not in memory.
class Writer {
public:
    explicit Writer(const Ddb_address::TDDBAddress& address) : address_(address) {
        // Fails now, not at Close, when the document can never be written.
        auto db = store::Open(address_.Database);
        store::RequireFolder(db, address_.Folder);
        RefuseToReplaceOtherKinds();
    }

    void WriteLn(std::string_view line) {
        buffer_ += line;
        buffer_ += "\r\n";
        if (buffer_.size() >= kChunkBytes) {
            Spill();
        }
    }

    void Close() {
        RefuseToReplaceOtherKinds();
        auto db = store::Open(address_.Database);
        Transaction transaction(db, true);
        const auto folder = store::RequireFolder(db, address_.Folder);
        const auto& name = address_.RealAddress.GetProperty_Name();
        if (!spill_) {
            store::PutDocument(db, folder, name, kind_, std::nullopt, store::Content{buffer_, 0});
        } else {
            Spill();
            const auto id = store::PutDocument(db, folder, name, kind_, std::nullopt,
                                               store::Content{std::nullopt, spilled_});
            CopySpillInto(db, id);
        }
        transaction.Commit();
    }

private:
    // A text stream writes text documents. Whatever kind its address names (a report named
    // after a sheet's address carries the sheet's kind), it never turns a sheet or any other
    // document into text: that would destroy the user's design.
    void RefuseToReplaceOtherKinds() const {
        const auto& name = address_.RealAddress.GetProperty_Name();
        const auto existing =
            DesignDatabase::Open(address_.Database).FindDocument(address_.Folder, name);
        if (existing && existing->Kind != kind_) {
            throw std::runtime_error(
                "text stream: " +
                store::Describe(store::Open(address_.Database), address_.Folder, name) +
                " is a \"" + existing->Kind +
                "\" document; a text stream replaces text documents only");
        }
    }

    void Spill() {
        if (!spill_) {
            spill_.reset(std::tmpfile());
            if (!spill_) {
                SpillFailed("creating");
            }
        }
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), spill_.get()) != buffer_.size()) {
            SpillFailed("writing");
        }
        spilled_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
    }

    void CopySpillInto(Connection& db, std::int64_t id) {
        if (std::fflush(spill_.get()) != 0 || std::fseek(spill_.get(), 0, SEEK_SET) != 0) {
            SpillFailed("rewinding");
        }
        BlobHandle blob(db, "documents", "content", id, true);
        std::string chunk(kChunkBytes, '\0');
        for (std::int64_t offset = 0; offset < spilled_;) {
            const auto count = std::fread(chunk.data(), 1, chunk.size(), spill_.get());
            if (count == 0) {
                SpillFailed("reading");
            }
            blob.Write(chunk.data(), static_cast<int>(count), offset);
            offset += static_cast<std::int64_t>(count);
        }
        blob.Close();
    }

    Ddb_address::TDDBAddress address_;
    const std::string kind_ = "Text";
    std::string buffer_;
    std::unique_ptr<std::FILE, FileCloser> spill_;
    std::int64_t spilled_ = 0;
};

} // namespace

struct TTextStream::TState {
    std::optional<Ddb_address::TDDBAddress> address;
    std::string user;
    std::unique_ptr<Reader> reader;
    std::unique_ptr<Writer> writer;

    const Ddb_address::TDDBAddress& Bound() const {
        if (!address) {
            throw std::logic_error("text stream is not bound to a document");
        }
        return *address;
    }
};

TTextStream::TTextStream() : state_(std::make_unique<TState>()) {}

TTextStream::~TTextStream() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; a caller who needs the outcome calls Close itself.
    }
}

void TTextStream::Reset() {
    const auto& address = state_->Bound();
    Close();
    state_->reader = std::make_unique<Reader>(address);
}

void TTextStream::Rewrite() {
    const auto& address = state_->Bound();
    Close();
    state_->writer = std::make_unique<Writer>(address);
}

bool TTextStream::ReadLn(std::string& line) {
    if (!state_->reader) {
        throw std::logic_error("text stream is not open for reading");
    }
    return state_->reader->ReadLn(line);
}

bool TTextStream::Eof() const {
    if (!state_->reader) {
        throw std::logic_error("text stream is not open for reading");
    }
    return state_->reader->Eof();
}

void TTextStream::WriteLn(std::string_view line) {
    if (!state_->writer) {
        throw std::logic_error("text stream is not open for writing");
    }
    state_->writer->WriteLn(line);
}

void TTextStream::Close() {
    // Taken out first: a stream whose close fails is closed all the same.
    if (auto reader = std::move(state_->reader)) {
        reader->Close();
    }
    if (auto writer = std::move(state_->writer)) {
        writer->Close();
    }
}

bool TTextStream::IsOpen() const {
    return state_->reader || state_->writer;
}

void AssignDDB(TTextStream& stream, std::string_view addressText, std::string_view user) {
    if (stream.IsOpen()) {
        throw std::logic_error("an open text stream cannot be bound to another document");
    }
    Ddb_address::TDDBAddress address;
    address.Import_FromParameters(addressText);
    stream.state_->address = std::move(address);
    stream.state_->user = user;
}

} // namespace Rt_ddb
