// A derived module whose document forms show that the frame keeps them and routes the messages
// naming their document to them; this system itself creates none.
#include "ServerModuleFixture.h"

#include "minihost/platform/HostPlatform.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace testing_support;

// Every form records what was done to it here, in order.
std::vector<std::string> gCalls;

// Logs what the frame does to it. The fixed answers from its Handle methods show in the replies
// that the form was asked.
class TTestForm : public TDocumentForm {
public:
    // "freed" is the last entry of a destruction.
    ~TTestForm() override { gCalls.push_back("freed"); }
    void SetParent(Windows::HWND parent) override {
        gCalls.push_back("parent " + std::to_string(parent));
    }
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override {
        gCalls.push_back("bounds " + std::to_string(left) + "," + std::to_string(top) + "," +
                         std::to_string(width) + "," + std::to_string(height));
    }
    void Hide() override { gCalls.push_back("hide"); }
    // The window is created on the first call, under ParentWindow, and the same handle is returned
    // afterwards.
    Windows::HWND WindowHandle() override {
        if (window_ == 0) {
            window_ = minihost::CreateHostWindow(ParentWindow, 10, 10);
        }
        return window_;
    }
    // The handle is logged in decimal, so 0x4400 shows as "17408".
    void DestroyWindow() override {
        gCalls.push_back("destroy window, handle " + std::to_string(DocumentHandle));
        minihost::DestroyHostWindow(window_);
        window_ = 0;
    }
    // Shows whether the module already holds the form when it is told of the registration.
    void AfterRegistration() override {
        const auto& forms = ServerModule->DocumentForms;
        const bool kept = std::any_of(forms.begin(), forms.end(),
                                      [this](const auto& form) { return form.get() == this; });
        gCalls.push_back(kept ? "registered, kept" : "registered, not kept");
    }
    std::int32_t Handle2000() override { return 2000; }
    std::int32_t Handle2010() override { return 2010; }
    void Handle2020(std::int32_t value, std::string& text) override {
        text = "answer to " + std::to_string(value);
    }
    void Handle2060() override { gCalls.push_back("2060"); }
    // Setting the flag to 99 lets tests see whether the frame keeps or restores the flag after the
    // call.
    bool Handle2070(std::string_view text) override {
        DocumentFlag = 99;
        return text == "take";
    }
    void Handle2075() override { gCalls.push_back("2075"); }
    void Handle2090(std::int32_t value) override {
        gCalls.push_back("2090 " + std::to_string(value));
    }
    // 0xc5 comes back in the reply as 0x45, its low seven bits.
    std::uint8_t Handle2120() override { return 0xc5; }

private:
    Windows::HWND window_ = 0;
};

// Creates a TTestForm only for the kind "TESTDOC"; the requests send " testdoc ", so the kind is
// matched after trimming and without case.
class TFormModule : public TServerModule {
public:
    using TServerModule::TServerModule;
    std::unique_ptr<TDocumentForm> CreateDocumentForm(std::string_view kind) override {
        return kind == "TESTDOC" ? std::make_unique<TTestForm>() : nullptr;
    }
};

class DocumentFormRouting : public ServerModuleFixture {
protected:
    void SetUp() override {
        ServerModuleFixture::SetUp();
        gCalls.clear();
        // The started module is kept as a pointer so that tests can reach its forms and bitmap
        // fields.
        server = &Start<TFormModule>();
    }

    // A form created through the router for the document, parented to the document's window.
    TDocumentForm& CreateForm(const std::string& documentName) {
        const auto& document = Document(documentName);
        const auto parent = static_cast<std::int32_t>(document.documentWindow);
        // The parent window goes in value 1; the new form is the last entry of DocumentForms.
        const TReply reply = Send({Code(Server::CreateDocumentForm), 0, {parent}, " testdoc "});
        EXPECT_EQ(reply.result, RouterProtocol::kHandled);
        TDocumentForm& form = *server->DocumentForms.back();
        // Set by hand so that messages naming this document's handle reach the form.
        form.DocumentHandle = document.dataHandle;
        return form;
    }

