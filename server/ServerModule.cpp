/*
 * Receives every router message for this library's server module, locks its block, reads its kind
 * and hands it to one handler per kind. Most handlers are virtual defaults that answer not handled
 * or handled. The document form, launch, lock, text and command state handlers read the block's
 * values and text, call the module's hooks or its forms, and write the reply into the same block.
 * ServerModule points at the one live module: the constructor sets it, Stop clears it, and
 * RouterCallback routes only while it is set.
 */
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_param.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "server/ClientRequests.h"
#include "server/CommandLauncherTable.h"
#include "server/DefaultImages.h"
#include "server/DocumentRecords.h"

#include <algorithm>

// The module that RouterCallback routes to; it is nullptr before construction and after Stop.
TServerModule* ServerModule = nullptr;

namespace {

using RouterProtocol::kFiltered;
using RouterProtocol::kHandled;
using RouterProtocol::kNotHandled;
using RouterProtocol::kNotLockable;
using RouterProtocol::ValueOffset;

// This name is looked up first among the modules already loaded, and is loaded only when it is not
// found there.
constexpr const char* kRouterLibraryName = "Router32.DLL";
// LoadLibraryA reports a failure as a handle of at most this value.
constexpr Windows::HMODULE kLastFailureHandle = 32;

// Resource names of the two icons, and the help files a module starts with; SetHelpFile and
// SetDialogHelpFile replace the help files.
constexpr const char* kModuleIconName = "DEFAULT_MODULE_ICON";
constexpr const char* kDocumentIconName = "DEFAULT_DOCUMENT_ICON";
constexpr const char* kDefaultHelpFile = "Help\\Host.hlp";
constexpr const char* kDefaultDialogHelpFile = "Help\\HostDialogs.hlp";

// The level at which the client shows a refused launch to the user.
// A window that never validates its area posts paint messages for ever.
constexpr int kMostPaintMessages = 1000;

// Drops the top bit of a form's state before the state goes into a 2120 reply; for example, 0x85
// becomes 0x05.
constexpr std::uint8_t kStateMask = 0x7f;

// A block locked for one handler and unlocked however the handler ends. A block smaller than a
// message block counts as one that cannot be locked, so that every field read lies inside it.
class TLockedBlock {
public:
    // bytes_ comes from Lock, which may already have unlocked a short block and returned nullptr;
    // in that case the destructor has nothing to unlock.
    explicit TLockedBlock(Windows::HGLOBAL handle) : handle_(handle), bytes_(Lock(handle)) {}
    ~TLockedBlock() {
        if (bytes_ != nullptr) {
            Windows::GlobalUnlock(handle_);
        }
    }
    TLockedBlock(const TLockedBlock&) = delete;
    TLockedBlock& operator=(const TLockedBlock&) = delete;

    explicit operator bool() const { return bytes_ != nullptr; }
    void* Bytes() const { return bytes_; }

private:
    // GlobalLock yields nullptr for a block it cannot lock. A locked block below kMessageBlockSize
    // is unlocked again at once, so every caller sees either a full-size locked block or nullptr.
    static void* Lock(Windows::HGLOBAL handle) {
        void* bytes = Windows::GlobalLock(handle);
        if (bytes != nullptr && Windows::GlobalSize(handle) < RouterProtocol::kMessageBlockSize) {
            Windows::GlobalUnlock(handle);
            return nullptr;
        }
        return bytes;
    }

