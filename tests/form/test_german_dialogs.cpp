// Qt's standard dialogs speak German, as the program does.
#include "FormFixture.h"
#include "app/QtTranslation.h"
#include "output/DruckForm.h"
#include "test_druck_support.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

namespace {

// Removes each '&', so a text compares the same wherever the translation puts the shortcut letter:
// "&Abbrechen" and "Abbrechen" both give "Abbrechen".
QString withoutAccelerator(QString text)
{
    return text.remove(u'&');
}

// Searches the whole widget tree below the dialog, not just its direct children. Buttons that show
// only an icon have no text and are left out.
QStringList buttonTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty())
            texts.append(withoutAccelerator(button->text()));
    }
    return texts;
}

// A missing label gives a text that names it, such as "(no label lookInLabel)", so the comparison
// fails with that name in its message instead of following a null pointer.
QString labelText(const QWidget* dialog, const char* name)
{
    const auto* label = dialog->findChild<QLabel*>(QLatin1StringView(name));
    return label ? withoutAccelerator(label->text()) : QStringLiteral("(no label %1)").arg(name);
}

class GermanFileDialog : public FormFixture {
protected:
    void SetUp() override
    {
        // As at the program's start: before any dialog exists.
        ASSERT_TRUE(installQtTranslation(qtTexts, { QStringLiteral("de") }))
            << "qt6-translations-l10n is not installed";
        FormFixture::SetUp();
    }

    // A translator takes itself out of the application when it is destroyed, so it is a member and
    // lasts as long as the test that needs it.
    QTranslator qtTexts;
};

TEST_F(GermanFileDialog, TheSaveDialogIsQtsOwnWithGermanButtonsAndLabels)
{
    QFileDialog* dialog = ToolForm->SaveBMP();
    // Qt's own dialog, whatever the desktop would offer instead.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    const auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    const QAbstractButton* save = box->button(QDialogButtonBox::Save);
    const QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel);
    ASSERT_TRUE(save && cancel);
    EXPECT_EQ(withoutAccelerator(save->text()), QStringLiteral("Speichern"));
    EXPECT_EQ(withoutAccelerator(cancel->text()), QStringLiteral("Abbrechen"));
    // These are the object names that Qt gives the labels inside its own file dialog.
    EXPECT_EQ(labelText(dialog, "fileNameLabel"), QStringLiteral("Dateiname:"));
    EXPECT_EQ(labelText(dialog, "fileTypeLabel"), QStringLiteral("Dateien des Typs:"));
    EXPECT_EQ(labelText(dialog, "lookInLabel"), QStringLiteral("Suchen in:"));
    // The program's own texts stay as they are.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bildschirminhalt speichern"));
}

class GermanPrinterSetUp : public DruckDialog {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installQtTranslation(qtTexts, { QStringLiteral("de") }))
            << "qt6-translations-l10n is not installed";
        DruckDialog::SetUp();
    }

    QTranslator qtTexts;
};

TEST_F(GermanPrinterSetUp, ThePrinterSetUpDialogSpeaksGerman)
{
    oeffnen(QSize(40, 30));
    QStringList buttons;
    // The string starts with a bar and each label adds one after its text, so "|Name:|" matches
    // only a whole label. "Name:" and "Typ:" give "|Name:|Typ:|", while a label "Hostname:" would
    // not match.
    QString labels = QStringLiteral("|");
    // Registered before the click, as the modal dialog is open only while DrEinrBtnClick() runs.
    // The callback therefore copies the texts out before it rejects the dialog.
    wennModal(DruckForm, [&](QWidget* modal) {
        buttons = buttonTexts(modal);
        for (const QLabel* label : modal->findChildren<QLabel*>())
            labels += withoutAccelerator(label->text()) + u'|';
        qobject_cast<QDialog*>(modal)->reject();
    });
    DruckForm->DrEinrBtnClick();

    // "OK" is the program's own text: the set-up prints nothing.
    for (const char* german : { "OK", "Abbrechen", "Eigenschaften" })
        EXPECT_TRUE(buttons.contains(QLatin1StringView(german)))
            << german << " in " << buttons.join(u',').toStdString();
    for (const char* absent : { "Print", "Cancel", "Properties", "Drucken" })
        EXPECT_FALSE(buttons.contains(QLatin1StringView(absent))) << absent;
    EXPECT_TRUE(labels.contains(QStringLiteral("|Name:|"))) << labels.toStdString();
}

} // namespace
