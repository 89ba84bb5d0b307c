/*
 * Holds the state of the parts-list parameters form as two lists of field names, each paired with
 * a selection vector of the same length. The constructor fills the Available list from the field
 * catalogue and keeps an unchanging copy of it in `catalogueOrder_`, which `Remove` uses to put
 * returned fields back at their catalogue place. `Add` and `Remove` move entries between the lists
 * and keep each selection vector in step with its names. The Included focus is adjusted by
 * `Remove`, `MoveUp` and `MoveDown`, while the Up/Down enabling changes only through
 * `SetIncludedSelected`.
 */
#include "settings/PartsListParametersModel.h"

#include "engine/FieldCatalogue.h"
#include "host/Rt_util.h"

#include <algorithm>
#include <iterator>

namespace {

// The sort field of an untouched form.
constexpr int kPartField1Index = 5;

// -1 when the name is not in the list. Case does not matter, so that a field spelt in another
// case still finds its catalogue place.
int PositionIn(const std::vector<std::string>& list, const std::string& name) {
    // Returns the index of the first entry that matches regardless of case.
    const auto found = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
        return Rt_util::StringsEqual(entry, name, Rt_util::TMatchKind::IgnoreCase);
    });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

TPartsListParametersModel::TPartsListParametersModel() {
    // Each catalogue entry gives one column name and one sort name, so `available_` and
    // `sortNames_` both start parallel to the catalogue.
    for (const auto& field : engine::kFieldCatalogue) {
        available_.emplace_back(field.columnName);
        sortNames_.emplace_back(field.sortName);
    }
    availableSelected_.assign(available_.size(), false);
    // `available_` loses entries through `Add`, so the full order is kept here for `Remove` to
    // rank entries against.
    catalogueOrder_ = available_;
    sortIndex_ = kPartField1Index;
}

bool TPartsListParametersModel::IsAvailableSelected(std::size_t index) const {
    return availableSelected_.at(index);
}

bool TPartsListParametersModel::IsIncludedSelected(std::size_t index) const {
    return includedSelected_.at(index);
}

void TPartsListParametersModel::SetAvailableSelected(std::size_t index, bool selected) {
    availableSelected_.at(index) = selected;
}

void TPartsListParametersModel::SetIncludedSelected(std::size_t index, bool selected) {
    MarkIncludedSelected(index, selected);
    // Counts the selected entries after the change. Selecting a second entry gives 2 and disables
    // Up and Down, while clearing back to one or none enables them again.
    upDownEnabled_ = std::count(includedSelected_.begin(), includedSelected_.end(), true) <= 1;
}

void TPartsListParametersModel::MarkIncludedSelected(std::size_t index, bool selected) {
    includedSelected_.at(index) = selected;
}

void TPartsListParametersModel::SetIncludedFocus(int index) {
    // The negative test comes first, so -1 is never cast into a huge unsigned value.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < included_.size();
    includedFocus_ = inside ? index : -1;
}

void TPartsListParametersModel::Add() {
    std::vector<std::string> moved;
    // Walks from the end, so erasing index n leaves the lower indexes still to be visited
    // unchanged. `n-- > 0` stops after index 0 without unsigned wrap.
    for (std::size_t n = available_.size(); n-- > 0;) {
        if (availableSelected_[n]) {
            moved.push_back(std::move(available_[n]));
            available_.erase(available_.begin() + static_cast<std::ptrdiff_t>(n));
            availableSelected_.erase(availableSelected_.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    // `moved` holds the entries last to first, so reverse iterators restore list order. For
    // example, selecting A and C from A,B,C gives `moved` = C,A, which is appended as A,C.
    included_.insert(included_.end(), std::make_move_iterator(moved.rbegin()),
                     std::make_move_iterator(moved.rend()));
    // The appended entries get false and earlier selections are kept. Every selected Available
    // entry has been moved, so none selected remain there.
    includedSelected_.resize(included_.size(), false);
}

void TPartsListParametersModel::Remove() {
    for (std::size_t n = included_.size(); n-- > 0;) {
        if (!includedSelected_[n]) {
            continue;
        }
        std::string entry = std::move(included_[n]);
        included_.erase(included_.begin() + static_cast<std::ptrdiff_t>(n));
        includedSelected_.erase(includedSelected_.begin() + static_cast<std::ptrdiff_t>(n));
        // A focus below the erased entry shifts up with its entry. A focus equal to n stays, and
        // so lands on the entry that slid into its place.
        if (includedFocus_ > static_cast<int>(n)) {
            --includedFocus_;
        }

        // k is -1 for a name not in the catalogue. The loop below then never advances, because no
        // position is below -1, so such a name goes to the front.
        const int k = PositionIn(catalogueOrder_, entry);
        std::size_t at = 0;
        // Skips past every Available entry ranked before k. For example, with catalogue A,B,C,D
        // and Available A,D, removing C (k=2) passes A (0) and stops at D (3), giving A,C,D.
        if (k != 0) {
            while (at < available_.size() && PositionIn(catalogueOrder_, available_[at]) < k) {
                ++at;
            }
        }
        available_.insert(available_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        availableSelected_.insert(availableSelected_.begin() + static_cast<std::ptrdiff_t>(at),
                                  false);
    }
    // Clamps a focus left past the end. When the list becomes empty, this gives -1, meaning no
    // focus.
    if (includedFocus_ >= static_cast<int>(included_.size())) {
        includedFocus_ = static_cast<int>(included_.size()) - 1;
    }
}

void TPartsListParametersModel::MoveUp() {
    const int i = includedFocus_;
    // Covers both no focus (-1) and the first entry (0).
    if (i < 1) {
        return;
    }
    const auto from = static_cast<std::size_t>(i);
    // `SetIncludedFocus`, `Remove` and the moves keep the focus inside the list or at -1, so
    // `from` indexes a real entry.
    std::swap(included_[from], included_[from - 1]);
    // The entry that moves down keeps its own selection; the moved entry is selected anew.
    includedSelected_[from] = includedSelected_[from - 1];
    includedSelected_[from - 1] = true;
    includedFocus_ = i - 1;
}

void TPartsListParametersModel::MoveDown() {
    const int i = includedFocus_;
    // The int cast comes before subtracting, so an empty list gives -2 rather than an unsigned
    // wrap. With 3 entries, only focus 0 or 1 can move down.
    if (i < 0 || i > static_cast<int>(included_.size()) - 2) {
        return;
    }
    const auto from = static_cast<std::size_t>(i);
    std::swap(included_[from], included_[from + 1]);
    // Mirrors `MoveUp`: the entry moving up keeps its own selection, and the moved entry is
    // selected.
    includedSelected_[from] = includedSelected_[from + 1];
    includedSelected_[from + 1] = true;
    includedFocus_ = i + 1;
}

void TPartsListParametersModel::SelectAll() {
    // Touches only the Available list; Included selections stay as they are.
    std::fill(availableSelected_.begin(), availableSelected_.end(), true);
}

void TPartsListParametersModel::ClearAll() {
    std::fill(availableSelected_.begin(), availableSelected_.end(), false);
}

void TPartsListParametersModel::SetSortIndex(int index) {
    // The same bounds test as the focus, so any index outside the list stores -1.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < sortNames_.size();
    sortIndex_ = inside ? index : -1;
}
