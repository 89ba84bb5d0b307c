#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// The parameters form without its windows: the two field lists with their selections, the
/// Included list's focus, the Up/Down enabling, the sort list, the file-name and separator
/// texts and the four switches, with the operations of the form's buttons. The dialog shows
/// it and the settings file is read into it; the parameters record is filled from it.
///
/// Every catalogue field stands in exactly one of the two lists, the Available list always
/// in catalogue order, the Included list in the order the user arranged. Indexes passed to
/// the selection accessors must be within their list (std::out_of_range otherwise).
class TPartsListParametersModel {
public:
    /// A freshly created form: all 29 fields available in catalogue order, none included,
    /// nothing selected, no focus, Up and Down enabled, "Part Field 1" the current sort item,
    /// separator text "32 ", no file name, every switch on.
    TPartsListParametersModel();

    /// The fields not to be printed, in catalogue order, by their column-list names.
    const std::vector<std::string>& Available() const { return available_; }
    /// The fields to be printed, in print order.
    const std::vector<std::string>& Included() const { return included_; }

    bool IsAvailableSelected(std::size_t index) const;
    bool IsIncludedSelected(std::size_t index) const;
    void SetAvailableSelected(std::size_t index, bool selected);
    /// A change of the Included list's selection by the user: afterwards Up and Down are
    /// enabled when at most one entry is selected and disabled otherwise.
    void SetIncludedSelected(std::size_t index, bool selected);
    /// A selection the program makes: leaves the enabling of Up and Down as it is.
    void MarkIncludedSelected(std::size_t index, bool selected);

    /// The Included entry with the focus frame, -1 for none. The focus follows its entry when
    /// entries above it are removed and when Up or Down moves it; when the focused entry is
    /// itself removed, the focus passes to the entry that takes its place (or to the new last
    /// entry).
    int IncludedFocus() const { return includedFocus_; }
    /// An index outside the Included list means no focus.
    void SetIncludedFocus(int index);

    /// "Add >>": moves every selected Available entry, in list order, to the end of the
    /// Included list, where they are not selected. Without a selection nothing changes.
    void Add();
    /// "< Del": moves every selected Included entry back into the Available list, at its
    /// catalogue place (names found without regard to case), not selected.
    void Remove();
    /// "Up": moves the focused Included entry one place up and selects it there; nothing for
    /// the first entry or without focus.
    void MoveUp();
    /// "Down": moves the focused Included entry one place down and selects it there; nothing
    /// for the last entry or without focus.
    void MoveDown();
    /// "All": selects every Available entry.
    void SelectAll();
    /// "Clear": deselects every Available entry.
    void ClearAll();

    /// Whether "Up" and "Down" are enabled; only a user's selection change decides it.
    bool UpDownEnabled() const { return upDownEnabled_; }

    /// The 29 sort names in catalogue order ("Designator" for the designators).
    const std::vector<std::string>& SortNames() const { return sortNames_; }
    /// The sort list's current item, -1 for none.
    int SortIndex() const { return sortIndex_; }
    /// An index outside the sort list means none.
    void SetSortIndex(int index);

    /// The file-name field's text.
    std::string FileName;
    /// The separator field's text as it shows, blanks included ("32 ").
    std::string SeparatorText = "32 ";
    /// The check boxes "Compressed Designators", "Text File", "CSV File" and "Print Headers".
    bool CompressedDesignators = true;
    bool GenerateText = true;
    bool GenerateCSV = true;
    bool PrintHeaders = true;

private:
    std::vector<std::string> catalogueOrder_;
    std::vector<std::string> available_;
    std::vector<bool> availableSelected_;
    std::vector<std::string> included_;
    std::vector<bool> includedSelected_;
    int includedFocus_ = -1;
    bool upDownEnabled_ = true;
    std::vector<std::string> sortNames_;
    int sortIndex_ = -1;
};
