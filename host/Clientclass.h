#pragma once

#include <cstdint>
#include <string>

/// The host client's document entities.
namespace Clientclass {

/// A view of one entity of the client's document tree: a document or the folder that holds
/// a project. `Load` fills the fields from the client's current state.
class TDocumentEntity {
public:
    explicit TDocumentEntity(std::uint32_t handle) : Handle(handle) {}
    virtual ~TDocumentEntity() = default;

    /// Reads the entity named by `Handle`; an unknown handle gives empty fields and 0 for
    /// both handles. `refresh` asks the client to re-read its own state first.
    virtual void Load(bool refresh);

    std::uint32_t Handle;     ///< the entity this view shows
    std::string DocumentKind; ///< "Sch" for a schematic sheet, "Folder" for a folder
    std::string FullAddress;  ///< the design-database address in text form
    std::uint32_t OwnHandle = 0;
    std::uint32_t OwnerHandle = 0; ///< parent sheet of a sub-sheet, folder of a top sheet
};

} // namespace Clientclass