    const Windows::HGLOBAL handle_;
    void* const bytes_;
};

// Runs `answer` on the locked block and returns its result; `notLockable` when the block
// cannot be locked.
template <class TAnswer> int WithBlock(Windows::HGLOBAL handle, int notLockable, TAnswer answer) {
    // The block stays locked for the whole run of `answer` and is unlocked when block leaves
    // scope, also when answer throws.
    const TLockedBlock block(handle);
    if (!block) {
        return notLockable;
    }
    return answer(block.Bytes());
}

// Values are 32-bit integers at ValueOffset(index) within the block; ReadValue, WriteValue and
// WriteHandle all address the same slots.
std::int32_t ReadValue(const void* block, int index) {
    return Rt_types::ReadInt32(block, ValueOffset(index));
}

void WriteValue(void* block, int index, std::int32_t value) {
    Rt_types::WriteInt32(block, ValueOffset(index), value);
}

// A handle goes into a value slot as an unsigned 32-bit number.
void WriteHandle(void* block, int index, Windows::THandle handle) {
    Rt_types::WriteUInt32(block, ValueOffset(index), handle);
}

// The text is upper-cased and then trimmed, matching the way the command table normalises names,
// so a name with surrounding blanks or in lower case still finds its command.
std::string NormalisedText(const void* block) {
    return Rt_util::Trim(Rt_util::UpperCase(Rt_types::ReadMessageText(block)));
}

// A lock message's text, "name|request|...": without "|" there is no name and the whole text
// is the request.
struct TLockText {
    std::string name;
    std::string request;
};

// Only the part between the first and second "|" is the request, and anything after the second is
// dropped. For "Door|Open|x", first is 4 and second is 9, so the request length is 9 - 4 - 1 = 4,
// giving name "Door" and request "Open". "Door|Open" gives "Door" and "Open", and "Open" gives an
// empty name and "Open".
TLockText SplitLockText(const std::string& text) {
    const std::size_t first = text.find('|');
    if (first == std::string::npos) {
        return {"", text};
    }
    const std::size_t second = text.find('|', first + 1);
    return {text.substr(0, first),
            text.substr(first + 1, second == std::string::npos ? second : second - first - 1)};
}

// Focusing a document leaves its windows to be repainted; they are painted before the command
// takes over the thread, so that its dialogs do not open over stale windows.
void PaintPendingWindows() {
    Windows::MSG message{};
    // Each pass removes one WM_PAINT from the thread's queue and paints its window at once; the
    // counter caps the loop at kMostPaintMessages passes.
    for (int painted = 0; painted < kMostPaintMessages &&
                          Windows::PeekMessageA(&message, 0, Windows::WM_PAINT, Windows::WM_PAINT,
                                                Windows::PM_REMOVE);
         ++painted) {
        Windows::UpdateWindow(message.hwnd);
    }
}

// Marks a launch as running while it lives: a command's modal dialogs keep the host's event
// loop turning, so a second launch can arrive inside the first.
class TRunningLaunch {
public:
    // The flag is set on construction and cleared on destruction, so it drops back to false also
    // when the command throws.
    explicit TRunningLaunch(bool& running) : running_(running) { running_ = true; }
    ~TRunningLaunch() { running_ = false; }
    TRunningLaunch(const TRunningLaunch&) = delete;
    TRunningLaunch& operator=(const TRunningLaunch&) = delete;

private:
    bool& running_;
};

// Puts a lock back as it was, however its query ends.
class TLockRestorer {
public:
    // saved_ is a plain TLock that takes only Name, State and Value from the lock; these three are
    // what the destructor writes back.
    explicit TLockRestorer(TLock& lock) : lock_(lock) { saved_.Assign(lock); }
    ~TLockRestorer() { lock_.Assign(saved_); }
    TLockRestorer(const TLockRestorer&) = delete;
    TLockRestorer& operator=(const TLockRestorer&) = delete;

private:
    TLock& lock_;
    TLock saved_;
};

// An already loaded router library is reused; otherwise it is loaded, and a failed load yields 0.
Windows::HMODULE FindRouterLibrary() {
    if (const Windows::HMODULE loaded = Windows::GetModuleHandleA(kRouterLibraryName);
        loaded != 0) {
        return loaded;
    }
    const Windows::HMODULE library = Windows::LoadLibraryA(kRouterLibraryName);
    return library <= kLastFailureHandle ? 0 : library;
}

} // namespace

// Stop runs before the delete, while the object is still whole, so its virtual call reaches a
// derived BeforeDestroy. The destructor's own Stop then finds ServerModule cleared and returns at
// once.
void TServerModule::TStopper::operator()(TServerModule* module) const {
    module->Stop();
    std::default_delete<TServerModule>()(module);
}

// Finds or loads the router library, resolves its procedure addresses and initialises it, then
// makes this module the one RouterCallback routes to. Registration with the router happens later,
// in Start.
TServerModule::TServerModule(Windows::HINSTANCE instance) : instance_(instance) {
    Rt_route::RouterLibrary = FindRouterLibrary();
    Rt_route::SetAllRouterProcAddresses();
    Rt_route::DoRouter_Initialize();
    ServerModule = this;
}

