#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fields of one line of the bill of materials. Fields are kept as views into the split
/// line where they can be (most fields are copied nowhere); a field whose text differs from
/// the line (a quoted field with doubled quotes, or one appended whole) lives in the list's
/// own buffer. One list is cleared and refilled for every line, so its storage is reused.
/// The line given to `SetLine` must outlive the reading of its fields.
class TFieldList {
public:
    void Clear() {
        line_ = {};
        own_.clear();
        spans_.clear();
    }

    /// The line that `AddLineField` refers into.
    void SetLine(std::string_view line) { line_ = line; }

    /// Appends the field that stands unchanged at [begin, begin + size) of the line.
    void AddLineField(std::size_t begin, std::size_t size) {
        spans_.push_back({begin, size, false});
    }

    /// Appends a whole field, copied into the list.
    void Append(std::string_view field) {
        BeginOwnField();
        AppendToField(field);
    }

    /// Starts a field built piece by piece in the list's own buffer.
    void BeginOwnField() { spans_.push_back({own_.size(), 0, true}); }
    void AppendToField(std::string_view part) {
        own_.append(part);
        spans_.back().size += part.size();
    }

    std::size_t Count() const { return spans_.size(); }

    /// The field at `index`; throws std::out_of_range when the line has no such field.
    std::string_view At(std::size_t index) const;

    /// The field at `index`, which must be below `Count()`.
    std::string_view operator[](std::size_t index) const {
        const TSpan& s = spans_[index];
        return std::string_view((s.own ? own_.data() : line_.data()) + s.begin, s.size);
    }

private:
    struct TSpan {
        std::size_t begin;
        std::size_t size;
        bool own; // in own_, else in line_
    };

    std::string_view line_;
    std::string own_;
    std::vector<TSpan> spans_;
};

} // namespace engine
