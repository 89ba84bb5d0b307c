/*
 * Climbs owner handles from an entity while each loaded document is a schematic sheet, keeping the
 * last sheet's handle and full address.
 */
#include "run/FindTopLevelSheet.h"

#include "host/Clientclass.h"
#include "host/Rt_util.h"

#include <set>

std::uint32_t FindTopLevelSheet(std::uint32_t entity, std::string& fullAddress) {
    fullAddress.clear();
    if (entity == 0) {
        return 0;
    }
    Clientclass::TDocumentEntity document(entity);
    document.Load(false);
    std::uint32_t result = entity;
    std::set<std::uint32_t> seen;
    // A chain of owners that comes back on itself ends where it repeats.
    while (Rt_util::StringsEqual(document.DocumentKind, "Sch") &&
           seen.insert(document.OwnHandle).second) {
        fullAddress = Rt_util::ShortString(document.FullAddress);
        result = document.OwnHandle;
        // Loading with the owner's handle moves one level up; an owner that is not a sheet ends
        // the loop and keeps the previous result.
        document.OwnHandle = document.OwnerHandle;
        document.Load(false);
    }
    return result;
}