// When TStopper has already run Stop, this call does nothing. A virtual call made from the
// destructor reaches only this class's BeforeDestroy.
TServerModule::~TServerModule() {
    Stop();
}

// Registers under GetModuleName first, then loads the images and icons under the library's
// instance, resets the help files and empties the locks and forms. AfterCreate is called last,
// when everything the hook may use is in place.
void TServerModule::Start() {
    RegisterWithRouter();
    // The host platform keeps a module's resources by name; the library's bitmaps are data in
    // its code, so they join its instance's resources before they are loaded.
    AddDefaultImageResources(instance_);
    StandardBitmap = Windows::LoadBitmapA(instance_, kStandardBitmapName);
    TopLevelBitmap = Windows::LoadBitmapA(instance_, kTopLevelBitmapName);
    MainInstanceBitmap = Windows::LoadBitmapA(instance_, kMainInstanceBitmapName);
    ModuleIcon = Windows::LoadIconA(instance_, kModuleIconName);
    DocumentIcon = Windows::LoadIconA(instance_, kDocumentIconName);
    HelpFile = kDefaultHelpFile;
    DialogHelpFile = kDefaultDialogHelpFile;
    Locks.clear();
    DocumentForms.clear();
    AfterCreate();
}

// Returns at once unless this module is ServerModule, so a second call, or a call on a module that
// is no longer the current one, changes nothing.
void TServerModule::Stop() {
    if (ServerModule != this) {
        return;
    }
    // Deregistration and dropping the router library come first. Then the forms and locks are
    // destroyed, then the hook runs, and only after that are the images freed.
    DeregisterFromRouter();
    Rt_route::RouterLibrary = 0;
    DocumentForms.clear();
    Locks.clear();
    try {
        BeforeDestroy();
    } catch (...) {
        // Shut-down goes on: the module's images and ServerModule must not stay behind.
    }
    ServerModule = nullptr;
    // Each handle is zeroed once it is freed, so the module keeps no freed handle.
    for (Windows::HBITMAP* bitmap : {&StandardBitmap, &TopLevelBitmap, &MainInstanceBitmap}) {
        Windows::DeleteObject(*bitmap);
        *bitmap = 0;
    }
    for (Windows::HICON* icon : {&DocumentIcon, &ModuleIcon}) {
        Windows::DestroyIcon(*icon);
        *icon = 0;
    }
}

// The name the module registers with the router under; derived modules override it.
std::string TServerModule::GetModuleName() const {
    return "UnNamedModule";
}

// Hooks a derived module may override; the base ignores the texts and does nothing on create or
// destroy.
void TServerModule::OnText2100(std::string_view /*text*/) {}
void TServerModule::OnText2110(std::string_view /*text*/) {}
void TServerModule::AfterCreate() {}
void TServerModule::BeforeDestroy() {}

// The reply text for a text query; empty in the base.
std::string TServerModule::ProcessTextQuery(std::string_view /*text*/) {
    return "";
}

// The base creates no form for any kind, so HandleCreateDocumentForm replies 0.
std::unique_ptr<TDocumentForm> TServerModule::CreateDocumentForm(std::string_view /*kind*/) {
    return nullptr;
}

// Every kind gets the module's own three bitmaps and its document icon.
TDocumentImages TServerModule::GetDocumentImages(std::string_view /*kind*/) {
    return {StandardBitmap, TopLevelBitmap, MainInstanceBitmap, DocumentIcon};
}

void TServerModule::SetHelpFile(std::string_view name) {
    HelpFile = Rt_util::ShortString(name);
}

void TServerModule::SetDialogHelpFile(std::string_view name) {
    DialogHelpFile = Rt_util::ShortString(name);
}

// Returning true stops the message before its kind is read, and the router then gets kFiltered;
// the base lets every message through.
bool TServerModule::FilterMessage(Windows::HGLOBAL /*block*/) {
    return false;
}

