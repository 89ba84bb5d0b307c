#pragma once

#include "settings/PartsListParametersModel.h"

#include <string>

/// Loads a settings file into the form: the Included list as the file names it (the
/// Available list's selection is cleared first, so that only the file decides), the file
/// name, the switches (ticked unless the value is "false" in any case), the sort item and
/// the separator text (a valid separator as its plain decimal number: "0032" and "+32" give
/// "32"). Returns true when the file exists and every value is valid. A file that does not
/// exist (or is no regular file) gives false at once, with no message and the form
/// unchanged. Invalid values are replaced (sort "Part Field 1", separator "32"), and one
/// warning names every kind of problem, one per line. An `IncludedFields` count above the
/// catalogue's 29 fields reads only the first 29 keys and counts as invalid. A file that
/// cannot be read at all gives false with the warning "The parameter file could not be
/// read"; the form keeps what was set up to then.
bool ReadParametersFromFile(TPartsListParametersModel& form, const std::string& fileName);

/// Saves the form into a settings file: the sections `AvailableFields`, `IncludedFields`,
/// `Output` and `Miscellaneous` are written anew behind the file's other content, which
/// stays as it was. The file is replaced once, as a whole: when anything cannot be written
/// (a value with a line break, a full disk), the file keeps what it held before. Failures to
/// write are not reported.
void SaveParametersToFile(const TPartsListParametersModel& form, const std::string& fileName);
