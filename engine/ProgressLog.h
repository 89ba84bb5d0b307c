#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The run's log and error flag. Progress lines are appended; problem lines ("Error - ...",
/// "Warning - ...") go before everything logged so far, so the latest problem reads first.
class TProgressLog {
public:
    /// Empties the log and clears the error flag.
    void Clear() {
        text_.clear();
        error_ = false;
    }

    void Log(std::string_view text) { text_.append(text); }
    void LogAtHead(std::string_view text) { text_.insert(0, text); }

    /// Replaces the whole log by `text`.
    void Replace(std::string_view text) { text_.assign(text); }

    void SetError() { error_ = true; }
    bool ErrorFlag() const { return error_; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    bool error_ = false;
};

} // namespace engine