// Default answers: the base handles none of the client-side refusal messages, nor 4200.
int TServerModule::Handle1030(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1000(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1035(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1075(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1450(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1460(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle3162(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle3163(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1080(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1010(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1300(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1310(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1520(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1350(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1020(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1040(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1050(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1060(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle1070(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Handle4200(Windows::HGLOBAL) {
    return kNotHandled;
}

// The action is the low byte of the request value, and SetServerCommandState keeps its low seven
// bits, so 0x83 and 0x03 both enable the named command. The name is upper-cased and trimmed first,
// and the table looks it up without regard to case. A failed state change, or a missing table,
// answers kNotHandled.
int TServerModule::HandleCommandStateRequest(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [](void* bytes) {
        const auto action = static_cast<std::uint8_t>(Rt_types::ReadRequestValue(bytes) & 0xff);
        return SetServerCommandState(action, NormalisedText(bytes)) ? kHandled : kNotHandled;
    });
}

// Entries that no message kind reaches; each one answers not handled.
int TServerModule::Unrouted1(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted2(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted3(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted4(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted5(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted6(Windows::HGLOBAL) {
    return kNotHandled;
}
int TServerModule::Unrouted7(Windows::HGLOBAL) {
    return kNotHandled;
}

// Acknowledgements: the base takes each as handled without reading the block.
int TServerModule::Handle1440(Windows::HGLOBAL) {
    return kHandled;
}
int TServerModule::Handle1470(Windows::HGLOBAL) {
    return kHandled;
}
int TServerModule::Handle1480(Windows::HGLOBAL) {
    return kHandled;
}
int TServerModule::Handle1490(Windows::HGLOBAL) {
    return kHandled;
}
int TServerModule::Handle1500(Windows::HGLOBAL) {
    return kHandled;
}
int TServerModule::Handle1510(Windows::HGLOBAL) {
    return kHandled;
}

// Handlers that pass kHandled to WithBlock report an unlockable block as handled too. Here the
// reply value is the form's answer, or 0 when no form shows the message's document.
int TServerModule::Handle2010(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        TDocumentForm* form = FormOf(bytes);
        Rt_types::WriteRequestValue(bytes, form == nullptr ? 0 : form->Handle2010());
        return kHandled;
    });
}

// The reply text is replaced only when a form is found; otherwise the block keeps the text it came
// with.
int TServerModule::Handle2020(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        if (TDocumentForm* form = FormOf(bytes); form != nullptr) {
            std::string text;
            form->Handle2020(Rt_types::ReadRequestValue(bytes), text);
            Rt_types::WriteMessageText(bytes, text);
        }
        return kHandled;
    });
}

// Without a form, or when GetClientRect fails, the form keeps its bounds. For example, a client
// area of 800 by 600 gives bounds -1, -1, 802, 602.
int TServerModule::HandleFitDocumentForm(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        Windows::RECT area{};
        if (TDocumentForm* form = FormOf(bytes);
            form != nullptr && Windows::GetClientRect(form->ParentWindow, &area)) {
            // One pixel beyond the client area all round hides the form's own border.
            form->SetBounds(-1, -1, area.right + 2, area.bottom + 2);
        }
        return kHandled;
    });
}

// A request value of 0 in the reply means no form. Otherwise the request value, read as the parent
// window, is set before WindowHandle creates the window. Values 1 to 5 carry the window and the
// four images for the kind, value 6 carries the form's Handle2000 answer, and the text is cleared.
// The form is kept, and told so, only after the whole reply is written.
int TServerModule::HandleCreateDocumentForm(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        const std::string kind = NormalisedText(bytes);
        std::unique_ptr<TDocumentForm> form = CreateDocumentForm(kind);
        if (form == nullptr) {
            Rt_types::WriteRequestValue(bytes, 0);
            return kHandled;
        }
        form->ParentWindow = static_cast<Windows::HWND>(Rt_types::ReadRequestValue(bytes));
        WriteHandle(bytes, 1, form->WindowHandle());
        const TDocumentImages images = GetDocumentImages(kind);
        WriteHandle(bytes, 2, images.Standard);
        WriteHandle(bytes, 3, images.TopLevel);
        WriteHandle(bytes, 4, images.MainInstance);
        WriteHandle(bytes, 5, images.DocumentIcon);
        WriteValue(bytes, 6, form->Handle2000());
        Rt_types::WriteMessageText(bytes, "");
        // The reference is taken before the move, since form is empty once DocumentForms owns it.
        TDocumentForm& kept = *form;
        DocumentForms.push_back(std::move(form));
        kept.AfterRegistration();
        return kHandled;
    });
}

// A message for a document that no kept form shows changes nothing and is still answered handled.
int TServerModule::HandleDestroyDocumentForm(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        const TDocumentForm* const target = FormOf(bytes);
        const auto found = std::find_if(DocumentForms.begin(), DocumentForms.end(),
                                        [&](const auto& form) { return form.get() == target; });
        if (found == DocumentForms.end()) {
            return kHandled;
        }
        // Ownership moves out of the list first, so the form outlives its erase. It is hidden and
        // detached, then erased, then its window is destroyed, and it is deleted only when form
        // leaves scope at the end of the lambda. DocumentHandle 0 marks it destroyed, and
        // DefaultDocumentForm is cleared so that it never points at the deleted form.
        std::unique_ptr<TDocumentForm> form = std::move(*found);
        form->Hide();
        form->SetParent(0);
        DocumentForms.erase(found);
        form->DestroyWindow();
        form->DocumentHandle = 0;
        if (DefaultDocumentForm == form.get()) {
            DefaultDocumentForm = nullptr;
        }
        return kHandled;
    });
}

// Taken as handled without reading the block.
int TServerModule::Handle2135(Windows::HGLOBAL) {
    return kHandled;
}

// Replaces the message text with ProcessTextQuery's answer; an unlockable block answers
// kNotLockable.
int TServerModule::HandleTextQuery(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        Rt_types::WriteMessageText(bytes, ProcessTextQuery(Rt_types::ReadMessageText(bytes)));
        return kHandled;
    });
}

int TServerModule::Handle2060(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        if (TDocumentForm* form = FormOf(bytes); form != nullptr) {
            form->Handle2060();
        }
        return kHandled;
    });
}

// An unlockable block also answers kFiltered. A request value of 1 asks that the form's
// DocumentFlag survive the call. The value is then reset to 0 and becomes 1 only when the form
// takes the text, so with no form the reply value stays 0.
int TServerModule::Handle2070(Windows::HGLOBAL block) {
    return WithBlock(block, kFiltered, [this](void* bytes) {
        const std::string text = Rt_types::ReadMessageText(bytes);
        const bool keepFlag = Rt_types::ReadRequestValue(bytes) == 1;
        Rt_types::WriteRequestValue(bytes, 0);
        if (TDocumentForm* form = FormOf(bytes); form != nullptr) {
            // Saved before the form sees the text, so that a requested keep undoes whatever
            // Handle2070 set.
            const std::uint8_t flag = form->DocumentFlag;
            if (form->Handle2070(text)) {
                Rt_types::WriteRequestValue(bytes, 1);
            }
            if (keepFlag) {
                form->DocumentFlag = flag;
            }
        }
        // The host goes on offering the text to other modules whatever the form made of it.
        return kFiltered;
    });
}

int TServerModule::Handle2075(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        if (TDocumentForm* form = FormOf(bytes); form != nullptr) {
            form->Handle2075();
        }
        return kHandled;
    });
}

// The reply value is the form's DocumentFlag widened to 32 bits, or 0 without a form.
int TServerModule::Handle2080(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        const TDocumentForm* form = FormOf(bytes);
        Rt_types::WriteRequestValue(bytes, form == nullptr ? 0 : form->DocumentFlag);
        return kHandled;
    });
}

int TServerModule::Handle2090(Windows::HGLOBAL block) {
    return WithBlock(block, kHandled, [this](void* bytes) {
        if (TDocumentForm* form = FormOf(bytes); form != nullptr) {
            form->Handle2090(Rt_types::ReadRequestValue(bytes));
        }
        return kHandled;
    });
}

// Text messages for the module itself rather than a form; the hooks receive the message text.
int TServerModule::Handle2100(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        OnText2100(Rt_types::ReadMessageText(bytes));
        return kHandled;
    });
}

int TServerModule::Handle2110(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        OnText2110(Rt_types::ReadMessageText(bytes));
        return kHandled;
    });
}

// The form is looked up by the message's document handle. QueryDocumentForm answers 1 when no form
// shows that document, and the top bit of a form's state never reaches the reply.
int TServerModule::Handle2120(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        const std::uint32_t document =
            Rt_types::ReadUInt32(bytes, RouterProtocol::kDocumentHandleOffset);
        Rt_types::WriteRequestValue(bytes, QueryDocumentForm(document) & kStateMask);
        return kHandled;
    });
}