    TFormModule* server = nullptr;
};

TEST_F(DocumentFormRouting, AFormIsCreatedKeptAndDestroyedThroughTheRouter) {
    // Any other kind creates no form, and value 1 of the reply is 0.
    EXPECT_EQ(Send({Code(Server::CreateDocumentForm), 0, {5}, "other"}).values[0], 0);
    EXPECT_TRUE(server->DocumentForms.empty());

    const auto parent = static_cast<std::int32_t>(Document("main.sch").documentWindow);
    const TReply reply = Send({Code(Server::CreateDocumentForm), 0, {parent}, " testdoc "});
    ASSERT_EQ(server->DocumentForms.size(), 1u);
    TDocumentForm& form = *server->DocumentForms.front();
    EXPECT_EQ(form.ParentWindow, static_cast<Windows::HWND>(parent));
    EXPECT_EQ(static_cast<Windows::HWND>(reply.values[0]), form.WindowHandle());
    // Reply values in order: the form's window, the three bitmaps, the document icon and
    // Handle2000's answer.
    const std::array<std::int32_t, RouterProtocol::kValueCount> expected = {
        reply.values[0],
        static_cast<std::int32_t>(server->StandardBitmap),
        static_cast<std::int32_t>(server->TopLevelBitmap),
        static_cast<std::int32_t>(server->MainInstanceBitmap),
        static_cast<std::int32_t>(server->DocumentIcon),
        2000};
    EXPECT_EQ(reply.values, expected);
    EXPECT_EQ(reply.text, "");
    EXPECT_EQ(gCalls, std::vector<std::string>{"registered, kept"});

    form.DocumentHandle = 0x4400;
    gCalls.clear();
    // A handle matching no form is still answered as handled but touches nothing.
    EXPECT_EQ(Send({Code(Server::DestroyDocumentForm), 0x4401}).result, RouterProtocol::kHandled);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(Send({Code(Server::DestroyDocumentForm), 0x4400}).result, RouterProtocol::kHandled);
    // A form is hidden, unparented and has its window destroyed before it is freed.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"hide", "parent 0", "destroy window, handle 17408",
                                                "freed"}));
    EXPECT_TRUE(server->DocumentForms.empty());
}

