#pragma once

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
/// extension is the document's.
class TDDBAddress {
public:
    std::string Database;       ///< the design database file
    std::int32_t ObjectId = -1; ///< the document's object identifier; -1 for a new document
    std::int32_t ObjectField = 0;
    std::string Kind;   ///< the document kind ("Sch" for schematic sheets, "Text")
    std::string Folder; ///< the folder path inside the database, "\" between levels
    TRealAddress RealAddress;

    /// Replaces every field by those of an address in text form; throws
    /// std::invalid_argument saying what is wrong when the text is not one.
    void Import_FromParameters(std::string_view text);

    /// The address in text form.
    std::string GetProperty_AsParameters() const;
};

} // namespace Ddb_address
