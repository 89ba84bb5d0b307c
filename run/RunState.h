#pragma once

#include "engine/ProgressLog.h"
#include "settings/VxPartsListParameters.h"

/// The progress log and error flag of the generation command: cleared and started by the
/// command, handed to the run it starts, shown by the command afterwards. They outlive a run
/// until the next command.
engine::TProgressLog& ProgressLog();

/// The parameters of the command in progress, owned by the command; null outside a command.
/// Only the run's entry point without arguments reads them.
extern const TVxPartsListParameters* PartsListParameters;
