#pragma once

/// The generation run: builds the consolidated parts lists of the project of the current
/// schematic document, as `PartsListParameters` asks, into the design database beside the
/// project's top sheet. Every step is logged to `ProgressLog()`; every problem sets the
/// error flag and is put at the head of the log. It passes no failure on.
void GetPartsLists();
