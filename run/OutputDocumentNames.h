#pragma once

#include <string>
#include <string_view>

/// The address texts of the documents a run writes its reports to.
struct TOutputDocumentNames {
    std::string text;
    std::string csv; ///< the text report's address with the extension "CSV"
};

/// The reports' documents beside the top sheet that `topSheetAddress` names: without a
/// `fileName`, the sheet's own address with the extension "TXT"; with one, a text document of
/// that name (cut to 255 characters) in the sheet's folder. Throws as TDDBAddress does when
/// the top sheet's address is not one, or when `fileName` cannot name a document.
TOutputDocumentNames OutputDocumentNames(std::string_view topSheetAddress,
                                         std::string_view fileName);
