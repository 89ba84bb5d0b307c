/*
 * Keeps a registry of loadable module names and of bitmap and icon resources per module instance,
 * with every name folded to upper case so that lookups ignore case. LoadLibraryA only loads names
 * that are in the loadable set and gives each one a handle; GetModuleHandleA finds only names that
 * have been loaded. LoadBitmapA and LoadIconA issue a fresh handle for a resource added through
 * AddBitmapResource or AddIconResource. DeleteObject and DestroyIcon release that handle, and
 * LiveImageCount counts the handles not yet released.
 */
#include "minihost/platform/HostPlatform.h"

#include "host/Rt_util.h"

#include <map>
#include <set>
#include <string>

namespace {

enum class TImageKind { Bitmap, Icon };

struct TModules {
    // The router library is loadable from the start, without AddLoadableModule, and is stored
    // folded like every other key.
    std::set<std::string> loadable{Rt_util::UpperCase(minihost::kRouterLibraryName)};
    std::map<std::string, Windows::HMODULE> loaded;
    Windows::HMODULE nextModule = 0x400000;
    // The key pairs the instance with the folded name, so the same name under two instances is two
    // separate resources.
    std::map<std::pair<Windows::HINSTANCE, std::string>, TImageKind> resources;
    // Each live image remembers its kind, so DeleteObject on an icon handle, or DestroyIcon on a
    // bitmap handle, finds a mismatch and fails.
    std::map<Windows::THandle, TImageKind> images;
    Windows::THandle nextImage = 0x20000;
};

TModules& Modules() {
    static TModules modules;
    return modules;
}

// Every successful load issues a new handle, even for the same resource: loading one bitmap twice
// gives two handles, and each must be released. The kind must match, so a name added as an icon is
// not found by LoadBitmapA.
Windows::THandle LoadImage(Windows::HINSTANCE instance, const char* name, TImageKind kind) {
    if (name == nullptr) {
        return 0;
    }
    TModules& modules = Modules();
    const auto found = modules.resources.find({instance, Rt_util::UpperCase(name)});
    if (found == modules.resources.end() || found->second != kind) {
        return 0;
    }
    const Windows::THandle image = modules.nextImage++;
    modules.images.emplace(image, kind);
    return image;
}

// The entry is erased on success, so releasing the same handle a second time returns false.
bool FreeImage(Windows::THandle image, TImageKind kind) {
    auto& images = Modules().images;
    const auto found = images.find(image);
    if (found == images.end() || found->second != kind) {
        return false;
    }
    images.erase(found);
    return true;
}

} // namespace

namespace minihost {

void AddLoadableModule(std::string_view name) {
    Modules().loadable.insert(Rt_util::UpperCase(name));
}

void AddBitmapResource(Windows::HINSTANCE instance, std::string_view name) {
    // This assigns rather than inserts, so adding an icon after a bitmap of the same name turns
    // that resource into an icon.
    Modules().resources[{instance, Rt_util::UpperCase(name)}] = TImageKind::Bitmap;
}

void AddIconResource(Windows::HINSTANCE instance, std::string_view name) {
    Modules().resources[{instance, Rt_util::UpperCase(name)}] = TImageKind::Icon;
}

int LiveImageCount() {
    return static_cast<int>(Modules().images.size());
}

} // namespace minihost

namespace Windows {

// Only modules already passed to LoadLibraryA are found; a name that is merely loadable gives 0.
HMODULE GetModuleHandleA(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    const auto& loaded = Modules().loaded;
    const auto found = loaded.find(Rt_util::UpperCase(name));
    return found == loaded.end() ? 0 : found->second;
}

HMODULE LoadLibraryA(const char* name) {
    constexpr HMODULE kFileNotFound = 2; // at most 32: a failure, as the platform reports it
    if (name == nullptr) {
        return kFileNotFound;
    }
    TModules& modules = Modules();
    const std::string key = Rt_util::UpperCase(name);
    if (modules.loadable.count(key) == 0) {
        return kFileNotFound;
    }
    // emplace keeps an existing entry, so a second load of "router32.dll" returns the first
    // handle. The counter advances only for a new name: the first module gets 0x400000 and the
    // next new name gets 0x410000.
    const auto [entry, added] = modules.loaded.emplace(key, modules.nextModule);
    if (added) {
        modules.nextModule += 0x10000;
    }
    return entry->second;
}

HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    return LoadImage(instance, name, TImageKind::Bitmap);
}

HICON LoadIconA(HINSTANCE instance, const char* name) {
    return LoadImage(instance, name, TImageKind::Icon);
}

bool DeleteObject(HBITMAP bitmap) {
    return FreeImage(bitmap, TImageKind::Bitmap);
}

bool DestroyIcon(HICON icon) {
    return FreeImage(icon, TImageKind::Icon);
}

} // namespace Windows
