#pragma once

#include "settings/OkCancl2.h"
#include "settings/PartsListParametersModel.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

/// The modal "Parts List Parameters" dialog: a view of a `TPartsListParametersModel`. Every
/// handler changes the model and then shows it again; the controls hold nothing the model
/// does not (the separator field's mask may reshape a text put into it, and the model then
/// takes the text as the field shows it). Controls are found by their object names.
///
/// Context help: each control carries its help context as the property "helpContext"; a
/// "What's this?" request on a control (through the caption's help button) shows that topic
/// of "VXPARTLISTPARAMFORM.HLP", the Help button the form's own topic 0.
class TFormPartsListParameters : public TOKRightDlg {
    Q_OBJECT

public:
    explicit TFormPartsListParameters(QWidget* parent = nullptr);

    /// The form's values; after changing them directly, call `Refresh` to show them.
    TPartsListParametersModel& Model() { return model_; }
    const TPartsListParametersModel& Model() const { return model_; }

    /// Shows the model in the controls.
    void Refresh();

    /// Loads the settings file into the model (see the free function of the same name) and
    /// shows the result.
    bool ReadParametersFromFile(const std::string& fileName);
    /// Asks for a file name and saves the form into that file; nothing when none is chosen.
    void SaveParametersToFile();

    /// Ask the user for the file to save into and the file to load; an empty name means
    /// cancelled. They show the platform's file dialogs unless replaced.
    std::function<std::string()> AskSaveFileName;
    std::function<std::string()> AskOpenFileName;

public slots:
    void FormCreate();
    void FormClose();
    void HelpBtnClick();
    void SelectAllClick();
    void ClearAllClick();
    void AddSelectedFieldsClick();
    void RemoveSelectedFieldsClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnSaveToFileClick();
    void btnReadSettingsClick();
    /// The user changed the Included list's selection.
    void ListBoxIncludedFieldsClick();
    /// A left double-click anywhere in the Available list, on an entry or below them: adds
    /// the selected fields.
    void ListBoxAvailableFieldsDblClick();
    /// A left double-click anywhere in the Included list: removes the selected fields.
    void ListBoxIncludedFieldsDblClick();
    /// Insert adds the selected fields; every key goes on to the list afterwards.
    void ListBoxAvailableFieldsKeyDown(int key);
    /// Delete removes the selected fields; every key goes on to the list afterwards.
    void ListBoxIncludedFieldsKeyDown(int key);

public:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void ShowHelpFor(const QWidget* widget);

    TPartsListParametersModel model_;
    // Set while the controls are being updated from the model, so that the signals this
    // causes are not taken for the user's doing.
    bool refreshing_ = false;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QListWidget* ListBoxAvailableFields;
    QPushButton* AddSelectedFields;
    QPushButton* RemoveSelectedFields;
    QPushButton* SelectAll;
    QPushButton* ClearAll;
    QListWidget* ListBoxIncludedFields;
    QPushButton* btnMoveUp;
    QPushButton* btnMoveDown;
    QGroupBox* Output;
    QLabel* Label7;
    QLineEdit* ebFileName;
    QLabel* Label8;
    QCheckBox* cbGenerateText;
    QCheckBox* cbGenerateCSV;
    QCheckBox* cbPrintHeaders;
    QCheckBox* cbDesigCompressed;
    QGroupBox* Sort;
    QComboBox* cbSortField;
    QGroupBox* Miscellaneous;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* edtColumnSeparator;
    QPushButton* HelpBtn;
    QPushButton* btnSaveSettings;
    QPushButton* btnReadSettings;
};
