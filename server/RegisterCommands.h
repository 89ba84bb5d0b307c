#pragma once

/// Fills the command table with this system's one command, "GenerateConsolidatedPartsList",
/// whose handler is the generation command, and sorts it. Creates the table first.
void RegisterCommands();