TEST_F(DocumentFormRouting, MessagesNamingTheDocumentReachItsForm) {
    TDocumentForm& form = CreateForm("main.sch");
    const std::uint32_t document = form.DocumentHandle;
    Windows::RECT area{};
    ASSERT_TRUE(Windows::GetClientRect(form.ParentWindow, &area));
    struct Case {
        TMessage message;
        int result;
        std::map<int, std::int32_t> changed;
        std::optional<std::string> text;
        std::vector<std::string> calls;
        std::uint8_t flagAfter;
    };
    // The fitted form reaches one pixel past the parent's client area on each side: it starts at
    // (-1,-1) and is 2 pixels wider and taller.
    const std::string bounds =
        "bounds -1,-1," + std::to_string(area.right + 2) + "," + std::to_string(area.bottom + 2);
    const int handled = RouterProtocol::kHandled;
    const int filtered = RouterProtocol::kFiltered;
    // Each case: the message, its result, the reply values that differ from those sent (by 1-based
    // index), any new text, the form's calls and its flag afterwards. For another document the
    // values are set without asking the form: 0 for 2010 and 2070, 1 for 2120.
    const std::vector<Case> cases = {
        {{Code(Server::Message2010), document, {7}}, handled, {{1, 2010}}, {}, {}, 0},
        {{Code(Server::Message2020), document, {7}}, handled, {}, "answer to 7", {}, 0},
        {{Code(Server::FitDocumentForm), document}, handled, {}, {}, {bounds}, 0},
        {{Code(Server::Message2060), document}, handled, {}, {}, {"2060"}, 0},
        {{Code(Server::Message2075), document}, handled, {}, {}, {"2075"}, 0},
        {{Code(Server::Message2090), document, {5}}, handled, {}, {}, {"2090 5"}, 0},
        {{Code(Server::Message2120), document}, handled, {{1, 0x45}}, {}, {}, 0},
        // Value 1 = 1 keeps the form's flag as it was, whatever the form does with it.
        {{Code(Server::Message2070), document, {1}, "take"}, filtered, {{1, 1}}, {}, {}, 0},
        {{Code(Server::Message2070), document, {1}, "leave"}, filtered, {{1, 0}}, {}, {}, 0},
        {{Code(Server::Message2070), document, {0}, "take"}, filtered, {{1, 1}}, {}, {}, 99},
        {{Code(Server::Message2080), document, {5}}, handled, {{1, 99}}, {}, {}, 99},
        // Another document: the form is not asked.
        {{Code(Server::Message2010), document + 1, {7}}, handled, {{1, 0}}, {}, {}, 99},
        {{Code(Server::Message2120), document + 1}, handled, {{1, 1}}, {}, {}, 99},
        {{Code(Server::Message2070), document + 1, {0}, "take"}, filtered, {{1, 0}}, {}, {}, 99},
        {{Code(Server::FitDocumentForm), document + 1}, handled, {}, {}, {}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message.kind) + " " + c.message.text);
        gCalls.clear();
        const TReply reply = Send(c.message);
        EXPECT_EQ(reply.result, c.result);
        // Counted from 1 to match the keys of the case table.
        for (int i = 1; i <= RouterProtocol::kValueCount; ++i) {
            const auto changed = c.changed.find(i);
            EXPECT_EQ(reply.values[i - 1],
                      changed == c.changed.end() ? c.message.values[i - 1] : changed->second);
        }
        // Where no text is expected, the reply keeps the message's own text.
        EXPECT_EQ(reply.text, c.text.value_or(c.message.text));
        EXPECT_EQ(gCalls, c.calls);
        EXPECT_EQ(form.DocumentFlag, c.flagAfter);
    }
}

TEST_F(DocumentFormRouting, ALaunchTargetsTheFormOfItsDocument) {
    // Audio is created first, so it is the front of DocumentForms and serves as the fallback
    // below.
    const TDocumentForm& audio = CreateForm("audio.sch");
    const TDocumentForm& main = CreateForm("main.sch");
    struct Case {
        std::uint32_t document;
        std::string parameters;
        TDocumentForm* defaultForm;
        const TDocumentForm* target;
    };
    TDocumentForm* const fallback = server->DocumentForms.front().get();
    // DocumentName picks the form whose document bears that name in any case. A name with no form
    // falls back to the message's document. An unknown document gets the default form, or no form
    // when there is none.
    const std::vector<Case> cases = {
        {main.DocumentHandle, "DocumentName=AUDIO.SCH", nullptr, &audio},
        {main.DocumentHandle, "DocumentName=notes.txt", nullptr, &main},
        {audio.DocumentHandle, "", nullptr, &audio},
        {0x9999, "", nullptr, nullptr},
        {0x9999, "", fallback, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters + " " + std::to_string(c.document));
        server->DefaultDocumentForm = c.defaultForm;
        TMessage message{Code(Server::Launch), c.document, {}, kTestCommand, c.parameters};
        EXPECT_EQ(Send(message).result, RouterProtocol::kHandled);
        EXPECT_EQ(gLaunches.form, c.target);
    }
    // The client's names of the forms' documents, as the search by name asked for them.
    EXPECT_EQ(audio.CachedDocumentName, "audio.sch");
    EXPECT_EQ(main.CachedDocumentName, "main.sch");
    // Cleared so that the default no longer points at the audio form, which is destroyed next.
    server->DefaultDocumentForm = nullptr;

    // The only form is the target whatever the launch names.
    Send({Code(Server::DestroyDocumentForm), audio.DocumentHandle});
    // The 0x9999 handle matches no form, yet main receives the launch.
    EXPECT_EQ(Send({Code(Server::Launch), 0x9999, {}, kTestCommand, ""}).result,
              RouterProtocol::kHandled);
    EXPECT_EQ(gLaunches.form, &main);
}

} // namespace
