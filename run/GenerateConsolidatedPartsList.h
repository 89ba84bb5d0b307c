#pragma once

class TDocumentForm;

/// The command "GenerateConsolidatedPartsList": settles the parameters from the settings file
/// that the launch parameter "ParameterFile" names, or from the parameters dialog; runs the
/// generation under a catch-all; and ends with the processing complete dialog, which shows
/// the progress log when the run reported a problem. A cancelled dialog ends the command
/// without a run. `documentForm` (the launch's target) is not used; `parameters` is the
/// launch's zero-terminated parameter text.
void GenerateConsolidatedPartsList(TDocumentForm* documentForm, const char* parameters);

/// The run the command calls: GetPartsLists(). Tests put another one in place to see how the
/// command copes with a run that fails.
extern void (*PartsListsRun)();
