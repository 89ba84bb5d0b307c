/*
 * Runs the parts-list command: it settles the parameters from a named file or from the dialog,
 * fills a parameter record, and publishes it through PartsListParameters only while PartsListsRun
 * runs, then shows the completion dialog. The module-wide form, flag and dialog are reset at the
 * start and end of each command, so a command never starts with state from an earlier one.
 */
#include "run/GenerateConsolidatedPartsList.h"

#include "host/Rt_messages.h"
#include "host/Rt_param.h"
#include "host/Rt_util.h"
#include "result/ProcessingCompleteDlg.h"
#include "run/GetPartsLists.h"
#include "run/RunState.h"
#include "settings/FillParameters.h"
#include "settings/PartsListParametersForm.h"

#include <QDialog>

#include <memory>

namespace {

constexpr const char* kParameterFileRejected =
    "Saved parameters could not be read from the parameter file.\r\n"
    "The parameter dialog will be presented.";
constexpr const char* kEscapedFailure = "Error - Unknown Exception during GetPartsLists\r\n";

// Module-wide while a command runs: the parameters form until the record is filled, and the
// result dialog while it is shown.
std::unique_ptr<TFormPartsListParameters> gParametersForm;
bool gParametersFromFile = false;
std::unique_ptr<TdlgProcessingComplete> gProcessingCompleteDlg;

// Settles the parameters; false when the user cancelled the dialog.
bool SettleParameters(const char* parameters) {
    std::string fileName;
    if (Rt_param::GetState_Parameter(parameters, "ParameterFile", fileName)) {
        gParametersFromFile = true;
        gParametersForm = std::make_unique<TFormPartsListParameters>(nullptr);
        // When the file is rejected the form already exists, so the dialog below is shown with
        // that same form.
        if (!gParametersForm->ReadParametersFromFile(Rt_util::ShortString(fileName))) {
            gParametersFromFile = false;
            Rt_util::ShowError(kParameterFileRejected);
        }
    }
    if (!gParametersFromFile) {
        if (!gParametersForm) {
            gParametersForm = std::make_unique<TFormPartsListParameters>(nullptr);
        }
        if (gParametersForm->exec() == QDialog::Rejected) {
            gParametersForm.reset();
            return false;
        }
    }
    return true;
}

} // namespace

void (*PartsListsRun)() = GetPartsLists;

void GenerateConsolidatedPartsList(TDocumentForm* /*documentForm*/, const char* parameters) {
    engine::TProgressLog& log = ProgressLog();
    log.Clear();
    gParametersForm.reset();
    gParametersFromFile = false;
    if (!SettleParameters(parameters)) {
        return;
    }
    {
        // Copied out of the form before the form is destroyed; the record lives only in this
        // block, which is why the global pointer is cleared before the block ends.
        const TVxPartsListParameters record = FillParameters(gParametersForm->Model());
        gParametersForm.reset();
        log.Replace("\r\nProgress:\r\n");
        PartsListParameters = &record;
        try {
            PartsListsRun();
        } catch (...) {
            log.SetError();
            log.LogAtHead(kEscapedFailure);
        }
        PartsListParameters = nullptr;
    }
    gProcessingCompleteDlg = std::make_unique<TdlgProcessingComplete>(nullptr);
    // Without the error flag the dialog keeps its own message and the log text is not shown.
    if (log.ErrorFlag()) {
        gProcessingCompleteDlg->SetMessage(QString::fromUtf8(log.Text().c_str()));
    }
    gProcessingCompleteDlg->exec();
    gProcessingCompleteDlg.reset();
}
