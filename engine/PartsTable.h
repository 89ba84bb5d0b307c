#pragma once

#include "engine/FieldList.h"
#include "engine/KeyIndex.h"
#include "engine/PartGroups.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The parts table the tool builds: part groups found through hash indexes, so that a line
/// costs about the same however many groups there are. It builds exactly the table of
/// `TReferencePartsTable`, which the tests, the fuzzer and the benchmark hold it against.
class TPartsTable final : public TPartGroups {
public:
    std::size_t ScanBomLine(const TFieldList& fields) override;

    /// Splits one line of the bill of materials as comma text and adds it as `ScanBomLine`
    /// does, with the same results and errors. A line whose text after the designator
    /// repeats, byte for byte, that of the line which created a group is counted into that
    /// group without being split again: equal text splits into equal fields.
    void ScanLine(std::string_view line);

    /// Adds lines in order, as `ScanLine` does for each; seeing several lines at once lets
    /// the memory of their groups load together.
    void ScanLines(std::span<const std::string> lines, std::size_t& scanned) override;

private:
    static constexpr std::size_t kNoRow = TKeyIndex::kNoRow;

    void LoadTextColumn(std::size_t field, std::vector<std::string>& values) const override;
    void ScanTail(std::string_view line, const std::uint64_t* knownHash);
    void RememberTail(std::string_view tail, std::size_t row);

    // Each row's 27 text fields packed into one key (a length byte before each field), so
    // that a line is hashed once and compared with one memcmp. The text columns are unpacked
    // from the keys only when asked for.
    std::vector<std::size_t> rowKeys_; // where each row's entry lies in groups_
    TKeyIndex groups_;
    std::string lineKey_;
    // The text after the designator of the line that created each group, and of the line
    // read last with its group.
    TKeyIndex lineTails_;
    std::string previousTail_;
    std::size_t previousRow_ = kNoRow;
    TFieldList fields_;
    TFieldList lookAhead_;
};

} // namespace engine
