#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDocumentForm;

/// A command handler: the launch's target document form (none in this system) and the
/// launch's zero-terminated parameter text, "$Description" already removed.
using TCommandHandler = void (*)(TDocumentForm* documentForm, const char* parameters);

/// One command of the table: its handler and whether it may be launched now. The name is the
/// key the table keeps it under.
struct TCommandLauncher {
    bool Enabled = true;
    TCommandHandler Handler = nullptr;
};

/// The commands the server offers, by normalised name (ASCII upper case, then trimmed). Fill
/// it with AddCommand, then Sort it once: lookups search the sorted names.
class TCommandLauncherTable {
public:
    /// Appends an enabled command under the normalised name (a name cut to 255 characters);
    /// a name added twice gets two entries. Throws std::invalid_argument for a null handler.
    void AddCommand(std::string_view name, TCommandHandler handler);
    /// Sorts the names without regard to ASCII case; lookups are valid only afterwards.
    void Sort();
    /// Launches the enabled command of that name (normalised first) and returns true; false
    /// for an unknown name (silently) or a disabled command (a beep and the message "<name>
    /// can not be launched at this time." shown through the client, with the name as
    /// received). Whatever the handler throws passes through.
    bool LaunchCommand(std::string_view name, TDocumentForm* documentForm, const char* parameters);
    /// The low seven bits of `action`: 1 enable all, 2 disable all, 3 enable `name`, 4 disable
    /// `name` (looked up as given); anything else changes nothing and yields false.
    bool SetCommandState(std::uint8_t action, std::string_view name);
    /// Enables or disables every command; true, also for an empty table.
    bool SetAllEnabled(bool enabled);
    /// Enables or disables the command of that name (looked up as given); false when there is
    /// none.
    bool SetCommandEnabled(bool enabled, std::string_view name);

private:
    struct TEntry {
        std::string name;
        std::unique_ptr<TCommandLauncher> launcher;
    };
    /// The command under `name` (compared without regard to ASCII case, blanks kept); nullptr
    /// when there is none.
    TCommandLauncher* Find(std::string_view name);
    std::vector<TEntry> commands_;
};

/// Tells the user that a command cannot run now: the default beep, and "<name> can not be
/// launched at this time." (cut to 255 characters) shown through the client at level 3.
void RefuseLaunch(std::string_view name);

/// The process-wide table: empty until CreateCommandTable, empty again after
/// FreeCommandTable.
extern TCommandLauncherTable* CommandTable;

void CreateCommandTable();
/// AddCommand on the table; nothing while there is no table.
void RegisterCommand(std::string_view name, TCommandHandler handler);
/// Sorts the table; nothing while there is no table.
void SortCommandTable();
/// Removes "$Description" from the parameter text (in place), then launches the command;
/// false while there is no table.
bool LaunchServerCommand(std::string_view name, TDocumentForm* documentForm, char* parameters);
/// SetCommandState of the table; false while there is no table.
bool SetServerCommandState(std::uint8_t action, std::string_view name);
void FreeCommandTable();
