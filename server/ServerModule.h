#pragma once

#include "host/Rt_util.h"
#include "host/Windows.h"
#include "server/DocumentForm.h"
#include "server/Lock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The images a document kind is shown with: values 2 to 5 of the reply to CreateDocumentForm.
struct TDocumentImages {
    Windows::HBITMAP Standard = 0;
    Windows::HBITMAP TopLevel = 0;
    Windows::HBITMAP MainInstance = 0;
    Windows::HICON DocumentIcon = 0;
};

/// What applying a lock came to: the answer and Value of the last lock of the name, and the
/// reply text the locks wrote. All empty when no lock has the name.
struct TLockAnswer {
    std::uint8_t Result = 0;
    std::int32_t Value = 0;
    std::string Reply;
};

/// The one module through which the library takes part in the host's message routing: it is
/// registered with the router under GetModuleName, gets every block sent to it through
/// RouterCallback and answers each kind of message (RouterProtocol::TServerMessage and
/// TClientSideMessage) through a virtual operation that a derived module may take over. The
/// defaults launch commands of the command table, keep the document forms and locks, and answer
/// everything else as the protocol expects of a server that shows no documents.
///
/// Start-up and shut-down run in two phases each, because a C++ constructor and destructor call
/// only this class's own virtual operations, never a derived module's: the constructor readies
/// the router and takes ServerModule; starting registers under the derived GetModuleName, loads
/// the images and calls the derived AfterCreate; stopping releases everything after the derived
/// BeforeDestroy. Create does all of it: it starts the module and hands it back owned by a
/// pointer that stops it before deleting it. A module constructed directly is not registered, and
/// its destructor stops it with this class's BeforeDestroy.
///
/// Every handler locks the block itself and unlocks it however it ends. A block it cannot lock,
/// or one smaller than a message block, it leaves as it is: the launch, the text, lock and
/// command-state kinds and Message2120 answer kNotLockable, Message2070 kFiltered, the other
/// document form kinds kHandled. Message texts are read to at most
/// RouterProtocol::kShortTextLength characters; "the form" is the document form whose
/// DocumentHandle is the block's document handle.
class TServerModule {
public:
    /// Stops a started module, then deletes it.
    struct TStopper {
        void operator()(TServerModule* module) const;
    };
    template <class TModule> using TOwner = std::unique_ptr<TModule, TStopper>;

    /// A started module of type TModule (derived from TServerModule) constructed from `args`.
    template <class TModule, class... TArgs> static TOwner<TModule> Create(TArgs&&... args) {
        TOwner<TModule> module(std::make_unique<TModule>(std::forward<TArgs>(args)...).release());
        static_cast<TServerModule&>(*module).Start();
        return module;
    }

    /// Finds or loads the router library (Rt_route::RouterLibrary, 0 when it cannot be had),
    /// initialises the router and makes this the process's ServerModule. `instance` is the
    /// library's module instance: the router gets it and the images are its resources.
    explicit TServerModule(Windows::HINSTANCE instance = 0);
    virtual ~TServerModule();
    TServerModule(const TServerModule&) = delete;
    TServerModule& operator=(const TServerModule&) = delete;

    /// The name the module registers under; "UnNamedModule".
    virtual std::string GetModuleName() const;
    /// The text of Message2100 and Message2110; nothing by default.
    virtual void OnText2100(std::string_view text);
    virtual void OnText2110(std::string_view text);
    /// Called at the end of starting and at the start of stopping; nothing by default.
    virtual void AfterCreate();
    virtual void BeforeDestroy();
    /// The reply to a TextQuery; empty by default.
    virtual std::string ProcessTextQuery(std::string_view text);
    /// A new form for a document kind (upper case, trimmed); none by default.
    virtual std::unique_ptr<TDocumentForm> CreateDocumentForm(std::string_view kind);
    /// The module's own bitmaps and document icon, for every kind.
    virtual TDocumentImages GetDocumentImages(std::string_view kind);
    /// Store the help files, cut to 255 characters.
    virtual void SetHelpFile(std::string_view name);
    virtual void SetDialogHelpFile(std::string_view name);
    /// True lets the message go by unhandled (kFiltered) before its kind is looked at; false by
    /// default.
    virtual bool FilterMessage(Windows::HGLOBAL block);

