#pragma once

#include "engine/LineSink.h"

#include <cstdio>
#include <string>

namespace engine {

/// Writes lines to a file, each ended by CR LF, through a large buffer.
///
/// A named file is never written in place: the lines go to a new temporary file beside it,
/// which `Commit` moves over the destination in one rename. So a run that fails half-way,
/// or never commits, leaves whatever file was there before untouched, and no temporary file
/// behind. A destination that exists and is not a regular file (a device such as /dev/null,
/// a pipe) cannot be replaced that way and is written directly. A destination that is a
/// symbolic link has the file it points to replaced, so the link stays.
class TFileLineSink final : public ILineSink {
public:
    /// Creates the temporary file beside `path`; throws std::runtime_error naming `path`
    /// when it cannot be created.
    explicit TFileLineSink(const std::string& path);

    /// Wraps an open stream that the caller keeps (standard output); `name` names it in
    /// messages.
    TFileLineSink(std::FILE* stream, std::string name);

    /// Writes out what is buffered and closes the file (a stream the caller keeps is only
    /// flushed); removes the temporary file unless it was committed.
    ~TFileLineSink() override;

    /// One sink owns its file and its temporary file, so it can be moved but not copied. The
    /// sink moved from holds nothing any more: it may only be destroyed or assigned to.
    /// Assigning to a sink first ends what it held, as its destructor would.
    TFileLineSink(TFileLineSink&& other) noexcept;
    TFileLineSink& operator=(TFileLineSink&& other) noexcept;
    TFileLineSink(const TFileLineSink&) = delete;
    TFileLineSink& operator=(const TFileLineSink&) = delete;

    void WriteLine(std::string_view line) override;

    /// Writes out what is buffered, makes it durable and closes the file; throws
    /// std::runtime_error naming the destination when any write failed, so that a full disk
    /// is never reported as success. The destination is not touched yet.
    void Close();

    /// Closes the file if still open, then moves it over the destination. Throws
    /// std::runtime_error naming the destination when either fails; the destination then
    /// keeps what it held before.
    void Commit();

private:
    void Flush();
    void Discard();
    void Release();

    std::string path_;      ///< the destination, as named by the caller
    std::string target_;    ///< the file to replace (symbolic links followed)
    std::string temporary_; ///< empty when writing directly
    std::FILE* file_;
    bool owned_;
    bool failed_ = false;
    int error_ = 0;
    std::string buffer_;
};

} // namespace engine
