// The program in the language the locale chooses: with the shipped English
// file no window, dialog, menu, message box or answer of the command line
// shows a German word; German stays built in; and a user's file wins.
#include "FormFixture.h"
#include "app/CommandLine.h"
#include "app/MeldForm.h"
#include "app/Meldungsdialog.h"
#include "controls/TShadowLabel.h"
#include "output/DruckForm.h"
#include "palette/Befehle.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "surface/ViewGeometry.h"
#include "test_druck_support.h"
#include "tests/helpers/EnglishTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// German words that no English text holds; whole words, in this case.
const char* const germanWords[] = { "Datei", "Dateien", "Speichern", "Abbrechen", "Fehler", "Bildschirm",
    "Drucken", "Drucker", "Einstellungen", "Strg", "Umschalt", "läuft", "nicht", "Zeichenfläche", "Rücktaste",
    "Entf", "Zahlenblock", "Schließen", "Tastenkürzel", "Aufruf", "Optionen", "Übersetzungen", "Suchen",
    "Dateiname" };

// The German words in text, or none.
QStringList germanIn(const QString& text)
{
    QStringList found;
    for (const char* word : germanWords) {
        // The word boundaries keep "Drucker" from matching inside a longer compound, while "Strg"
        // in "Strg+Z" is still found, as a plus sign ends the word. Without the Unicode option
        // only ASCII letters count as word characters: a text that begins with "Übersetzungen"
        // would have no boundary before its Ü, and the word would go unseen.
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(word)),
            QRegularExpression::UseUnicodePropertiesOption);
        if (whole.match(text).hasMatch())
            found.append(QString::fromUtf8(word));
    }
    return found;
}

// Every text a window and its children show: captions, labels, buttons,
// group boxes, hints, text panels, list entries and column heads, menu items
// with their keys.
QStringList textsOf(const QWidget* window)
{
    // findChildren below returns descendants and not the window itself, so its own title and hint
    // are taken first.
    QStringList texts { window->windowTitle(), window->toolTip() };
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        texts.append(widget->toolTip());
        // The casts stand as separate tests, not as a chain of else branches, so a widget that is
        // of several of these types gives the texts of each.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.append(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.append(button->text());
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            texts.append(box->title());
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
            texts.append(memo->toPlainText());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts.append(edit->placeholderText());
        if (const auto* shadow = qobject_cast<const TShadowLabel*>(widget))
            texts.append(shadow->Caption());
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append(combo->itemText(i));
        }
        // The heads of a table or tree are widgets of their own and turn up among the children;
        // their captions lie in the model, so a header without one is passed over.
        if (const auto* header = qobject_cast<const QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts.append(header->model()->headerData(i, header->orientation()).toString());
        }
        // These are the actions added to a widget, whoever owns them; menus list their items this
        // way.
        for (const QAction* action : widget->actions()) {
            texts.append(action->text());
            texts.append(action->toolTip());
            // NativeText gives the translated key names. PortableText would read "Ctrl" under
            // every language and so hide a German "Strg".
            texts.append(action->shortcut().toString(QKeySequence::NativeText));
        }
    }
    // This also reaches actions the window owns but has put on no widget. An action found by both
    // loops is listed twice, which does no harm, as each text is only searched for words.
    for (const QAction* action : window->findChildren<QAction*>()) {
        texts.append(action->text());
        texts.append(action->shortcut().toString(QKeySequence::NativeText));
    }
    // With the empty strings gone, an empty result means that no text at all was read, which the
    // callers can test for.
    texts.removeAll(QString());
    return texts;
}

void expectNoGerman(const QStringList& texts, const char* where)
{
    // Each text is checked with EXPECT, so one run names every offending text of a window together
    // with the words found in it.
    for (const QString& text : texts) {
        const QStringList words = germanIn(text);
        EXPECT_TRUE(words.isEmpty()) << where << ": \"" << text.toStdString() << "\" holds "
                                     << words.join(u',').toStdString();
    }
}