    /// The client-side kinds (RouterProtocol::TClientSideMessage) and Message4200: kNotHandled.
    virtual int Handle1030(Windows::HGLOBAL block);
    virtual int Handle1000(Windows::HGLOBAL block);
    virtual int Handle1035(Windows::HGLOBAL block);
    virtual int Handle1075(Windows::HGLOBAL block);
    virtual int Handle1450(Windows::HGLOBAL block);
    virtual int Handle1460(Windows::HGLOBAL block);
    virtual int Handle3162(Windows::HGLOBAL block);
    virtual int Handle3163(Windows::HGLOBAL block);
    virtual int Handle1080(Windows::HGLOBAL block);
    virtual int Handle1010(Windows::HGLOBAL block);
    virtual int Handle1300(Windows::HGLOBAL block);
    virtual int Handle1310(Windows::HGLOBAL block);
    virtual int Handle1520(Windows::HGLOBAL block);
    virtual int Handle1350(Windows::HGLOBAL block);
    virtual int Handle1020(Windows::HGLOBAL block);
    virtual int Handle1040(Windows::HGLOBAL block);
    virtual int Handle1050(Windows::HGLOBAL block);
    virtual int Handle1060(Windows::HGLOBAL block);
    virtual int Handle1070(Windows::HGLOBAL block);
    virtual int Handle4200(Windows::HGLOBAL block);
    /// CommandState: SetServerCommandState with the low byte of value 1 and the text (upper
    /// case, trimmed); kHandled when that succeeds, else kNotHandled.
    virtual int HandleCommandStateRequest(Windows::HGLOBAL block);
    /// Operations that no message kind reaches; kNotHandled by default.
    virtual int Unrouted1(Windows::HGLOBAL block);
    virtual int Unrouted2(Windows::HGLOBAL block);
    virtual int Unrouted3(Windows::HGLOBAL block);
    virtual int Unrouted4(Windows::HGLOBAL block);
    virtual int Unrouted5(Windows::HGLOBAL block);
    virtual int Unrouted6(Windows::HGLOBAL block);
    virtual int Unrouted7(Windows::HGLOBAL block);
    /// The Acknowledged client-side kinds: kHandled.
    virtual int Handle1440(Windows::HGLOBAL block);
    virtual int Handle1470(Windows::HGLOBAL block);
    virtual int Handle1480(Windows::HGLOBAL block);
    virtual int Handle1490(Windows::HGLOBAL block);
    virtual int Handle1500(Windows::HGLOBAL block);
    virtual int Handle1510(Windows::HGLOBAL block);
    /// Value 1 := the form's Handle2010, 0 without a form.
    virtual int Handle2010(Windows::HGLOBAL block);
    /// The form's Handle2020 gets value 1 and writes the text; without a form nothing changes.
    virtual int Handle2020(Windows::HGLOBAL block);
    /// Bounds the form to its parent's client area and one pixel more all round.
    virtual int HandleFitDocumentForm(Windows::HGLOBAL block);
    /// Creates a form for the kind in the text (CreateDocumentForm); without one, value 1 := 0.
    /// With one: its ParentWindow := value 1; reply value 1 its window, values 2 to 5 the
    /// document images, value 6 its Handle2000, the text empty; the module keeps it and calls
    /// its AfterRegistration.
    virtual int HandleCreateDocumentForm(Windows::HGLOBAL block);
    /// Hides, detaches, drops, destroys and frees the document's form.
    virtual int HandleDestroyDocumentForm(Windows::HGLOBAL block);
    virtual int Handle2135(Windows::HGLOBAL block);
    /// Text := ProcessTextQuery(text).
    virtual int HandleTextQuery(Windows::HGLOBAL block);
    virtual int Handle2060(Windows::HGLOBAL block);
    /// Value 1 := 1 when the form takes the text, else 0. A request with value 1 = 1 leaves the
    /// form's DocumentFlag as it was. Answers kFiltered, always.
    virtual int Handle2070(Windows::HGLOBAL block);
    virtual int Handle2075(Windows::HGLOBAL block);
    /// Value 1 := the form's DocumentFlag, 0 without a form.
    virtual int Handle2080(Windows::HGLOBAL block);
    virtual int Handle2090(Windows::HGLOBAL block);
    virtual int Handle2100(Windows::HGLOBAL block);
    virtual int Handle2110(Windows::HGLOBAL block);
    /// Value 1 := QueryDocumentForm without its top bit.
    virtual int Handle2120(Windows::HGLOBAL block);
    /// The text is "lock|request|..." (without "|": no lock name, the whole text the request).
    /// ApplyLock with values 1 and 2; reply value 3 the answer, value 4 the lock's Value, value 5
    /// value 1 as received, the text the locks' reply.
    virtual int HandleApplyLock(Windows::HGLOBAL block);
    /// QueryLock on the text as HandleApplyLock splits it; reply value 3 the answer.
    virtual int HandleQueryLock(Windows::HGLOBAL block);
    virtual int Handle2140(Windows::HGLOBAL block);
    /// Raises Rt_route::EmergencyShutDown.
    virtual int HandleEmergencyShutDown(Windows::HGLOBAL block);
    /// The document form's state (its Handle2120); 1 without a form.
    virtual std::uint8_t QueryDocumentForm(std::uint32_t documentHandle);

