#include "run/OutputDocumentNames.h"

#include "host/Rt_util.h"
#include "run/TextAddressBeside.h"

TOutputDocumentNames OutputDocumentNames(std::string_view topSheetAddress,
                                         std::string_view fileName) {
    // Parsed even when only the default name is wanted, so that a top sheet without a valid
    // address fails the run whether or not a file name was chosen.
    Ddb_address::TDDBAddress beside = TextAddressBeside(topSheetAddress);
    std::string text;
    if (fileName.empty()) {
        text = Rt_util::ForceFileNameExtension(topSheetAddress, "TXT");
    } else {
        beside.RealAddress.SetProperty_Name(Rt_util::ShortString(fileName));
        text = Rt_util::ShortString(beside.GetProperty_AsParameters());
    }
    std::string csv = Rt_util::ForceFileNameExtension(text, "CSV");
    return {std::move(text), std::move(csv)};
}
