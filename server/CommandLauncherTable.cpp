/*
 * Keeps the server's commands as a table of upper-case names and launchers, searched by binary
 * search. Commands are added through RegisterCommand, and SortCommandTable must run before any
 * lookup, because Find relies on sorted order. The global CommandTable pointer mirrors the
 * instance Table() owns, and each free function does nothing, or yields false, while it is null. A
 * launch goes through name normalisation, lookup and the enabled check, then either the handler
 * runs or the user gets a beep and a refusal message.
 */
#include "server/CommandLauncherTable.h"

#include "host/Rt_param.h"
#include "host/Rt_util.h"
#include "host/Windows.h"
#include "server/ClientRequests.h"

#include <algorithm>
#include <stdexcept>

TCommandLauncherTable* CommandTable = nullptr;

namespace {

// The level at which the client shows a refusal to the user.
constexpr std::int32_t kRefusalMessageLevel = 3;

// The top bit of an action is ignored: 0x83 masks to 3 and enables the named command.
constexpr std::uint8_t kActionMask = 0x7f;

// Made on first use, so that in the plug-in it outlives the library's shut-down, which runs
// while the library's statics are torn down.
std::unique_ptr<TCommandLauncherTable>& Table() {
    static std::unique_ptr<TCommandLauncherTable> table;
    return table;
}

std::string NormalisedName(std::string_view name) {
    return Rt_util::Trim(Rt_util::UpperCase(Rt_util::ShortString(name)));
}

} // namespace

void TCommandLauncherTable::AddCommand(std::string_view name, TCommandHandler handler) {
    // Refused here, so LaunchCommand can call the handler without checking it.
    if (handler == nullptr) {
        throw std::invalid_argument("The command \"" + std::string(name) +
                                    "\" was registered without a handler.");
    }
    auto launcher = std::make_unique<TCommandLauncher>();
    launcher->Handler = handler;
    commands_.push_back({NormalisedName(name), std::move(launcher)});
}

void TCommandLauncherTable::Sort() {
    // Stored names are upper case, so their byte order is already the order without regard to
    // case; a stable sort keeps a name registered twice in registration order.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const TEntry& a, const TEntry& b) { return a.name < b.name; });
}

TCommandLauncher* TCommandLauncherTable::Find(std::string_view name) {
    // The key is only upper-cased, not trimmed or cut: LaunchCommand passes a normalised name,
    // while SetCommandEnabled passes its own name as given.
    const std::string key = Rt_util::UpperCase(name);
    const auto found =
        std::lower_bound(commands_.begin(), commands_.end(), key,
                         [](const TEntry& entry, const std::string& k) { return entry.name < k; });
    // lower_bound yields the first equal entry, so among duplicates the earliest registration
    // wins.
    return found != commands_.end() && found->name == key ? found->launcher.get() : nullptr;
}

bool TCommandLauncherTable::LaunchCommand(std::string_view name, TDocumentForm* documentForm,
                                          const char* parameters) {
    const TCommandLauncher* launcher = Find(NormalisedName(name));
    if (launcher == nullptr) {
        return false;
    }
    // A disabled command is refused with a beep and a message and yields false, as an unknown name
    // does, which gets no message.
    if (!launcher->Enabled) {
        RefuseLaunch(name);
        return false;
    }
    launcher->Handler(documentForm, parameters);
    return true;
}

bool TCommandLauncherTable::SetCommandState(std::uint8_t action, std::string_view name) {
    switch (action & kActionMask) {
    case 1:
        return SetAllEnabled(true);
    case 2:
        return SetAllEnabled(false);
    case 3:
        return SetCommandEnabled(true, name);
    case 4:
        return SetCommandEnabled(false, name);
    default:
        return false;
    }
}

bool TCommandLauncherTable::SetAllEnabled(bool enabled) {
    for (const TEntry& entry : commands_) {
        entry.launcher->Enabled = enabled;
    }
    // True even for an empty table.
    return true;
}

bool TCommandLauncherTable::SetCommandEnabled(bool enabled, std::string_view name) {
    TCommandLauncher* launcher = Find(name);
    if (launcher == nullptr) {
        return false;
    }
    launcher->Enabled = enabled;
    return true;
}

void CreateCommandTable() {
    // Replaces any earlier table, destroying its launchers.
    Table() = std::make_unique<TCommandLauncherTable>();
    CommandTable = Table().get();
}

void RegisterCommand(std::string_view name, TCommandHandler handler) {
    if (CommandTable != nullptr) {
        CommandTable->AddCommand(name, handler);
    }
}

void SortCommandTable() {
    if (CommandTable != nullptr) {
        CommandTable->Sort();
    }
}

bool LaunchServerCommand(std::string_view name, TDocumentForm* documentForm, char* parameters) {
    if (CommandTable == nullptr) {
        return false;
    }
    // The description belongs to the menu entry that launched the command, not to its handler.
    Rt_param::SetState_RemoveParameter(parameters, "$Description");
    return CommandTable->LaunchCommand(name, documentForm, parameters);
}

bool SetServerCommandState(std::uint8_t action, std::string_view name) {
    return CommandTable != nullptr && CommandTable->SetCommandState(action, name);
}

void FreeCommandTable() {
    // Cleared before the table is destroyed, so the free functions stop reaching it first.
    CommandTable = nullptr;
    Table().reset();
}

void RefuseLaunch(std::string_view name) {
    Windows::MessageBeep(0);
    // The name is shown as given, and the message is cut to 255 characters.
    ClientRequest_ShowMessage(
        kRefusalMessageLevel,
        Rt_util::ShortString(std::string(name) + " can not be launched at this time."));
}