// Values 1 and 2 come in as the lock's value and flag, and any non-zero flag counts as true. The
// reply puts the lock's answer in value 3, the lock's Value after the request in value 4, the
// incoming value back in value 5, and the lock's reply text in the message text.
int TServerModule::HandleApplyLock(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        const TLockText text = SplitLockText(Rt_types::ReadMessageText(bytes));
        const std::int32_t value = ReadValue(bytes, 1);
        const TLockAnswer answer =
            ApplyLock(text.name, text.request, value, ReadValue(bytes, 2) != 0);
        WriteValue(bytes, 3, answer.Result);
        WriteValue(bytes, 4, answer.Value);
        WriteValue(bytes, 5, value);
        Rt_types::WriteMessageText(bytes, answer.Reply);
        return kHandled;
    });
}

// Only value 3 is written: QueryLock's answer, which is 0 when no lock has the name.
int TServerModule::HandleQueryLock(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        const TLockText text = SplitLockText(Rt_types::ReadMessageText(bytes));
        WriteValue(bytes, 3, QueryLock(text.name, text.request));
        return kHandled;
    });
}

int TServerModule::Handle2140(Windows::HGLOBAL) {
    return kHandled;
}

// Sets the router's emergency flag without locking the block.
int TServerModule::HandleEmergencyShutDown(Windows::HGLOBAL) {
    Rt_route::EmergencyShutDown = true;
    return kHandled;
}

