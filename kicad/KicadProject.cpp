/*
 * Builds a TKicadProject by walking the sheet hierarchy depth first from the root schematic.
 * TProjectReader loads each file at most once, keyed by its identity. It walks every sheet
 * instance with the path, legacy path, in-BOM and DNP state that instance inherits. It turns each
 * counted placed symbol into one component per reference. A chain of file identities from the root
 * down catches a sheet that includes itself, and a counter caps the sheet instances. A reader
 * serves one Read, which moves the built project out.
 */
#include "kicad/KicadProject.h"

#include "host/InputError.h"
#include "kicad/DiskSchematicFiles.h"
#include "kicad/SchematicFile.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kicad {

namespace {

// The test is case sensitive, so a property named "reference" still counts as a user field.
bool IsUserField(std::string_view name) {
    return name != "Reference" && name != "Value" && name != "Footprint" && name != "Datasheet" &&
           name != "Description" && !name.starts_with("ki_") && !name.starts_with("Sheet");
}

// A missing property and an empty one both give an empty string; with duplicate names the first
// one wins.
std::string PropertyOrEmpty(const TPlacedSymbol& symbol, std::string_view name) {
    const std::string* value = symbol.Property(name);
    return value != nullptr ? *value : std::string();
}

// One sheet instance: where it stands in the hierarchy and what the sheets above it say.
struct TSheetInstance {
    std::string path;       ///< "/root-uuid/sheet-uuid/...", as KiCad 7 and later name it
    std::string legacyPath; ///< "/sheet-uuid/..." without the root, as KiCad 6 names it
    // AND-ed down the hierarchy: false once this sheet or any sheet above it is out of the BOM.
    bool inBom = true;
    // OR-ed down the hierarchy: true once this sheet or any sheet above it is marked dnp.
    bool dnp = false;
    std::size_t index = 0; ///< in TKicadProject::sheets
};

class TProjectReader {
public:
    explicit TProjectReader(ISchematicFiles& files) : files_(files) {}

    // The root's path is "/" plus its uuid and its legacy path is empty, so a child sheet S gets
    // "/R/S" and "/S". The root's identity goes on the chain before the walk, so a sheet that uses
    // the root file is refused.
    TKicadProject Read(const std::filesystem::path& rootPath) {
        const TSchematicFile* root = Load(rootPath, files_.Identity(rootPath));
        if (root == nullptr) {
            throw TInputError(rootPath.string() + ": there is no such file");
        }
        root_ = root;
        TSheetInstance instance;
        instance.path = "/" + root->uuid;
        project_.sheets.push_back({rootPath.filename().string(), std::nullopt});
        chain_.push_back(files_.Identity(rootPath));
        Walk(*root, rootPath, instance);
        return std::move(project_);
    }

private:
    // The file of that identity, read once however many sheets use it; null when there is
    // no such file.
    const TSchematicFile* Load(const std::filesystem::path& path, const std::string& identity) {
        // Every instance of a shared file gets the same parsed object; instances differ only in
        // the TSheetInstance passed to Walk.
        if (const auto known = loaded_.find(identity); known != loaded_.end()) {
            return known->second.get();
        }
        std::optional<std::string> text = files_.Read(path);
        if (!text) {
            return nullptr;
        }
        auto file =
            std::make_unique<TSchematicFile>(ReadSchematicFile(std::move(*text), path.string()));
        const TSchematicFile* result = file.get();
        loaded_.emplace(identity, std::move(file));
        // Only first loads are recorded, so each file appears once, and the root comes first
        // because Read loads it first.
        project_.files.push_back(path);
        return result;
    }

    void Walk(const TSchematicFile& file, const std::filesystem::path& path,
              const TSheetInstance& instance) {
        // The root counts and the check runs on entry, so with a limit of 100000 the 100001st
        // instance throws.
        if (++sheetInstances_ > kMaxSheetInstances) {
            throw TInputError(path.string() + ": the project has more than " +
                              std::to_string(kMaxSheetInstances) +
                              " sheet instances; its sheets use each other's files too often "
                              "to be a real design");
        }
        // Symbols come before sub-sheets, which fixes the component and sheet order the project
        // promises.
        for (const TPlacedSymbol& symbol : file.symbols) {
            AddSymbol(file, symbol, instance);
        }
        for (const TSheetNode& sheet : file.sheets) {
            // A sheet file is resolved against the folder of the file that uses it, not the root's
            // folder.
            const std::filesystem::path subPath = path.parent_path() / sheet.file;
            const std::string identity = files_.Identity(subPath);
            const std::string uses = file.Where(sheet.offset) + ": the sheet \"" + sheet.name +
                                     "\" uses the sheet file \"" + sheet.file + "\"";
            // The chain holds only this instance's ancestors and itself, so two sibling sheets may
            // share a file, while A using B using A is refused.
            if (std::find(chain_.begin(), chain_.end(), identity) != chain_.end()) {
                throw TInputError(uses + ", which holds this sheet itself (directly or through "
                                         "its sub-sheets); a sheet cannot include itself");
            }
            const TSchematicFile* sub = Load(subPath, identity);
            if (sub == nullptr) {
                throw TInputError(uses + ", which does not exist (looked for at " +
                                  subPath.string() + ")");
            }
            TSheetInstance subInstance;
            // Example: under root R, sheet S and then T give path "/R/S/T" and legacy path "/S/T".
            subInstance.path = instance.path + "/" + sheet.uuid;
            subInstance.legacyPath = instance.legacyPath + "/" + sheet.uuid;
            subInstance.inBom = instance.inBom && sheet.inBom;
            subInstance.dnp = instance.dnp || sheet.dnp;
            // This is taken before the push, so it equals the new sheet's position; its parent is
            // the current instance.
            subInstance.index = project_.sheets.size();
            project_.sheets.push_back({sheet.name, instance.index});
            // Push before recursing and pop after, so the chain always mirrors the current
            // descent.
            chain_.push_back(identity);
            Walk(*sub, subPath, subInstance);
            chain_.pop_back();
        }
    }

