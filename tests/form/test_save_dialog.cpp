// The name the save dialog takes: a name typed without an extension gets the
// one of the filter chosen when it is taken, also of a filter the translation
// file gives; a typed extension stays as it is.
#include "output/SaveDialog.h"
#include "settings/Uebersetzungstabelle.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList builtInFilters = { "PNG (*.png)", "JPEG (*.jpg)", "Bitmap (*.bmp)", "Alle Dateien (*.*)" };

struct Case {
    const char* name;
    QStringList filters;
    int chosen;
    const char* typed;
    const char* taken;
};

const Case cases[] = {
    { "PngChosen", builtInFilters, 0, "marked", "marked.png" },
    { "JpegChosen", builtInFilters, 1, "marked", "marked.jpg" },
    { "BitmapChosen", builtInFilters, 2, "marked", "marked.bmp" },
    { "AllFilesGiveTheFallback", builtInFilters, 3, "marked", "marked.jpg" },
    { "ATypedExtensionStaysEvenARefusedOne", builtInFilters, 0, "x.jpeg", "x.jpeg" },
    { "ATranslatedFilterGivesItsFirstPattern", Dateifilter(QStringLiteral("Bilder|*.bmp;*.png")), 0, "marked",
        "marked.bmp" },
    { "ATranslatedFilterOfEveryFileGivesTheFallback", Dateifilter(QStringLiteral("Alles|*")), 0, "marked",
        "marked.jpg" },
};

class TakenName : public testing::TestWithParam<Case> { };

TEST_P(TakenName, IsTheTypedNameWithTheChosenFiltersExtension)
{
    const Case& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SaveDialog dialog(nullptr, QStringLiteral("Bildschirminhalt speichern"), QStringLiteral("jpg"));
    dialog.setNameFilters(c.filters);
    dialog.setDirectory(folder.path());
    // The user's choice of filter, then the name typed into the field.
    dialog.selectNameFilter(c.filters.at(c.chosen));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QLatin1StringView(c.typed));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(
        dialog.selectedFiles(), QStringList { QDir(folder.path()).filePath(QLatin1StringView(c.taken)) });
}

INSTANTIATE_TEST_SUITE_P(Filters, TakenName, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