// The answer 1 stands for "no form shows this document".
std::uint8_t TServerModule::QueryDocumentForm(std::uint32_t documentHandle) {
    TDocumentForm* form = FindFormByHandle(documentHandle);
    return form == nullptr ? 1 : form->Handle2120();
}

// Registers only once: while RouterHandle is non-zero, a second call does nothing. The router is
// given RouterCallback and the library's instance.
void TServerModule::RegisterWithRouter() {
    if (RouterHandle != 0) {
        return;
    }
    RouterHandle =
        Rt_route::DoRouter_RegisterModule(GetModuleName().c_str(), RouterCallback, instance_);
}

// Setting RouterHandle back to 0 lets a later RegisterWithRouter register again.
void TServerModule::DeregisterFromRouter() {
    if (RouterHandle != 0) {
        Rt_route::DoRouter_DeRegisterModule(RouterHandle);
        RouterHandle = 0;
    }
}

// Dumps the message when the block can be locked, then offers the whole block to FilterMessage
// before anything else. The kind is read under a lock of its own that ends before dispatch,
// because every handler locks the block again. A kind that no case names is answered handled.
int TServerModule::HandleRouterMessage(Windows::HGLOBAL block) {
    if (const TLockedBlock locked(block); locked) {
        Rt_types::DumpRouterMessage(locked.Bytes());
    }
    if (FilterMessage(block)) {
        return kFiltered;
    }
    std::int32_t kind = 0;
    if (WithBlock(block, kNotLockable, [&kind](const void* bytes) {
            kind = Rt_types::ReadInt32(bytes, RouterProtocol::kKindOffset);
            return kHandled;
        }) == kNotLockable) {
        return kNotLockable;
    }
    using RouterProtocol::Code;
    using Client = RouterProtocol::TClientSideMessage;
    using Server = RouterProtocol::TServerMessage;
    switch (kind) {
    case Code(Client::Refused1030):
        return Handle1030(block);
    case Code(Client::Refused1000):
        return Handle1000(block);
    case Code(Client::Refused1035):
        return Handle1035(block);
    case Code(Client::Refused1075):
        return Handle1075(block);
    case Code(Client::Refused1450):
        return Handle1450(block);
    case Code(Client::Refused1460):
        return Handle1460(block);
    case Code(Client::Refused3162):
        return Handle3162(block);
    case Code(Client::Refused3163):
        return Handle3163(block);
    case Code(Client::Refused1080):
        return Handle1080(block);
    case Code(Client::Refused1010):
        return Handle1010(block);
    case Code(Client::Refused1300):
        return Handle1300(block);
    case Code(Client::Refused1310):
        return Handle1310(block);
    case Code(Client::Refused1520):
        return Handle1520(block);
    case Code(Client::Refused1350):
        return Handle1350(block);
    case Code(Client::Refused1020):
        return Handle1020(block);
    case Code(Client::Refused1040):
        return Handle1040(block);
    case Code(Client::Refused1050):
        return Handle1050(block);
    case Code(Client::Refused1060):
        return Handle1060(block);
    case Code(Client::Refused1070):
        return Handle1070(block);
    case Code(Server::Message4200):
        return Handle4200(block);
    case Code(Server::CommandState):
        return HandleCommandStateRequest(block);
    case Code(Client::Acknowledged1440):
        return Handle1440(block);
    case Code(Client::Acknowledged1470):
        return Handle1470(block);
    case Code(Client::Acknowledged1480):
        return Handle1480(block);
    case Code(Client::Acknowledged1490):
        return Handle1490(block);
    case Code(Client::Acknowledged1500):
        return Handle1500(block);
    case Code(Client::Acknowledged1510):
        return Handle1510(block);
    case Code(Server::Message2010):
        return Handle2010(block);
    case Code(Server::Message2020):
        return Handle2020(block);
    case Code(Server::FitDocumentForm):
        return HandleFitDocumentForm(block);
    case Code(Server::CreateDocumentForm):
        return HandleCreateDocumentForm(block);
    case Code(Server::DestroyDocumentForm):
        return HandleDestroyDocumentForm(block);
    case Code(Server::Message2135):
        return Handle2135(block);
    case Code(Server::Launch):
        return HandleLaunchRequest(block);
    case Code(Server::TextQuery):
        return HandleTextQuery(block);
    case Code(Server::Message2060):
        return Handle2060(block);
    case Code(Server::Message2070):
        return Handle2070(block);
    case Code(Server::Message2075):
        return Handle2075(block);
    case Code(Server::Message2080):
        return Handle2080(block);
    case Code(Server::Message2090):
        return Handle2090(block);
    case Code(Server::Message2100):
        return Handle2100(block);
    case Code(Server::Message2110):
        return Handle2110(block);
    case Code(Server::Message2120):
        return Handle2120(block);
    case Code(Server::ApplyLock):
        return HandleApplyLock(block);
    case Code(Server::QueryLock):
        return HandleQueryLock(block);
    case Code(Server::Message2140):
        return Handle2140(block);
    case Code(Server::EmergencyShutDown):
        return HandleEmergencyShutDown(block);
    default:
        return kHandled;
    }
}

