#pragma once

#include <memory>
#include <string>
#include <string_view>

/// Text streams over design-database documents, line by line.
namespace Rt_ddb {

/// A text stream bound to one document. Reading gets the document's lines in order (a line
/// ends in LF, with or without CR before it). Writing creates the document empty (replacing
/// one of the same name) and adds lines, each ended by CR LF; the document becomes visible
/// whole when the stream is closed. Every database failure is raised as std::runtime_error
/// with the database's message.
class TTextStream {
public:
    TTextStream();
    ~TTextStream(); ///< closes the stream if still open
    TTextStream(const TTextStream&) = delete;
    TTextStream& operator=(const TTextStream&) = delete;

    /// Opens the bound document for reading; throws when it does not exist.
    void Reset();
    /// Creates the bound document empty for writing.
    void Rewrite();
    /// Reads the next line into `line` (without its line end); false at the end.
    bool ReadLn(std::string& line);
    bool Eof() const;
    void WriteLn(std::string_view line);
    /// Ends reading, or makes the written document visible; a stream that is not open is
    /// left alone.
    void Close();
    bool IsOpen() const;

    struct TState;

private:
    friend void AssignDDB(TTextStream&, std::string_view, std::string_view);
    std::unique_ptr<TState> state_;
};

/// Binds the (closed) stream to the document that the address text names, for `user`.
/// Throws std::invalid_argument when the text is not an address.
void AssignDDB(TTextStream& stream, std::string_view addressText, std::string_view user);

} // namespace Rt_ddb
