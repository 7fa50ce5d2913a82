/*
 * Checks the info box through its real widgets: texts, layout, links, help button, closing, and
 * the way to the settings dialog. The fixture replaces the function that opens documents by a
 * recorder, so a click ends in a list of addresses and no browser starts. Tests of modal dialogs
 * queue a timer first, because the call that opens the dialog returns only after it has closed.
 * The tests at the end call DokumentOeffnen() without any form, the last one with an xdg-open
 * script of its own. Title, icon, opener, message observer and PATH belong to the whole process,
 * so whoever changes one here puts it back or clears it.
 */
#include "FormFixture.h"
#include "controls/TBitBtn2.h"
#include "palette/Uebersetzung.h"
#include "settings/DokumentOeffnen.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungsdatei.h"
#include "settings/Uebersetzungstabelle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {

// The complete message for a help address that fails to open: the address as given, then the fixed
// sentence. The box's error test and the xdg-open test both compare with it.
const QString hilfeFehler = QStringLiteral(
    "https://www.scrawlpad.example/hilfe.php kann nicht geöffnet werden. Sie benötigen einen "
    "Internet-Browser (z.B. Internet Explorer oder Firefox) um dieses Dokument anzusehen.");

// The six forms with a known title and icon, and an opener that records the
// addresses and succeeds while oeffnenGelingt is set.
class InfoBoxTest : public FormFixture {
protected:
    void SetUp() override
    {
        // Display name and window icon belong to the application, not to a form; they are kept
        // here so that TearDown() can give them back to later tests.
        vorigerTitel = QGuiApplication::applicationDisplayName();
        vorigesIcon = QApplication::windowIcon();
        // Title, icon and opener are in place before FormFixture::SetUp(), so the forms find them
        // from the start.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Scrawlpad"));
        QPixmap rot(64, 64);
        rot.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(rot));
        // The lambda reads oeffnenGelingt at each call, so a test can switch to failure after
        // SetUp() has run. It holds a pointer to this fixture and must not outlive it.
        setDocumentOpener([this](const QUrl& adresse) {
            geoeffnet.push_back(adresse.toString());
            return oeffnenGelingt;
        });
        FormFixture::SetUp();
    }

    void TearDown() override
    {
        FormFixture::TearDown();
        // Takes away the recorder, which would otherwise point to a fixture that is gone.
        setDocumentOpener({});
        QGuiApplication::setApplicationDisplayName(vorigerTitel);
        QApplication::setWindowIcon(vorigesIcon);
    }

    // Gives null if the box has no label of that object name; callers check before they use it.
    QLabel* label(const char* name) const
    {
        return InfoBox->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // Shows the box as the palette does, but returns at once.
    void zeigen()
    {
        InfoBox->show();
        // Mouse events need a window that is really on the screen, so the tests that click wait
        // here first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(InfoBox));
    }

    QString vorigerTitel;
    QIcon vorigesIcon;
    // The addresses in the order they were opened. Tests with several cases clear it before each
    // one, so a case compares only its own.
    std::vector<QString> geoeffnet;
    bool oeffnenGelingt = true;
};