// The title and the buttons of the next message box, which is closed then.
struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Shows a real message box and reads it while it is up. The handler is set before Meldungsdialog
// is called, because it has to run during that call; it fills shown by reference, and closing the
// box lets the call return.
ShownBox showBox(const QString& text, Meldungsart art)
{
    ShownBox shown;
    // An empty observer replaces the current one, as this helper needs the box itself on the
    // screen and not a message reported to the test.
    setMessageObserver({});
    wennModal(nullptr, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        shown.title = box->windowTitle();
        shown.text = box->text();
        for (const QAbstractButton* button : box->buttons())
            shown.buttons.append(button->text());
        box->reject();
    });
    Meldungsdialog(text, art);
    return shown;
}

// The six forms made and activated in English, as under LANG=en_US.UTF-8 or
// fr_FR.UTF-8 without a file of the user's.
class InEnglish : public FormFixture {
protected:
    void SetUp() override
    {
        // The language has to be in place before the fixture makes the forms, as they are to be
        // made and activated with the English texts.
        english = std::make_unique<languagetest::EnglishTexts>();
        FormFixture::SetUp();
        showPalette();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the forms go first and the language last, so no form outlives the
        // language it was made in.
        FormFixture::TearDown();
        english.reset();
    }

    std::unique_ptr<languagetest::EnglishTexts> english;
};

TEST_F(InEnglish, NoFormShowsAGermanWord)
{
    // The file dialog for saving is no global form; SaveBMP() hands it out, and it is checked
    // along with the others.
    const QWidget* forms[]
        = { ToolForm, ScreenForm, EinstellungenForm, MeldForm, InfoBox, DruckForm, ToolForm->SaveBMP() };
    for (const QWidget* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        const QStringList texts = textsOf(form);
        // A window from which nothing was read would pass the word check below without proving
        // anything.
        EXPECT_FALSE(texts.isEmpty());
        expectNoGerman(texts, qPrintable(form->objectName()));
    }
}

