#pragma once

#include "host/InputError.h"

#include <memory>
#include <string>
#include <string_view>

/// Text streams over design-database documents, line by line.
namespace Rt_ddb {

/// A text stream bound to one document. Reading gets the document's lines in order (LF, CR LF
/// and a lone CR each end a line; a last line without a line end counts) as one
/// version of the document, even if it changes meanwhile. Writing creates the document empty
/// as a text document ("Text", whatever kind the address names; no owner), replacing a text
/// document of the same name in that folder but never a document of another kind, and adds
/// lines, each ended by CR LF; the document becomes
/// visible whole when the stream is closed. Bytes pass unchanged. Every database failure
/// is raised as std::runtime_error with the database's message; using a stream that is not
/// bound, or not open in the needed direction, raises std::logic_error.
class TTextStream {
public:
    TTextStream();
    ~TTextStream(); ///< closes the stream if still open (what was written is kept), silently
    TTextStream(const TTextStream&) = delete;
    TTextStream& operator=(const TTextStream&) = delete;

    /// Opens the bound document for reading; throws when it does not exist. An open stream
    /// is closed first.
    void Reset();
    /// Opens the bound document for writing: at Close it is created, or replaces the text
    /// document of that name, holding the lines written (none: empty). Throws when its
    /// database or folder does not exist, or when a document of another kind has that name.
    /// An open stream is closed first.
    void Rewrite();
    /// Reads the next line into `line` (without its line end); false at the end.
    bool ReadLn(std::string& line);
    bool Eof() const;
    void WriteLn(std::string_view line);
    /// Ends reading, or makes the written document visible; a stream that is not open is
    /// left alone. The stream is closed afterwards even when this throws.
    void Close();
    bool IsOpen() const;

    struct TState;

private:
    friend void AssignDDB(TTextStream&, std::string_view, std::string_view);
    std::unique_ptr<TState> state_;
};

/// Binds the (closed) stream to the document that the address text names, for `user`.
/// Throws TInputError when the text is not an address, std::logic_error when the
/// stream is open.
void AssignDDB(TTextStream& stream, std::string_view addressText, std::string_view user);

} // namespace Rt_ddb
