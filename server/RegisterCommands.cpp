#include "server/RegisterCommands.h"

#include "run/GenerateConsolidatedPartsList.h"
#include "server/CommandLauncherTable.h"

void RegisterCommands() {
    CreateCommandTable();
    RegisterCommand("GenerateConsolidatedPartsList", GenerateConsolidatedPartsList);
    // Lookups search the sorted names: every registration comes before the sort.
    SortCommandTable();
}
