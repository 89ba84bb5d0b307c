/*
 * Parses and formats design-database addresses of the form kForm. Import_FromParameters splits off
 * five fields, each ended by "::", splits the rest at its last backslash into folder and name, and
 * checks each part with the minihost::ddb checks; the object is assigned only after every check
 * passes, so a failed parse leaves it unchanged. GetProperty_AsParameters runs the same checks
 * before joining the fields.
 */
#include "host/Ddb_address.h"

#include "host/InputError.h"
#include "minihost/ddb/Names.h"

#include <charconv>
#include <stdexcept>

namespace Ddb_address {

namespace {

constexpr std::string_view kPrefix = "DDB";
constexpr std::string_view kSeparator = "::";
constexpr const char* kForm =
    "DDB::<database file>::<object id>::<object field>::<kind>::<folder>\\<document name>";

// Every complaint names the whole address text, shown through minihost::ddb::Shown.
[[noreturn]] void Malformed(std::string_view text, std::string_view problem) {
    throw TInputError("design-database address \"" + minihost::ddb::Shown(text) +
                      "\": " + std::string(problem));
}

std::int32_t ParseNumber(std::string_view text, std::string_view field, std::string_view what) {
    std::int32_t value = 0;
    const auto* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // from_chars rejects "+" and spaces, stop != end rejects trailing text, and overflow gives an
    // error; "-3" passes, "12x" fails.
    if (field.empty() || error != std::errc() || stop != end) {
        Malformed(text, std::string(what) + " \"" + std::string(field) +
                            "\" is not a 32-bit whole number");
    }
    return value;
}

// Runs a check of minihost::ddb and reports its complaint as one about the address.
template <typename Check> void Within(std::string_view text, Check check) {
    // Only TInputError is turned into an address complaint; other exceptions pass through
    // unchanged.
    try {
        check();
    } catch (const TInputError& e) {
        Malformed(text, e.what());
    }
}

} // namespace

void TDDBAddress::Import_FromParameters(std::string_view text) {
    if (text.find('|') != std::string_view::npos) {
        Malformed(text, "an address must not contain \"|\"");
    }
    std::string_view fields[5];
    std::string_view rest = text;
    // Each of the five fields must be followed by "::": "DDB::a.ddb::5::0::Sch::Proj\\S1" gives
    // DDB, a.ddb, 5, 0, Sch and leaves "Proj\\S1".
    for (auto& field : fields) {
        const auto cut = rest.find(kSeparator);
        if (cut == std::string_view::npos) {
            Malformed(text, std::string("too few fields; the form is ") + kForm);
        }
        field = rest.substr(0, cut);
        rest.remove_prefix(cut + kSeparator.size());
    }
    if (fields[0] != kPrefix) {
        Malformed(text, "it does not begin with \"DDB::\"");
    }
    // The last backslash splits "Proj\\S1" into folder "Proj" and name "S1"; without a backslash
    // the folder is empty and the whole rest is the name.
    const auto cut = rest.rfind('\\');
    const auto folder = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
    const auto name = cut == std::string_view::npos ? rest : rest.substr(cut + 1);

    TDDBAddress read;
    Within(text, [&] { minihost::ddb::CheckDatabasePath(fields[1]); });
    read.Database = fields[1];
    read.ObjectId = ParseNumber(text, fields[2], "object id");
    read.ObjectField = ParseNumber(text, fields[3], "object field");
    Within(text, [&] { minihost::ddb::CheckKind(fields[4], true); });
    read.Kind = fields[4];
    // A leading backslash would give an empty folder with a cut, so it is refused.
    if (cut != std::string_view::npos && folder.empty()) {
        Malformed(text, "a document at the top has no \"\\\" before its name");
    }
    Within(text, [&] { minihost::ddb::SplitFolderPath(folder); });
    read.Folder = folder;
    Within(text, [&] { minihost::ddb::CheckName(name); });
    read.RealAddress.SetProperty_Name(name);
    *this = std::move(read);
}

std::string TDDBAddress::GetProperty_AsParameters() const {
    // Every check runs before any text is built, so a bad field throws rather than yielding a
    // partial address.
    minihost::ddb::CheckDatabasePath(Database);
    minihost::ddb::CheckKind(Kind, true);
    minihost::ddb::SplitFolderPath(Folder);
    minihost::ddb::CheckName(RealAddress.GetProperty_Name());
    std::string text(kPrefix);
    for (const auto& field :
         {Database, std::to_string(ObjectId), std::to_string(ObjectField), Kind}) {
        text += kSeparator;
        text += field;
    }
    text += kSeparator;
    text += minihost::ddb::JoinFolderAndName(Folder, RealAddress.GetProperty_Name());
    return text;
}

} // namespace Ddb_address
