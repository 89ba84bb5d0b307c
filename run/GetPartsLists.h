#pragma once

#include "engine/ProgressLog.h"
#include "settings/VxPartsListParameters.h"

/// The generation run: builds the consolidated parts lists of the project of the current
/// schematic document, as `parameters` asks, into the design database beside the project's
/// top sheet. Every step is logged to `log`; every problem sets its error flag and is put at
/// the head of it, a failure of any kind as one line however many steps fail. It passes no
/// failure on: whatever happens, the documents it opened are closed, the temporary bill of
/// materials is deleted and the screen's cursor is put back.
void GetPartsLists(const TVxPartsListParameters& parameters, engine::TProgressLog& log);

/// The run of the command in progress: its `PartsListParameters`, logged to `ProgressLog()`.
/// Outside a command it only reports a failure there.
void GetPartsLists();
