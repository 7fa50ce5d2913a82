// The settings dialog: its controls, how it shows the settings each time it
// becomes active, and what OK and the other ways out do to them.
#include "FormFixture.h"
#include "controls/TBitBtn2.h"
#include "settings/EinstellungenForm.h"
#include "surface/PictureView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Expectations about the controls belong in the callback given to bearbeiten, which runs while the
// dialog is open. Expectations about the stored settings come after bearbeiten has returned.
class Einstellungsdialog : public FormFixture {
protected:
    // Runs the dialog as the info box does. aktion runs once the dialog is
    // up and active, and must end it.
    int bearbeiten(const std::function<void()>& aktion)
    {
        // Queued before Bearbeiten() blocks, so it fires from the event loop that runs the dialog.
        // Capturing by reference is sound because this frame, and aktion with it, lives until
        // Bearbeiten() returns.
        QTimer::singleShot(0, EinstellungenForm, [&] {
            // The controls are filled when the dialog becomes active, so clicks made before that
            // would be overwritten.
            EXPECT_TRUE(QTest::qWaitForWindowActive(EinstellungenForm));
            aktion();
            // A failed ASSERT inside aktion returns early and leaves the dialog open. Closing it
            // here keeps Bearbeiten() from blocking the whole test run, and -1 can't be mistaken
            // for the 1 or 2 of the two buttons.
            if (EinstellungenForm->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                EinstellungenForm->done(-1);
            }
        });
        return EinstellungenForm->Bearbeiten();
    }

    // Every control the other way round from what it shows.
    static void allesUmschalten()
    {
        // Clicking a radio button that is already checked changes nothing, so the other one of the
        // pair is clicked. With neither checked, the first is chosen.
        TEinstellungenForm* f = EinstellungenForm;
        (f->RadioMauszeiger1->isChecked() ? f->RadioMauszeiger2 : f->RadioMauszeiger1)->click();
        f->MausradZoomCheck->click();
        f->AutoOpenCheck->click();
        f->AutoCloseCheck->click();
    }
};

// ---------------------------------------------------------------- layout

TEST_F(Einstellungsdialog, IsAFixedDialogOfItsSize)
{
    TEinstellungenForm* f = EinstellungenForm;
    EXPECT_EQ(f->windowTitle(), "Einstellungen");
    EXPECT_EQ(f->size(), QSize(456, 319));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_EQ(f->font().family(), "Arial");
    EXPECT_EQ(f->font().pointSize(), 8);
    EXPECT_EQ(f->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The panel ends at 272 of 319 pixels, which leaves a strip of 47 below it for the two buttons
    // at y 279.
    EXPECT_EQ(f->Panel1->geometry(), QRect(0, 0, 456, 272));
    EXPECT_EQ(f->Panel1->frameShape(), QFrame::NoFrame);
}

// The geometry is relative to the parent: RadioMauszeiger1 at (24, 26) inside GroupBox1 at (16,
// 12) sits at (40, 38) on Panel1. Captions are compared exactly, including the & of the shortcut
// and the blanks around the text.
struct ControlCase {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption;
};

const ControlCase controlCases[] = {
    { "GroupBox1", "Panel1", { 16, 12, 425, 61 }, " Mauszeiger auf Zeichenfläche " },
    { "RadioMauszeiger1", "GroupBox1", { 24, 26, 113, 17 }, " &normal " },
    { "RadioMauszeiger2", "GroupBox1", { 152, 26, 257, 17 }, " a&usblenden (nur Werkzeugsymbol)" },
    { "GroupBox3", "Panel1", { 16, 92, 425, 61 }, " Zoomansicht " },
    { "MausradZoomCheck", "GroupBox3", { 24, 28, 385, 17 },
        " &Mausrad zum hinein- und herauszoomen verwenden" },
    { "GroupBox2", "Panel1", { 16, 172, 425, 85 }, " Programmstart und -ende " },
    { "AutoOpenCheck", "GroupBox2", { 24, 28, 385, 17 },
        " &Zeichenfunktionen sofort bei Programmstart öffnen " },
    { "AutoCloseCheck", "GroupBox2", { 24, 52, 385, 17 },
        " Mit Klick auf 'Fertig' [F9] gesamtes &Programm beenden " },
    { "OkBtn", "EinstellungenForm", { 239, 279, 97, 25 }, "&OK" },
    { "AbbrBtn", "EinstellungenForm", { 343, 279, 97, 25 }, "&Abbrechen" },
};

// A group box is no button and keeps its caption as a title. The second cast is used unchecked, so
// a table row for another kind of control needs its own branch here.
QString captionOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    return qobject_cast<const QAbstractButton*>(control)->text();
}