    // Tries the KiCad 7 entry whose path equals this instance's full path, under any project name.
    // Then it tries the root's KiCad 6 map, keyed by legacy path plus symbol uuid, such as
    // "/S/T/U". Last comes the symbol's own Reference. A matching entry wins even if its reference
    // is empty.
    std::string Reference(const TPlacedSymbol& symbol, const TSheetInstance& instance) const {
        for (const TSymbolInstance& entry : symbol.instances) {
            if (entry.path == instance.path) {
                return entry.reference;
            }
        }
        if (!root_->symbolInstances.empty()) {
            const auto entry = root_->symbolInstances.find(instance.legacyPath + "/" + symbol.uuid);
            if (entry != root_->symbolInstances.end()) {
                return entry->second;
            }
        }
        return PropertyOrEmpty(symbol, "Reference");
    }

    void AddSymbol(const TSchematicFile& file, const TPlacedSymbol& symbol,
                   const TSheetInstance& instance) {
        // A left-out symbol contributes neither a component nor user field names.
        if (!instance.inBom || !symbol.inBom) {
            return;
        }
        // Looked up by lib_name when present, else by lib_id. When nothing is found the symbol
        // still counts but gets no library description.
        const auto library =
            file.librarySymbols.find(symbol.libName.empty() ? symbol.libId : symbol.libName);
        if (library != file.librarySymbols.end() && library->second.power) {
            return;
        }
        std::string reference = Reference(symbol, instance);
        // Tested on the reference resolved for this instance, so an instance entry decides.
        if (reference.starts_with('#')) {
            return;
        }
        // Names are gathered before the duplicate check, so later units of a reference still add
        // their field names even though their values are dropped.
        for (const TSchematicProperty& property : symbol.properties) {
            if (IsUserField(property.name) && userFieldNames_.insert(property.name).second) {
                project_.userFieldNames.push_back(property.name);
            }
        }
        // The first unit met under a reference makes the component; any later unit with that
        // reference, in any instance, is skipped.
        if (!componentRows_.try_emplace(reference, project_.components.size()).second) {
            return;
        }
        TKicadComponent& component = project_.components.emplace_back();
        component.reference = std::move(reference);
        component.value = PropertyOrEmpty(symbol, "Value");
        component.datasheet = PropertyOrEmpty(symbol, "Datasheet");
        if (component.datasheet == "~") {
            component.datasheet.clear();
        }
        // A Description property wins even when empty; only its absence falls back to the library
        // description.
        if (const std::string* description = symbol.Property("Description")) {
            component.description = *description;
        } else if (library != file.librarySymbols.end()) {
            component.description = library->second.description;
        }
        component.footprint = PropertyOrEmpty(symbol, "Footprint");
        component.libId = symbol.libId;
        component.dnp = symbol.dnp || instance.dnp;
        component.sheet = instance.index;
        // Within one symbol only the first property of a name becomes a field, as with Property's
        // first match.
        for (const TSchematicProperty& property : symbol.properties) {
            const auto sameName = [&property](const TKicadField& field) {
                return field.name == property.name;
            };
            if (IsUserField(property.name) &&
                std::none_of(component.userFields.begin(), component.userFields.end(), sameName)) {
                component.userFields.push_back({property.name, property.value});
            }
        }
    }

    ISchematicFiles& files_;
    std::unordered_map<std::string, std::unique_ptr<TSchematicFile>> loaded_;
    const TSchematicFile* root_ = nullptr;
    std::vector<std::string> chain_; // the identities of the files from the root down
    // Counts every Walk call over the whole read, the root included.
    std::size_t sheetInstances_ = 0;
    TKicadProject project_;
    std::unordered_map<std::string, std::size_t> componentRows_;
    // Mirrors project_.userFieldNames for constant-time duplicate checks.
    std::unordered_set<std::string> userFieldNames_;
};

} // namespace

TKicadProject ReadKicadProject(const std::filesystem::path& root, ISchematicFiles& files) {
    return TProjectReader(files).Read(root);
}

TKicadProject ReadKicadProject(const std::filesystem::path& root) {
    TDiskSchematicFiles files;
    return ReadKicadProject(root, files);
}

} // namespace kicad