// A launch that arrives while another is still running is refused, with the user told, and answers
// kNotHandled.
int TServerModule::HandleLaunchRequest(Windows::HGLOBAL block) {
    return WithBlock(block, kNotLockable, [this](void* bytes) {
        const std::string name = NormalisedText(bytes);
        if (launching_) {
            RefuseLaunch(name);
            return kNotHandled;
        }
        const TRunningLaunch running(launching_);
        const std::uint32_t document =
            Rt_types::ReadUInt32(bytes, RouterProtocol::kDocumentHandleOffset);
        // A copy, terminated within the block whatever the sender wrote: the command and the
        // removal of "$Description" work on it in place.
        std::string parameters = Rt_types::ReadText(bytes, RouterProtocol::kParametersOffset,
                                                    RouterProtocol::kParametersCapacity);

        // Focus is asked for only by a SetFocus value equal to "True" under StringsEqual; any
        // other value leaves the documents as they are.
        std::string value;
        const bool focus = Rt_param::GetState_Parameter(parameters.c_str(), "SetFocus", value) &&
                           Rt_util::StringsEqual(value, "True");
        // The target form is chosen in this order: the form whose window shows DocumentName
        // (ignoring case), then the form of the message's document handle, then the only form when
        // exactly one is kept, and last DefaultDocumentForm, which may be nullptr.
        TDocumentForm* target = nullptr;
        if (std::string documentName;
            Rt_param::GetState_Parameter(parameters.c_str(), "DocumentName", documentName)) {
            target = FindFormByDocumentName(documentName, Rt_util::TMatchKind::IgnoreCase);
            // The client's id is looked up even without SetFocus. Only a found id together with a
            // request for focus leads to the focus request, the repaint and the after-focus
            // request, in that order.
            const std::uint32_t id = FindDocumentIdByName(documentName);
            if (focus && id != 0) {
                ClientRequest_FocusDocument(static_cast<std::int32_t>(id));
                PaintPendingWindows();
                ClientRequest_AfterFocus();
            }
        }
        if (target == nullptr) {
            target = FindFormByHandle(document);
        }
        if (target == nullptr && DocumentForms.size() == 1) {
            target = DocumentForms.front().get();
        }
        if (target == nullptr) {
            target = DefaultDocumentForm;
        }
        // LaunchServerCommand removes "$Description" from the copy in place. It answers false when
        // there is no table, for an unknown name, or for a disabled command.
        return LaunchServerCommand(name, target, parameters.data()) ? kHandled : kNotHandled;
    });
}