TEST_F(Einstellungsdialog, ControlsSitWhereTheyBelongWithTheirCaptions)
{
    for (const ControlCase& c : controlCases) {
        SCOPED_TRACE(c.name);
        // The search goes down through all levels, so nested controls are found from the form; the
        // parent's name is therefore checked separately.
        const auto* control = EinstellungenForm->findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), c.parent);
        EXPECT_EQ(control->geometry(), c.geometry);
        EXPECT_EQ(captionOf(control), QString::fromUtf8(c.caption));
    }
}

TEST_F(Einstellungsdialog, ButtonsEndTheDialogWithOkAndCancel)
{
    const TBitBtn2* ok = EinstellungenForm->OkBtn;
    const TBitBtn2* abbr = EinstellungenForm->AbbrBtn;
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->Cancel());
    EXPECT_EQ(ok->ModalResult(), 1);
    EXPECT_FALSE(abbr->isDefault());
    EXPECT_TRUE(abbr->Cancel());
    EXPECT_EQ(abbr->ModalResult(), 2);
    for (const TBitBtn2* button : { ok, abbr }) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->Style3D(), 1);
        EXPECT_EQ(button->Shadow(), 0);
        EXPECT_EQ(button->SelColor(), QColor(Qt::black));
        EXPECT_TRUE(button->Glyph().isNull());
        EXPECT_EQ(button->font().family(), "Arial");
        EXPECT_EQ(button->font().pointSize(), 8);
    }
}

// ---------------------------------------------------------------- filling

struct FillCase {
    const char* name;
    // Mode 1 goes with radio1 and mode 2 with radio2; any other value leaves both unchecked.
    int mauszeigerMode;
    bool autoOpen, autoClose, mausradZoom;
    bool radio1, radio2;
};

// The rows run in turn on the same dialog, so the order matters: mode 3 follows a row that checked
// the first radio button, which shows that filling also clears an old choice.
const FillCase fillCases[] = {
    { "start values", 1, false, false, true, true, false },
    { "hidden pointer, everything ticked", 2, true, true, true, false, true },
    { "wheel zoom off only", 1, false, false, false, true, false },
    { "automatic start only", 2, true, false, false, false, true },
    { "automatic end only", 1, false, true, false, true, false },
    { "stored mode 3 selects neither", 3, false, false, true, false, false },
    { "stored mode 0 selects neither", 0, true, true, false, false, false },
};

TEST_F(Einstellungsdialog, OpeningShowsTheCurrentSettings)
{
    for (const FillCase& c : fillCases) {
        SCOPED_TRACE(c.name);
        settings().MauszeigerMode = c.mauszeigerMode;
        settings().AutoOpen = c.autoOpen;
        settings().AutoClose = c.autoClose;
        settings().MausradZoom = c.mausradZoom;
        const TEinstellungenForm* f = EinstellungenForm;

        bearbeiten([&] {
            EXPECT_EQ(f->RadioMauszeiger1->isChecked(), c.radio1);
            EXPECT_EQ(f->RadioMauszeiger2->isChecked(), c.radio2);
            EXPECT_EQ(f->AutoOpenCheck->isChecked(), c.autoOpen);
            EXPECT_EQ(f->AutoCloseCheck->isChecked(), c.autoClose);
            EXPECT_EQ(f->MausradZoomCheck->isChecked(), c.mausradZoom);
            // Leaving by Abbrechen ends the row without storing anything.
            f->AbbrBtn->click();
        });
    }
}

TEST_F(Einstellungsdialog, ReturningFromAnotherWindowShowsTheSettingsAgain)
{
    settings().AutoClose = false;
    settings().MauszeigerMode = 1;

    bearbeiten([&] {
        TEinstellungenForm* f = EinstellungenForm;
        f->AutoCloseCheck->click();
        f->RadioMauszeiger2->click();
        {
            // As a child of the modal dialog this window is not blocked by it and can become
            // active. The inner block destroys it before the dialog is activated again.
            QDialog other(f);
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_FALSE(f->isActiveWindow());
            EXPECT_TRUE(f->AutoCloseCheck->isChecked()) << "leaving changes nothing yet";
        }
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(f->isActiveWindow());
        // Activation fills the controls from the settings again, so both clicks are lost and the
        // OK below stores the old values, false and 1.
        EXPECT_FALSE(f->AutoCloseCheck->isChecked());
        EXPECT_TRUE(f->RadioMauszeiger1->isChecked());
        EXPECT_FALSE(f->RadioMauszeiger2->isChecked());
        f->OkBtn->click();
    });

    EXPECT_FALSE(settings().AutoClose);
    EXPECT_EQ(settings().MauszeigerMode, 1);
}

