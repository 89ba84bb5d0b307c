#pragma once

#include "host/Rt_util.h"
#include "host/Windows.h"

#include <cstdint>
#include <string>
#include <string_view>

/// A document form: a server's view of one document, shown in a window of the host. The server
/// module keeps its forms and routes the messages that name a form's document to it. This system
/// shows no document of its own and creates none; the interface is what a derived module's forms
/// implement.
class TDocumentForm {
public:
    TDocumentForm() = default;
    virtual ~TDocumentForm() = default;
    TDocumentForm(const TDocumentForm&) = delete;
    TDocumentForm& operator=(const TDocumentForm&) = delete;

    /// Gives the form a parent window; 0 detaches it.
    virtual void SetParent(Windows::HWND parent) = 0;
    virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) = 0;
    virtual void Hide() = 0;
    /// The form's window, created on the first call.
    virtual Windows::HWND WindowHandle() = 0;
    virtual void DestroyWindow() = 0;
    /// Called once the server module keeps the form, its reply to the host written.
    virtual void AfterRegistration() = 0;

    /// The operations for the message kinds a form takes (RouterProtocol::TServerMessage), each
    /// called with the document's block locked; what they return goes into the reply.
    /// CreateDocumentForm: reply value 6.
    virtual std::int32_t Handle2000() = 0;
    /// Reply value 1.
    virtual std::int32_t Handle2010() = 0;
    /// Gets value 1; `text` becomes the reply text.
    virtual void Handle2020(std::int32_t value, std::string& text) = 0;
    virtual void Handle2060() = 0;
    /// True when the form takes the text: reply value 1 becomes 1.
    virtual bool Handle2070(std::string_view text) = 0;
    virtual void Handle2075() = 0;
    /// Gets value 1.
    virtual void Handle2090(std::int32_t value) = 0;
    /// The form's state; the reply carries it without its top bit.
    virtual std::uint8_t Handle2120() = 0;

    /// True when `name` is the document the form showed when CachedDocumentName was last asked
    /// for: compared exactly, or as document names are (without regard to ASCII case).
    virtual bool HasDocumentName(std::string_view name, Rt_util::TMatchKind match) const {
        return match == Rt_util::TMatchKind::Exact
                   ? Rt_util::StringsEqual(CachedDocumentName, name)
                   : Rt_util::SameFileName(CachedDocumentName, name);
    }

    /// The document the form shows; 0 once the form is destroyed.
    std::uint32_t DocumentHandle = 0;
    Windows::HWND ParentWindow = 0;
    /// The name of the document in ParentWindow, as the client last gave it.
    std::string CachedDocumentName;
    std::int32_t DocumentLevel = 0;
    std::uint8_t DocumentFlag = 0;
};