// Each form visited asks the client again for the name of the document in its parent window and
// caches it, so HasDocumentName compares the current name. Forms after the first match keep their
// older names.
TDocumentForm* TServerModule::FindFormByDocumentName(std::string_view name,
                                                     Rt_util::TMatchKind match) {
    for (const auto& form : DocumentForms) {
        form->CachedDocumentName = ClientRequest_GetWindowDocumentName(form->ParentWindow);
        if (form->HasDocumentName(name, match)) {
            return form.get();
        }
    }
    return nullptr;
}

// Returns the first form with that handle, or nullptr.
TDocumentForm* TServerModule::FindFormByHandle(std::uint32_t documentHandle) const {
    const auto found =
        std::find_if(DocumentForms.begin(), DocumentForms.end(),
                     [&](const auto& form) { return form->DocumentHandle == documentHandle; });
    return found == DocumentForms.end() ? nullptr : found->get();
}

// Every lock with the name runs the request, in list order, and each writes into the same reply;
// the last match's result and Value become the answer. Without a matching lock, the answer keeps
// TLockAnswer's own initial values.
TLockAnswer TServerModule::ApplyLock(std::string_view name, std::string_view request,
                                     std::int32_t value, bool flag) {
    TLockAnswer answer;
    for (const auto& lock : Locks) {
        if (Rt_util::StringsEqual(lock->Name, name)) {
            answer.Result = lock->Execute(request, answer.Reply, value, flag);
            answer.Value = lock->Value;
        }
    }
    return answer;
}

// Runs the request on each lock of that name with value 0 and flag false and throws away its
// reply. TLockRestorer then puts Name, State and Value back. The last matching lock's result is
// returned, or 0 when none matches.
std::uint8_t TServerModule::QueryLock(std::string_view name, std::string_view request) {
    std::uint8_t result = 0;
    for (const auto& lock : Locks) {
        if (Rt_util::StringsEqual(lock->Name, name)) {
            const TLockRestorer restorer(*lock);
            std::string reply;
            result = lock->Execute(request, reply, 0, false);
        }
    }
    return result;
}

// Returns the form that shows the message's document, looked up by the handle at
// kDocumentHandleOffset.
TDocumentForm* TServerModule::FormOf(const void* block) const {
    return FindFormByHandle(Rt_types::ReadUInt32(block, RouterProtocol::kDocumentHandleOffset));
}

// A null ServerModule, before construction or after Stop, answers kNotHandled.
int RouterCallback(Windows::HGLOBAL block) {
    // The router runs in the host's process: whatever fails here must not end it.
    try {
        return ServerModule == nullptr ? kNotHandled : ServerModule->HandleRouterMessage(block);
    } catch (...) {
        return kNotHandled;
    }
}

// Returns 0 when the block cannot be locked or is smaller than a message block.
std::uint32_t GetMessageDocumentHandle(Windows::HGLOBAL block) {
    const TLockedBlock locked(block);
    return locked ? Rt_types::ReadUInt32(locked.Bytes(), RouterProtocol::kDocumentHandleOffset) : 0;
}