// ---------------------------------------------------------------- ending

struct EndCase {
    const char* name;
    std::function<void()> end;
    bool takenOver;
};

// The lambdas read the form pointer only when called, since this table is built before any fixture
// has set up. Enter and Esc go to a check box, so the dialog itself has to turn them into OK and
// Abbrechen.
const EndCase endCases[] = {
    { "OK clicked", [] { EinstellungenForm->OkBtn->click(); }, true },
    { "Enter", [] { QTest::keyClick(EinstellungenForm->AutoOpenCheck, Qt::Key_Return); }, true },
    { "Abbrechen clicked", [] { EinstellungenForm->AbbrBtn->click(); }, false },
    { "Esc", [] { QTest::keyClick(EinstellungenForm->AutoOpenCheck, Qt::Key_Escape); }, false },
    { "close box", [] { EinstellungenForm->close(); }, false },
};

TEST_F(Einstellungsdialog, OnlyOkTakesTheControlsOver)
{
    for (const EndCase& c : endCases) {
        SCOPED_TRACE(c.name);
        // A round that ended with OK leaves mode 2 and a blank pointer behind, so both the
        // settings and the surface's pointer are put back before the next one.
        resetSettings();
        ScreenForm->MauszeigerAnpassen();

        const int ergebnis = bearbeiten([&] {
            allesUmschalten();
            c.end();
        });

        EXPECT_EQ(ergebnis == 1, c.takenOver);
        EXPECT_EQ(settings().MauszeigerMode, c.takenOver ? 2 : 1);
        EXPECT_EQ(settings().AutoOpen, c.takenOver);
        EXPECT_EQ(settings().AutoClose, c.takenOver);
        // Wheel zoom starts ticked, unlike the two automatic options, so taking the controls over
        // switches it off.
        EXPECT_EQ(settings().MausradZoom, !c.takenOver);
        // The surface's pointer follows at once.
        EXPECT_EQ(ScreenForm->Img1->cursor().shape(), c.takenOver ? Qt::BlankCursor : Qt::ArrowCursor);
        // The settings that have no place in the dialog stay.
        EXPECT_EQ(settings().StiftdickeMode, 3);
        EXPECT_EQ(settings().FarbMode, 1);
    }
}

TEST_F(Einstellungsdialog, OkWithNeitherPointerButtonStoresTheNormalPointer)
{
    // 5 matches neither radio button, so OK is pressed with both unchecked.
    settings().MauszeigerMode = 5;

    bearbeiten([] { EinstellungenForm->OkBtn->click(); });

    EXPECT_EQ(settings().MauszeigerMode, 1);
}

TEST_F(Einstellungsdialog, BackToTheNormalPointerShowsTheArrowAtOnce)
{
    settings().MauszeigerMode = 2;
    ScreenForm->MauszeigerAnpassen();
    // Without a blank pointer to begin with, the arrow expected at the end would prove nothing.
    ASSERT_EQ(ScreenForm->Img1->cursor().shape(), Qt::BlankCursor);

    bearbeiten([] {
        EinstellungenForm->RadioMauszeiger1->click();
        EinstellungenForm->OkBtn->click();
    });

    EXPECT_EQ(settings().MauszeigerMode, 1);
    EXPECT_EQ(ScreenForm->Img1->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Einstellungsdialog, AutomaticEndTickedActsAtTheVeryNextFertig)
{
    showPalette();
    // The first click starts drawing, so the option is ticked in the middle of a session. The
    // second click finishes it and must already obey the new setting by closing the palette.
    ToolForm->StartFertigBtnClick();

    bearbeiten([] {
        EinstellungenForm->AutoCloseCheck->click();
        EinstellungenForm->OkBtn->click();
    });
    ToolForm->StartFertigBtnClick();

    EXPECT_FALSE(ToolForm->isVisible());
}

} // namespace
