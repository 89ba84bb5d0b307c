#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fields of one line of the bill of materials. One list is cleared and refilled for
/// every line, so its storage is reused instead of allocated again per field.
class TFieldList {
public:
    void Clear() {
        text_.clear();
        ends_.clear();
    }

    /// Appends a whole field.
    void Append(std::string_view field) {
        text_.append(field);
        EndField();
    }

    /// Appends characters to the field being built; `EndField` completes it.
    void AppendToField(std::string_view part) { text_.append(part); }
    void EndField() { ends_.push_back(text_.size()); }

    std::size_t Count() const { return ends_.size(); }

    /// The field at `index`; throws std::out_of_range when the line has no such field.
    std::string_view At(std::size_t index) const;

private:
    std::string text_;              // all fields of the line, back to back
    std::vector<std::size_t> ends_; // where each field ends in text_
};

} // namespace engine