TEST_F(InfoBoxTest, ShowsTitleVersionAndItsFixedTexts)
{
    EXPECT_EQ(InfoBox->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(InfoBox->size(), QSize(536, 565));
    // Equal minimum and maximum mean that the user cannot resize the box.
    EXPECT_EQ(InfoBox->minimumSize(), InfoBox->maximumSize());
    EXPECT_TRUE(InfoBox->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(InfoBox->TitelLabel->text(), QStringLiteral("Scrawlpad"));
    EXPECT_EQ(InfoBox->VersionLabel->text(), QStringLiteral("Version 1.5.2009.03.12"));
    EXPECT_EQ(InfoBox->Label2->text(), QStringLiteral("Internet:"));
    EXPECT_EQ(InfoBox->Label1->text(), QStringLiteral("www.scrawlpad.example"));
    EXPECT_EQ(InfoBox->EinstellBtn->text(), QStringLiteral("&Einstellungen..."));
    EXPECT_EQ(InfoBox->HilfeBtn->text(), QStringLiteral("Online-&Hilfe"));
    EXPECT_EQ(InfoBox->OkBtn->text(), QStringLiteral("&Schließen"));
    EXPECT_FALSE(InfoBox->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(InfoBox->Memo2->toPlainText().isEmpty());
}

TEST_F(InfoBoxTest, ListsThePalettesShortcuts)
{
    // Split into lines, so that contains() below compares a whole line: the key, a tab and the
    // description. A longer line that merely includes the text does not count.
    const QStringList lines = InfoBox->Memo2->toPlainText().split(u'\n');
    // Guards first(), which must not be called on an empty list.
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Tastenkürzel"));
    for (const char* line : { "F9\tStart / Fertig", "Umschalt+Alt+1 bis 6\tdeckende Farben",
             "Strg+Rücktaste\tRückgängig", "F1\tInfo / Einstellungen / Hilfe" })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

TEST_F(InfoBoxTest, ShowsTheApplicationIcon)
{
    const QImage icon = InfoBox->Image1->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    // The fixture's icon is plain red, so the centre pixel is red at whatever size the box draws
    // it. qRgb() has full alpha, so a transparent centre fails too.
    EXPECT_EQ(icon.pixel(icon.width() / 2, icon.height() / 2), qRgb(255, 0, 0));
}

TEST_F(InfoBoxTest, ControlsSitWhereTheLayoutPutsThem)
{
    // Positions are relative to the parent widget, so those of nested controls do not compare with
    // those of the box. The three buttons stand 38 pixels apart: 448, 486, 524. OkBtn and Panel3
    // end on the same line, 524 + 29 = 448 + 105 = 553.
    const struct {
        const char* name;
        QRect geometrie;
    } cases[] = {
        { "Panel1", { 8, 8, 520, 418 } },
        { "Panel2", { 64, 36, 433, 133 } },
        { "Memo1", { 8, 24, 417, 105 } },
        { "Memo2", { 72, 200, 424, 186 } },
        { "EinstellBtn", { 437, 448, 89, 29 } },
        { "HilfeBtn", { 437, 486, 89, 29 } },
        { "OkBtn", { 437, 524, 89, 29 } },
        { "Panel3", { 8, 448, 422, 105 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Found by object name, so renaming a control fails here even if it stays in its place.
        const QWidget* widget = InfoBox->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometrie);
    }
    // For these two only the position is compared, not the size.
    EXPECT_EQ(InfoBox->Label1->pos(), QPoint(120, 172));
    EXPECT_EQ(InfoBox->TitelLabel->pos(), QPoint(72, 16));
}

TEST_F(InfoBoxTest, TextPanelsAreReadOnlyAndTheUpperOneTakesNoInput)
{
    EXPECT_TRUE(InfoBox->Memo1->isReadOnly());
    EXPECT_TRUE(InfoBox->Memo2->isReadOnly());
    EXPECT_FALSE(InfoBox->Panel2->isEnabled());
    // isEnabled() is also false for a widget whose parent is disabled, so this holds whether the
    // memo is switched off itself or through its panel.
    EXPECT_FALSE(InfoBox->Memo1->isEnabled());
    EXPECT_EQ(InfoBox->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Disabled, but not greyed.
    EXPECT_EQ(InfoBox->VersionLabel->palette().color(QPalette::Disabled, QPalette::WindowText),
        InfoBox->VersionLabel->palette().color(QPalette::Active, QPalette::WindowText));
}

// A QLabel left at its default format guesses from the text whether it is rich text. The settings
// below contain tags and an entity, which must appear character by character: "<b>host</b>" stays
// as typed instead of becoming a bold "host".
TEST_F(InfoBoxTest, EveryLabelShowsPlainText)
{
    Infoeinstellungen einstellungen;
    einstellungen.produktHost = QStringLiteral("<b>host</b>");
    einstellungen.angebotUeberschrift = QStringLiteral("&amp; <i>Tipp</i>");
    InfoBox->InfoeinstellungenSetzen(einstellungen);
    // Goes through the labels found at run time, so a label added to the box later must be set to
    // plain text as well.
    for (const QLabel* l : InfoBox->findChildren<QLabel*>()) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(InfoBox->Label1->text(), QStringLiteral("<b>host</b>"));
    EXPECT_EQ(InfoBox->Label4->text(), QStringLiteral("&amp; <i>Tipp</i>"));
}

TEST_F(InfoBoxTest, LinksOpenTheirAddresses)
{
    zeigen();
    const struct {
        const char* name;
        const char* adresse;
    } cases[] = {
        { "Label1", "https://www.scrawlpad.example/" },
        { "Label3", "https://www.bildablage.example/" },
        { "Image2", "https://www.bildablage.example/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geoeffnet.clear();
        QLabel* verweis = label(c.name);
        ASSERT_NE(verweis, nullptr);
        EXPECT_EQ(verweis->cursor().shape(), Qt::PointingHandCursor);
        // A point close to the corner lies inside even a small label.
        QTest::mouseClick(verweis, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(geoeffnet, std::vector<QString> { QString::fromLatin1(c.adresse) });
    }
    geoeffnet.clear();
    InfoBox->HilfeBtn->click();
    // With the settings the box starts with, the help button leads to the web page, not to a
    // manual on the disk.
    EXPECT_EQ(geoeffnet, std::vector<QString> { QStringLiteral("https://www.scrawlpad.example/hilfe.php") });
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(InfoBox->isVisible());
}

// German asks for manual-de.html, and the other languages tried here for manual-en.html. If that
// page is not in the folder, the online help opens instead; a page in the wrong language is not
// taken, as the last case shows with only the German page and an English program.
TEST_F(InfoBoxTest, HilfeOpensTheInstalledManualInTheProgramsLanguage)
{
    zeigen();
    const std::vector<const char*> both { "manual-de.html", "manual-en.html" };
    const char* onlineHelp = "https://www.scrawlpad.example/hilfe.php";
    const struct {
        const char* name;
        std::vector<const char*> pages;
        QLocale::Language language;
        // A page of the folder, or a web address.
        const char* target;
    } cases[] = {
        { "German: the German page", both, QLocale::German, "manual-de.html" },
        { "English: the English page", both, QLocale::English, "manual-en.html" },
        { "French: the English page", both, QLocale::French, "manual-en.html" },
        { "no manual installed: the online help", {}, QLocale::German, onlineHelp },
        { "no page in the language: the online help", { "manual-de.html" }, QLocale::English, onlineHelp },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, removed at the end of the round, so no page of one case is
        // found by the next.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const char* page : c.pages) {
            // The file is closed at the end of each round of this loop, so the pages are complete
            // on the disk before the click.
            QFile file(folder.filePath(QString::fromLatin1(page)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html></html>\n");
        }
        Infoeinstellungen info;
        info.manualFolder = folder.path();
        InfoBox->InfoeinstellungenSetzen(info);
        InfoBox->setManualLanguage(c.language);
        geoeffnet.clear();
        QTest::mouseClick(InfoBox->HilfeBtn, Qt::LeftButton);
        const QString target = QString::fromLatin1(c.target);
        const QUrl expected = target.startsWith(QStringLiteral("https:"))
            ? QUrl(target)
            : QUrl::fromLocalFile(folder.filePath(target));
        EXPECT_EQ(geoeffnet, std::vector<QString> { expected.toString() });
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(InfoBoxTest, ARightClickOpensNothing)
{
    zeigen();
    QTest::mouseClick(InfoBox->Label1, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(geoeffnet.empty());
}

TEST_F(InfoBoxTest, AddressesFollowTheSettings)
{
    Infoeinstellungen einstellungen;
    einstellungen.produktHost = QStringLiteral("hilfe.test.example");
    einstellungen.angebotAdresse = QStringLiteral("https://angebot.test.example/seite");
    einstellungen.angebotVerweis = QStringLiteral("Mehr");
    InfoBox->InfoeinstellungenSetzen(einstellungen);
    EXPECT_EQ(InfoBox->Label1->text(), QStringLiteral("hilfe.test.example"));
    EXPECT_EQ(InfoBox->Label3->text(), QStringLiteral("Mehr"));
    // The handlers are called directly, so the box need not be shown. The host setting feeds both
    // the link and the help address, while angebotAdresse is opened just as it is set.
    InfoBox->Label1Click();
    InfoBox->HilfeBtnClick();
    InfoBox->Label3Click();
    EXPECT_EQ(geoeffnet,
        (std::vector<QString> { QStringLiteral("https://hilfe.test.example/"),
            QStringLiteral("https://hilfe.test.example/hilfe.php"),
            QStringLiteral("https://angebot.test.example/seite") }));
}

TEST_F(InfoBoxTest, AFailingOpenerShowsTheErrorAndTheBoxStaysOpen)
{
    zeigen();
    // Works after SetUp() because the opener reads the flag only when it is called.
    oeffnenGelingt = false;
    InfoBox->HilfeBtn->click();
    // Ends the test unless there is exactly one message, as messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, hilfeFehler);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_TRUE(InfoBox->isVisible());
    EXPECT_TRUE(InfoBox->HilfeBtn->isEnabled());
}

TEST_F(InfoBoxTest, EscClosesTheBoxLikeSchliessen)
{
    // Lambdas without a capture convert to plain function pointers, which lets the table hold the
    // action itself.
    const struct {
        const char* name;
        void (*schliessen)();
    } cases[] = {
        { "Esc", [] { QTest::keyClick(InfoBox, Qt::Key_Escape); } },
        { "Schließen", [] { InfoBox->OkBtn->click(); } },
    };
    for (const auto& c : cases) {
        // Queued before exec(), which blocks; the timer fires inside the dialog's own event loop.
        // The box must be the active window before the Escape key is sent to it.
        SCOPED_TRACE(c.name);
        // Shown modally as the palette shows it; a box left open ends the wait with -1.
        QTimer::singleShot(0, InfoBox, [&c] {
            InfoBox->activateWindow();
            if (QTest::qWaitForWindowActive(InfoBox))
                c.schliessen();
        });
        QTimer::singleShot(5000, InfoBox, [] { InfoBox->done(-1); });
        // A plain QDialog answers Escape with Rejected. Here both ways must end in Accepted, which
        // also tells them apart from the -1 of the time limit.
        EXPECT_EQ(InfoBox->exec(), QDialog::Accepted);
        EXPECT_FALSE(InfoBox->isVisible());
    }
}

TEST_F(InfoBoxTest, ShowsCentredOnTheScreen)
{
    zeigen();
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of play, because QRect::center() rounds to whole pixels. On a screen 1920 wide the
    // centre is 959; a frame 537 wide has its centre at 959 if it starts at 691, and at 960 if it
    // starts at 692.
    EXPECT_LE(std::abs(InfoBox->frameGeometry().center().x() - frei.center().x()), 1);
    EXPECT_LE(std::abs(InfoBox->frameGeometry().center().y() - frei.center().y()), 1);
}

TEST_F(InfoBoxTest, EinstellungenOpensTheSettingsDialogModallyOverTheBox)
{
    zeigen();
    QWidget* modal = nullptr;
    // Runs in the event loop of the settings dialog, while click() below is still waiting. It
    // notes which window is modal and then closes it, without which click() would not return.
    QTimer::singleShot(0, [&modal] {
        modal = QApplication::activeModalWidget();
        EinstellungenForm->reject();
    });
    InfoBox->EinstellBtn->click();
    EXPECT_EQ(modal, EinstellungenForm);
    EXPECT_FALSE(EinstellungenForm->isVisible());
    EXPECT_TRUE(InfoBox->isVisible());
}

TEST_F(InfoBoxTest, AfterOkTheSettingsTakeTheDialogsValues)
{
    zeigen();
    // The setting must be off beforehand, otherwise finding it on at the end would prove nothing.
    ASSERT_FALSE(settings().AutoClose);
    QTimer::singleShot(0, [] {
        // The dialog fills its controls when it becomes active; tick after that.
        if (QTest::qWaitForWindowActive(EinstellungenForm))
            EinstellungenForm->AutoCloseCheck->setChecked(true);
        // Outside the condition, so the dialog is closed even if it never became active and the
        // click below can return.
        EinstellungenForm->OkBtn->click();
    });
    InfoBox->EinstellBtn->click();
    EXPECT_TRUE(settings().AutoClose);
}

TEST_F(InfoBoxTest, TranslatedButtonCaptionsLeaveTheBoxCaption)
{
    const Uebersetzungsdatei datei("[scrawlpad_translation]\n"
                                   "info_hilfebtn=Online help\n"
                                   "info_einstellungenbtn=Settings...\n"
                                   "info_schliessenbtn=<b>Close</b>\n");
    int gesetzt = 0;
    // The callback is given entries of other forms too, so it picks out those of the box by name.
    // The three lines of the file must lead to exactly three assignments.
    UebersetzungAnwenden(
        datei, [&](const Uebersetzungseintrag& eintrag, const Uebersetzungsziel& ziel, const QString& text) {
            if (std::strcmp(eintrag.form, "InfoBox") != 0)
                return;
            EXPECT_TRUE(TextZuweisen(InfoBox, ziel, text)) << eintrag.schluessel;
            ++gesetzt;
        });
    EXPECT_EQ(gesetzt, 3);
    EXPECT_EQ(InfoBox->HilfeBtn->text(), QStringLiteral("Online help"));
    EXPECT_EQ(InfoBox->EinstellBtn->text(), QStringLiteral("Settings..."));
    // The tags stay in the caption as they are, since a button does not interpret them.
    EXPECT_EQ(InfoBox->OkBtn->text(), QStringLiteral("<b>Close</b>"));
    EXPECT_EQ(InfoBox->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(InfoBox->VersionLabel->text(), QStringLiteral("Version 1.5.2009.03.12"));
}

TEST(DokumentOeffnen, HandsTheTargetOnAsAnAddress)
{
    const struct {
        const char* name;
        const char* ziel;
        QUrl erwartet;
    } cases[] = {
        { "a web address stays", "https://www.scrawlpad.example/hilfe.php",
            QUrl(QStringLiteral("https://www.scrawlpad.example/hilfe.php")) },
        { "a path becomes a file address", "/tmp/hilfe.html",
            QUrl::fromLocalFile(QStringLiteral("/tmp/hilfe.html")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QUrl> adressen;
        // The opener writes to a local vector, so it is removed right after the call, before that
        // vector goes out of scope.
        setDocumentOpener([&adressen](const QUrl& adresse) {
            adressen.push_back(adresse);
            return true;
        });
        DokumentOeffnen(QString::fromLatin1(c.ziel));
        setDocumentOpener({});
        EXPECT_EQ(adressen, std::vector<QUrl> { c.erwartet });
    }
}

TEST(DokumentOeffnen, TheErrorNamesTheTargetAsGiven)
{
    std::vector<QString> texte;
    setMessageObserver([&texte](const QString& text, Meldungsart) { texte.push_back(text); });
    setDocumentOpener([](const QUrl&) { return false; });
    // The space shows that the message uses the text as given and not the address made from it,
    // where it could appear as "%20".
    DokumentOeffnen(QStringLiteral("kein Ziel"));
    setDocumentOpener({});
    setMessageObserver({});
    EXPECT_EQ(texte,
        std::vector<QString> {
            QStringLiteral("kein Ziel kann nicht geöffnet werden. Sie benötigen einen Internet-Browser (z.B. "
                           "Internet Explorer oder Firefox) um dieses Dokument anzusehen.") });
}

} // namespace

// Puts a script named xdg-open first in PATH and lets DokumentOeffnen() run it, with no opener
// set. The script notes its arguments and fails, so the test sees both what was handed over and
// when the failure is reported.
TEST(DokumentOeffnen, AnXdgOpenThatFailsIsReportedWhenItHasEnded)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString calls = bin.filePath(QStringLiteral("calls"));
    QFile xdgOpen(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(xdgOpen.open(QIODevice::WriteOnly));
    // printf repeats its pattern for each argument, so every argument gets its own line in
    // brackets. One line in the file therefore means that the address arrived as a single
    // argument.
    xdgOpen.write("#!/bin/sh\nprintf '[%s]\\n' \"$@\" > '" + calls.toLocal8Bit() + "'\nexit 1\n");
    // Must come before the script is run: closing writes out the buffered text, and Linux refuses
    // to execute a file that is still open for writing.
    xdgOpen.close();
    xdgOpen.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so this script is found before an installed xdg-open; the rest of
    // PATH stays for the programs the script needs.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    std::vector<QString> messages;
    setMessageObserver([&messages](const QString& text, Meldungsart) { messages.push_back(text); });

    DokumentOeffnen(QStringLiteral("https://www.scrawlpad.example/hilfe.php"));
    // Taken before any events are processed, to tell a report made during the call from one that
    // follows the end of the process.
    const bool reportedAtOnce = !messages.empty();
    const bool reported = QTest::qWaitFor([&messages] { return !messages.empty(); }, 10000);
    // Observer and PATH are put back before the checks, because a failed ASSERT leaves the
    // function at once.
    setMessageObserver({});
    qputenv("PATH", path);

    EXPECT_FALSE(reportedAtOnce) << "the failure was reported before xdg-open had ended";
    EXPECT_TRUE(reported) << "the failure was not reported within 10 s";
    EXPECT_EQ(messages, std::vector<QString> { hilfeFehler });
    QFile given(calls);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(given.readAll(), QByteArray("[https://www.scrawlpad.example/hilfe.php]\n"));
}