TEST_F(InEnglish, ThePalettesNamesAndTheMenuAreTheEnglishFiles)
{
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), QStringLiteral("Start"));
    // Actions are looked up by object name, which stays the same in every language; only text and
    // key names change.
    const QAction* undo = ToolForm->findChild<QAction*>(QStringLiteral("Rckgngig1"));
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    // Qt's English names of the keys, as the English file gives them.
    EXPECT_EQ(undo->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Backspace"));
    const QAction* zoomOut = ToolForm->findChild<QAction*>(QStringLiteral("Herauszoomen1"));
    ASSERT_TRUE(zoomOut);
    EXPECT_EQ(zoomOut->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Num+/"));
    const QAction* filled = ToolForm->findChild<QAction*>(QStringLiteral("RechteckGefuellt1"));
    ASSERT_TRUE(filled);
    // Qt puts Alt before Shift when it writes a shortcut, whereas the list in the info box writes
    // "Shift+Alt".
    EXPECT_EQ(filled->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Alt+Shift+R"));
    EXPECT_EQ(ScreenForm->windowTitle(), QStringLiteral("Scrawlpad drawing surface"));
}

TEST_F(InEnglish, TheSaveDialogIsEnglishWithQtsOwnButtons)
{
    QFileDialog* dialog = ToolForm->SaveBMP();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save screen picture"));
    // The button box can be found only where Qt builds the dialog from its own widgets; a native
    // dialog of the platform offers none to read.
    const auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    // button() returns null for a standard button the box lacks, so both are tested before their
    // texts are read.
    ASSERT_TRUE(box->button(QDialogButtonBox::Save) && box->button(QDialogButtonBox::Cancel));
    // The text may carry an ampersand that marks the access key, as in "&Save"; it is removed
    // before comparing.
    EXPECT_EQ(box->button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Save"));
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->nameFilters().constLast(), QStringLiteral("All files (*.*)"));
}

TEST_F(InEnglish, TheInfoBoxListsShortcutsAndTheSearchedFoldersInEnglish)
{
    const QString list = InfoBox->Memo2->toPlainText();
    // The line breaks and the tab are part of the match: a leading break ties the entry to the
    // start of a line, so the key and its description must stand there exactly. The order of the
    // entries is not checked here.
    for (const char* line :
        { "Keyboard shortcuts\n", "\nF9\tStart / Done\n", "\nShift+Alt+1 to 6\topaque colours\n",
            "\nCtrl+Backspace\tUndo\n", "\nCtrl+Plus\tZoom in\n", "\nTranslations\n" })
        EXPECT_TRUE(list.contains(QString::fromUtf8(line))) << line;
    // The folders really searched, in their order.
    qsizetype from = 0;
    for (const QString& candidate : translationFileCandidates()) {
        QString folder = QFileInfo(candidate).path();
        if (folder.startsWith(QDir::homePath() + u'/'))
            folder = u'~' + folder.mid(QDir::homePath().size());
        // The search starts at the last hit, so a folder listed before its predecessor is not
        // found. It starts on that hit and not behind it, so two candidates in the same folder may
        // share one line.
        const qsizetype at = list.indexOf(QStringLiteral("  ") + folder + u'\n', from);
        EXPECT_GE(at, 0) << folder.toStdString() << " in\n" << list.toStdString();
        // A folder not found gives -1; the maximum then keeps the old position for the folders
        // that follow.
        from = std::max(from, at);
    }
    EXPECT_EQ(InfoBox->VersionLabel->text(), QStringLiteral("Version 1.5.2009.03.12"));
    EXPECT_EQ(InfoBox->Label2->text(), QStringLiteral("Web:"));
}

TEST_F(InEnglish, MessageBoxesAreEnglishToTheirButton)
{
    const ShownBox error = showBox(translated(Texts::InvalidExtension), Meldungsart::Fehler);
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_EQ(error.text, QStringLiteral("Saving failed because of an invalid file name extension."));
    EXPECT_EQ(error.buttons, QStringList { QStringLiteral("OK") });
    const ShownBox information = showBox(translated(Texts::AlreadyRunning), Meldungsart::Information);
    EXPECT_EQ(information.title, QStringLiteral("Information"));
    EXPECT_EQ(information.text, QStringLiteral("The application is already running."));
}

TEST_F(InEnglish, TheMessagesRaisedAreEnglish)
{
    const QTemporaryDir folder;
    // The button is pressed once before the two saves and again after them. The saves fail for
    // different reasons, first the extension and then the folder, and this order fixes the indices
    // into messages.
    ToolForm->StartFertigBtnClick();
    ToolForm->saveToFile(folder.filePath(QStringLiteral("bild.gif")));
    ToolForm->saveToFile(folder.filePath(QStringLiteral("missing/bild.png")));
    ToolForm->StartFertigBtnClick();
    DruckForm->Drucker().setOutputFormat(QPrinter::PdfFormat);
    // With no output file named, the click on the print button raises the third message, that no
    // printer is set up.
    DruckForm->Drucker().setOutputFileName(QString());
    DruckForm->DruckBtnClick();
    // An ASSERT, because the lines below index the messages and must not run with fewer than
    // three.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Saving failed because of an invalid file name extension."));
    // The path between the two quotation marks lies in a temporary folder and differs from run to
    // run, so only the start and the end are compared.
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("The file “"))) << messages[1].text.toStdString();
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("”"
                                                         " could not be saved: the folder does not exist.")))
        << messages[1].text.toStdString();
    EXPECT_TRUE(messages[2].text.startsWith(QStringLiteral("No printer is set up.")));
    for (const ReportedMessage& message : messages)
        expectNoGerman({ message.text }, "message");
}

