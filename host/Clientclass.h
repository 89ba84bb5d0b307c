#pragma once

#include <cstdint>
#include <string>

/// The host client's document entities.
namespace Clientclass {

/// A view of one entity of the client's document tree: a document or the folder that holds
/// a project. `Load` fills the fields from the client's current state.
class TDocumentEntity {
public:
    explicit TDocumentEntity(std::uint32_t handle) : OwnHandle(handle) {}
    virtual ~TDocumentEntity() = default;

    /// Reads the entity that `OwnHandle` names from the client's current state; an unknown
    /// handle gives empty texts and an owner of 0. `refresh` asks the client to re-read the
    /// design database first.
    virtual void Load(bool refresh);

    std::string DocumentKind;      ///< "Sch" for a schematic sheet, "Folder" for a folder
    std::string FullAddress;       ///< the design-database address in text form; "" for a folder
    std::uint32_t OwnHandle;       ///< the entity shown; set it and `Load` again to move
    std::uint32_t OwnerHandle = 0; ///< parent sheet of a sub-sheet, folder of a top sheet
};

} // namespace Clientclass
