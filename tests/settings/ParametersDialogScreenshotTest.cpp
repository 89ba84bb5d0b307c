#include "settings/PartsListParametersForm.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A picture of the dialog for the documentation, written only when PARTSLIST_SCREENSHOT_DIR
// names the folder to put it in. A few fields are included, so that both lists show entries.
TEST(ParametersDialogScreenshot, WritesThePicture) {
    const QString folder = qEnvironmentVariable("PARTSLIST_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "PARTSLIST_SCREENSHOT_DIR is not set";
    }
    TFormPartsListParameters form;
    TPartsListParametersModel& model = form.Model();
    for (const std::size_t field : {0, 1, 2, 4}) {
        model.SetAvailableSelected(field, true);
    }
    model.Add();
    model.SetIncludedSelected(1, true);
    model.SetIncludedFocus(1);
    form.Refresh();
    form.show();
    EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("parameters-dialog.png"))));
}

} // namespace