TEST_F(InEnglish, EveryTextOfTheProgramIsEnglish)
{
    // This reaches texts that no form or message of the other tests brings up; the key names the
    // culprit on failure.
    for (const ProgramText* text : programTexts())
        expectNoGerman({ translated(*text) }, text->key);
    expectNoGerman(shortcutList(), "shortcut list");
    // Right and bottom are exclusive: from 1 to 11 is a width of 10 with the last column at 10,
    // and from 2 to 22 a height of 20 with the last row at 21.
    EXPECT_EQ(areaInfoText({ 1, 2, 11, 22 }), QStringLiteral(" (1,2) - (10,21)  W:10 H:20"));
}

TEST_F(InEnglish, HelpAndMistakesOfTheCommandLineAreEnglish)
{
    const QString program = QStringLiteral("scrawlpad");
    // The first entry is the program's name, as in argv. One call asks for help; the other four
    // are mistakes of different kinds.
    for (const QStringList& arguments : { QStringList { program, QStringLiteral("--help") },
             QStringList { program, QStringLiteral("--bogus") },
             QStringList { program, QStringLiteral("-session") },
             QStringList { program, QStringLiteral("--start=1") },
             QStringList { program, QStringLiteral("x") } }) {
        const QString answer = CommandLine(arguments, QStringLiteral("1")).answer();
        EXPECT_FALSE(answer.isEmpty());
        expectNoGerman({ answer }, qPrintable(arguments.join(u' ')));
    }
}

class PrinterSetUpInEnglish : public DruckDialog {
protected:
    void SetUp() override
    {
        english = std::make_unique<languagetest::EnglishTexts>();
        DruckDialog::SetUp();
    }
    void TearDown() override
    {
        DruckDialog::TearDown();
        english.reset();
    }
    std::unique_ptr<languagetest::EnglishTexts> english;
};

TEST_F(PrinterSetUpInEnglish, ThePrintDialogsAreEnglish)
{
    ToolForm->show();
    ToolForm->FormActivate();
    oeffnen(QSize(40, 30));
    expectNoGerman(textsOf(DruckForm), "print dialog");
    QStringList setUp;
    // Set before the click, since the set-up dialog is modal: the handler reads its texts and
    // rejects it, which lets DrEinrBtnClick return.
    wennModal(DruckForm, [&](QWidget* modal) {
        setUp = textsOf(modal);
        qobject_cast<QDialog*>(modal)->reject();
    });
    DruckForm->DrEinrBtnClick();
    // This also proves that the handler ran; with an empty list the word check below would pass
    // unnoticed.
    EXPECT_TRUE(setUp.contains(QStringLiteral("Printer set-up"))) << setUp.join(u'|').toStdString();
    expectNoGerman(setUp, "printer set-up");
}

// Without a user's file and under a German locale: the built-in texts.
class InGerman : public FormFixture {
protected:
    void SetUp() override
    {
        // The English file is on offer here as well, so the German texts come from the choice by
        // locale and not from the lack of another file.
        german = std::make_unique<languagetest::ProgramLanguage>(
            chooseLanguage({ QStringLiteral("de_DE") }, QString(), languagetest::englishFile()));
        FormFixture::SetUp();
        showPalette();
    }
    void TearDown() override
    {
        FormFixture::TearDown();
        german.reset();
    }
    std::unique_ptr<languagetest::ProgramLanguage> german;
};

