#pragma once

#include "host/InputError.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Addresses of documents in the design database.
namespace Ddb_address {

/// The document part of an address: its name (with extension).
class TRealAddress {
public:
    const std::string& GetProperty_Name() const { return name_; }
    void SetProperty_Name(std::string_view name) { name_ = std::string(name); }

private:
    std::string name_;
};

/// Names one document of a design database. Its text form (the parameter form) is
///   DDB::<database file>::<object id>::<object field>::<kind>::<folder>\<document name>
/// with "\" between folder levels and no "\" when the document lies at the top. It holds no
/// "|", so it travels as a parameter value, and it ends with the document name, so its
/// extension is the document's. The document name must not be empty nor contain "\", "/",
/// ":", "|" or NUL, nor may a folder level; the kind must not contain ":" or "|"; the
/// database file must not be empty, contain "|" or "::", nor begin or end with ":".
/// Documents are found by folder and name (without regard to ASCII case), not by ObjectId.
class TDDBAddress {
public:
    std::string Database;       ///< the design database file
    std::int32_t ObjectId = -1; ///< the document's row identifier; -1 for a new document
    std::int32_t ObjectField = 0;
    std::string Kind;   ///< the document kind ("Sch" for schematic sheets, "Text")
    std::string Folder; ///< the folder path inside the database, "\" between levels
    TRealAddress RealAddress;

    /// Replaces every field by those of an address in text form; throws
    /// TInputError saying what is wrong when the text is not one.
    void Import_FromParameters(std::string_view text);

    /// The address in text form; throws TInputError when a field breaks the rules
    /// above, as the text would then not name the document.
    std::string GetProperty_AsParameters() const;
};

} // namespace Ddb_address
