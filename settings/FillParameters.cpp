#include "settings/FillParameters.h"

#include "host/Rt_util.h"
#include "settings/DecimalNumber.h"

#include <optional>

namespace {

// The separator field accepts blanks between its digits, and a field left empty is no
// number either; such a field means the default blank, as it does in a settings file.
std::uint8_t SeparatorCode(const std::string& text) {
    const std::optional<long> number = ParseDecimal(Rt_util::Trim(Rt_util::ShortString(text)));
    if (!number) {
        return 0;
    }
    return static_cast<std::uint8_t>(static_cast<unsigned long>(*number) & 0xFFu);
}

} // namespace

TVxPartsListParameters FillParameters(const TPartsListParametersModel& form) {
    TVxPartsListParameters parameters;
    for (const std::string& field : form.Included()) {
        parameters.IncludedFields.push_back(Rt_util::ShortString(field));
    }
    parameters.AvailableFields = form.Available();
    parameters.Separator = SeparatorCode(form.SeparatorText);
    if (form.SortIndex() < 0) {
        parameters.SortField = kDefaultSortField;
    } else {
        parameters.SortField =
            Rt_util::ShortString(form.SortNames()[static_cast<std::size_t>(form.SortIndex())]);
    }
    if (parameters.SortField.empty()) {
        parameters.SortField = kDefaultSortField;
    }
    if (parameters.Separator == 0) {
        parameters.Separator = kDefaultSeparator;
    }
    parameters.FileName = Rt_util::ShortString(form.FileName);
    parameters.CompressedDesignators = form.CompressedDesignators;
    parameters.GenerateText = form.GenerateText;
    parameters.GenerateCSV = form.GenerateCSV;
    parameters.PrintHeaders = form.PrintHeaders;
    return parameters;
}