TEST_F(InGerman, TheTextsAreTheBuiltInGermanOnesWithGermanKeyNames)
{
    EXPECT_EQ(ScreenForm->windowTitle(), QStringLiteral("Scrawlpad Zeichenfläche"));
    const QAction* zoomOut = ToolForm->findChild<QAction*>(QStringLiteral("Herauszoomen1"));
    ASSERT_TRUE(zoomOut);
    EXPECT_EQ(zoomOut->text(), QStringLiteral("Herauszoomen"));
    EXPECT_EQ(zoomOut->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Zahlenblock+/"));
    EXPECT_EQ(ToolForm->SaveBMP()->windowTitle(), QStringLiteral("Bildschirminhalt speichern"));
    EXPECT_TRUE(InfoBox->Memo2->toPlainText().startsWith(QStringLiteral("Tastenkürzel\n")));
}

// The check of the English forms sees the texts: in German it finds words of its list on every form.
TEST_F(InGerman, TheWordsSoughtInEnglishAreFoundOnEveryForm)
{
    const QWidget* forms[]
        = { ToolForm, ScreenForm, EinstellungenForm, InfoBox, DruckForm, ToolForm->SaveBMP() };
    for (const QWidget* form : forms) {
        // The line break that joins the texts is no word character, so words at their ends still
        // count as whole. One hit on a form is enough.
        EXPECT_FALSE(germanIn(textsOf(form).join(u'\n')).isEmpty()) << form->objectName().toStdString();
    }
}

// A user's own file wins over the language of the locale.
class WithUsersFile : public FormFixture {
protected:
    // Each test calls this first, with its locale. It writes the user's file, then chooses the
    // language and only then makes the forms, as each step needs the one before.
    void start(const char* locale)
    {
        const QString path = folder.filePath(QStringLiteral("scrawlpad_translation.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds just four keys, so the tests can also see what becomes of the texts it
        // lacks. The values differ from the English and the German ones, so a match shows that the
        // text came from this file.
        file.write("[scrawlpad_translation]\nbtn_rueckgaengig=Annuler\nmeldung_fehler=Erreur\n"
                   "speichern_bildschirmspeichern=Enregistrer\ntaste_strg=Ctrl-fr\n");
        // Closing writes out the buffered text, which has to be on disk before chooseLanguage is
        // given the path.
        file.close();
        language = std::make_unique<languagetest::ProgramLanguage>(
            chooseLanguage({ QString::fromLatin1(locale) }, path, languagetest::englishFile()));
        FormFixture::SetUp();
        showPalette();
    }
    // Left empty on purpose: the inherited SetUp would make the forms before start() has set the
    // language.
    void SetUp() override
    {
    }
    void TearDown() override
    {
        FormFixture::TearDown();
        language.reset();
    }

    QTemporaryDir folder;
    std::unique_ptr<languagetest::ProgramLanguage> language;
};

TEST_F(WithUsersFile, UnderAnEnglishLocale)
{
    start("en_US");
    const QAction* undo = ToolForm->findChild<QAction*>(QStringLiteral("Rckgngig1"));
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), QStringLiteral("Annuler"));
    // The names of a shortcut's keys are looked up one by one: Ctrl comes from the user's file,
    // Backspace from the language of the locale.
    EXPECT_EQ(undo->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl-fr+Backspace"));
    EXPECT_EQ(ToolForm->SaveBMP()->windowTitle(), QStringLiteral("Enregistrer"));
    // A key of a control that the user's file lacks reads "xxx", as ever.
    EXPECT_EQ(ToolForm->findChild<QAction*>(QStringLiteral("Stift1"))->text(), QStringLiteral("xxx"));
    // A text beyond the controls keeps the locale's language.
    EXPECT_EQ(translated(Texts::ErrorCaption), QStringLiteral("Erreur"));
    EXPECT_EQ(translated(Texts::OkButton), QStringLiteral("OK"));
    EXPECT_EQ(ScreenForm->windowTitle(), QStringLiteral("Scrawlpad drawing surface"));
}

TEST_F(WithUsersFile, UnderAGermanLocale)
{
    start("de_DE");
    const QAction* undo = ToolForm->findChild<QAction*>(QStringLiteral("Rckgngig1"));
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), QStringLiteral("Annuler"));
    // The same mixture under the German locale: the user's name for Ctrl beside the built-in
    // "Rücktaste".
    EXPECT_EQ(undo->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl-fr+Rücktaste"));
    EXPECT_EQ(ToolForm->SaveBMP()->windowTitle(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(translated(Texts::ErrorCaption), QStringLiteral("Erreur"));
    EXPECT_EQ(ScreenForm->windowTitle(), QStringLiteral("Scrawlpad Zeichenfläche"));
}

} // namespace