    /// Registers with the router under GetModuleName, unless registered already; RouterHandle
    /// stays 0 when the router refuses the name.
    void RegisterWithRouter();
    void DeregisterFromRouter();
    /// Answers one block: kFiltered when FilterMessage takes it, kNotLockable when it cannot be
    /// locked, the kind's operation's result, or kHandled for a kind the protocol does not name.
    int HandleRouterMessage(Windows::HGLOBAL block);
    /// Launch: the command named by the text (upper case, trimmed) gets the parameter text (a
    /// copy, read no further than the block) and the target form: the one showing the
    /// parameter DocumentName, else the block's document's, else the only one, else
    /// DefaultDocumentForm. With DocumentName known to the client and SetFocus=True, that
    /// document is focused and pending paints (a bounded number) done first. kHandled when the
    /// command ran; kNotHandled for an unknown or disabled command, or while a launch of this
    /// module is still running (refused as a disabled command is).
    int HandleLaunchRequest(Windows::HGLOBAL block);
    /// The first form whose parent window shows the document `name`, asking the client for
    /// each form's document name on the way (CachedDocumentName); nullptr when none does.
    TDocumentForm* FindFormByDocumentName(std::string_view name, Rt_util::TMatchKind match);
    /// The first form showing that document; nullptr when none does.
    TDocumentForm* FindFormByHandle(std::uint32_t documentHandle) const;
    /// Executes every lock of that name, in order, with `value` and `flag`.
    TLockAnswer ApplyLock(std::string_view name, std::string_view request, std::int32_t value,
                          bool flag);
    /// Executes every lock of that name with value 0 and no flag, each left as it was before;
    /// the answer of the last one, 0 when none has the name.
    std::uint8_t QueryLock(std::string_view name, std::string_view request);

    /// The router's handle for this module; 0 until registered.
    std::uint32_t RouterHandle = 0;
    /// The module's document forms; none in this system.
    std::vector<std::unique_ptr<TDocumentForm>> DocumentForms;
    Windows::HBITMAP StandardBitmap = 0;
    Windows::HBITMAP TopLevelBitmap = 0;
    Windows::HBITMAP MainInstanceBitmap = 0;
    /// Empty handles: the library carries no icons.
    Windows::HICON DocumentIcon = 0;
    Windows::HICON ModuleIcon = 0;
    /// "Help\" and a help file of the host.
    std::string HelpFile;
    std::string DialogHelpFile;
    /// The module's locks; none in this system.
    std::vector<std::unique_ptr<TLock>> Locks;
    /// The launch target when nothing else is; not owned, none in this system.
    TDocumentForm* DefaultDocumentForm = nullptr;

private:
    void Start();
    void Stop();
    TDocumentForm* FormOf(const void* block) const;

    Windows::HINSTANCE instance_;
    bool launching_ = false;
};

/// The process-wide server module: set while the library runs, empty before start-up and
/// after shut-down. Requests to the host are sent on its behalf and do nothing without it.
extern TServerModule* ServerModule;

/// The module's router callback: ServerModule's HandleRouterMessage. Nothing a handler or a
/// command lets escape reaches the router: the block is answered with kNotHandled instead, as
/// it is without a ServerModule.
int RouterCallback(Windows::HGLOBAL block);

/// The block's document handle; 0 when the block cannot be locked.
std::uint32_t GetMessageDocumentHandle(Windows::HGLOBAL block);
