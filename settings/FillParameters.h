#pragma once

#include "settings/PartsListParametersModel.h"
#include "settings/VxPartsListParameters.h"

/// The run's parameters as the form holds them: the Included entries (each cut to 255
/// characters) and the Available entries in list order; the separator text, trimmed, as a
/// decimal number of which the low eight bits count, where 0 and a text that is not a number
/// (empty, blank, "3 2", "x") give 32; the current sort item, or "Part Field 1" when there is
/// none; the file name, cut to 255 characters; and the four switches.
TVxPartsListParameters FillParameters(const TPartsListParametersModel& form);
