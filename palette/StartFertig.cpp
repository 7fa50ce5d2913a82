// The drawing pass: freezing the screen at "Start" and returning at "Fertig".
#include "app/Allgemein.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "app/ProcessMemory.h"
#include "app/ProgramTexts.h"
#include "app/WorkScreen.h"
#include "drawing/ScreenCapture.h"
#include "drawing/WindowSystem.h"
#include "palette/ConfigureCommits.h"
#include "palette/Kontextmenue.h"
#include "palette/PointerScreen.h"
#include "palette/ScreenFollower.h"
#include "palette/ToolForm.h"
#include "palette/WlrWindowFocus.h"
#include "surface/Surface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace {

QString unreadableScreenMessage()
{
    return translated(Texts::ScreenUnreadable);
}

QString refusedScreenMessage()
{
    return translated(Texts::ScreenRefused);
}

// GNOME Shell still shows a window it mapped only a moment ago in a picture
// read soon after that window's hiding: a read in the palette's first moments
// on a Wayland desktop waits until it has been up for a while.
std::chrono::steady_clock::time_point freshWindowsGone(std::chrono::steady_clock::time_point firstShown)
{
    if (!onWayland())
        return {};
    return firstShown + std::chrono::milliseconds(700);
}

} // namespace

void TToolForm::StartFertigBtnClick()
{
    if (startPending())
        return;
    switch (StartFertigStatus) {
    case PassState::Idle:
        if (!BildschirmEinfrieren())
            return;
        raise();
        activateWindow();
        Ausklappen();
        break;
    case PassState::Drawing:
        if (settings.AutoClose) {
            close();
            return;
        }
        StartFertigStatus = PassState::Closing;
        // Untied first: Qt takes a window's transient ones down with it, and
        // on Wayland the palette would not come back.
        keepAboveSurface(false);
        if (m_surface->shown())
            m_surface->closeSurface();
        m_surface->releasePassBuffers();
        setWorkScreen(nullptr);
        Einklappen();
        returnFreedMemory();
        break;
    default:
        break;
    }
}

QScreen* TToolForm::screenToFreeze()
{
    // Asked while the palette is still shown, which on Wayland is where the
    // compositor tells of the pointer.
    const int mode = std::exchange(m_requestedScreenMode, std::nullopt)
                         .value_or(m_runScreenMode.value_or(settings.BildschirmMode));
    return frozenScreen(mode, *m_pointerScreen);
}

QScreen* TToolForm::passScreen() const
{
    return m_passScreen ? m_passScreen.data() : QGuiApplication::primaryScreen();
}

bool TToolForm::BildschirmEinfrieren()
{
    m_passScreen = screenToFreeze();
    // Give the windows under the palette time to repaint, so that the palette
    // is not in the picture.
    hide();
    const auto repainted = std::max(
        std::chrono::steady_clock::now() + std::chrono::milliseconds(50), freshWindowsGone(m_firstShownAt));
    releasePictures();
    // The memory the read and the surface's first paint write into is set up
    // during the wait, once the palette's hiding has gone out.
    Warten(0);
    m_surface->prepareBackBuffer(passScreen());
    prepareScreenMemory(passScreen());
    waitUntil(repainted);
    ScreenRead read = readScreen(passScreen());
    if (read.question) {
        awaitDesktopAnswer(std::move(read.question));
        return false;
    }
    if (read.picture.isEmpty()) {
        show();
        Meldungsdialog(
            read.refused ? refusedScreenMessage() : unreadableScreenMessage(), Meldungsart::Fehler);
        return false;
    }
    takeCapture(read.picture);
    return true;
}

bool TToolForm::startPending() const
{
    return m_question != nullptr;
}

void TToolForm::awaitDesktopAnswer(std::unique_ptr<DesktopQuestion> question)
{
    m_question = std::move(question);
    connect(m_question.get(), &DesktopQuestion::answered, this, &TToolForm::desktopAnswered);
    show();
    showStartPending(true);
}

void TToolForm::desktopAnswered(DesktopQuestion::Answer answer)
{
    // Not deleted in its own signal.
    m_question.release()->deleteLater();
    showStartPending(false);
    switch (answer) {
    case DesktopQuestion::Answer::Allowed:
        StartFertigBtnClick();
        break;
    case DesktopQuestion::Answer::Refused:
        Meldungsdialog(refusedScreenMessage(), Meldungsart::Fehler);
        break;
    case DesktopQuestion::Answer::Gone:
        Meldungsdialog(unreadableScreenMessage(), Meldungsart::Fehler);
        break;
    }
}

void TToolForm::showStartPending(bool pending)
{
    // In this order: a button that is disabled lets go of its pressed state.
    StartFertigBtn->setEnabled(!pending);
    StartFertigBtn->setDown(pending);
    PopupMenu1->Item(QStringLiteral("StartFertig1"))->setEnabled(!pending);
}

void TToolForm::releasePictures()
{
    // The last pass's pictures go before the screen is read, so that the new
    // one takes their memory instead of adding to it. The output picture is
    // filled anew before every use.
    drawing.OrigBmp.clear();
    drawing.undo.UndoBmp.clear();
    drawing.AusgabeBmp.clear();
    m_surface->setPicture({});
}

void TToolForm::takeCapture(const gdi::Bitmap& capture)
{
    // Some screens hand out more than the screen; the picture keeps the
    // screen's pixels from its top-left corner.
    const QSize size = screenSize(passScreen());
    const bool tooLarge
        = !size.isEmpty() && (capture.width() > size.width() || capture.height() > size.height());
    drawing.OrigBmp
        = tooLarge ? gdi::Bitmap::fromImage(capture.toImage().copy(QRect(QPoint(0, 0), size))) : capture;
    drawing.undo.take(drawing.OrigBmp, PointerPoints {}, drawing);
    // Where the compositor puts new windows on the output that has the focus.
    WlrWindowFocus* focus
        = QGuiApplication::screens().size() > 1 ? WlrWindowFocus::forThisCompositor() : nullptr;
    if (focus)
        focus->markPresent();
    m_surface->showCapture(drawing.OrigBmp, passScreen());
    setWorkScreen(passScreen());
    moveOntoPassScreen();
    if (focus)
        focusSurface(*focus);
    keepAboveSurface(true);
}

void TToolForm::focusSurface(WlrWindowFocus& focus)
{
    // sway puts the palette, mapped again next, and the dialogs on the output
    // that has the focus, which the surface coming up on another output does
    // not take; activated, it takes the focus there. The compositor lists it
    // once its first picture is there.
    const QWindow* surface = m_surface->surfaceWindow();
    const QDeadlineTimer listed(std::chrono::seconds(1));
    while (surface && !focus.activateNew(surface->title()) && !listed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    focus.waitUntilHandled();
}

void TToolForm::moveOntoPassScreen()
{
    // A Wayland compositor places the windows itself.
    if (onWayland())
        return;
    const QRect screen = passScreen()->geometry();
    const QRect frame = frameGeometry();
    if (const QPoint onIt = reachablePosition(frame, { screen }, screen); onIt != frame.topLeft())
        move(onIt);
}

void TToolForm::keepAboveSurface(bool above)
{
    // Window managers stack a full-screen window above "always on top" ones;
    // a palette transient for the surface stays above it. They read the tie
    // when a window is mapped, so the palette is mapped anew: after Fertig it
    // must not stay tied to the hidden surface.
    QWindow* palette = windowHandle();
    if (!palette)
        return;
    palette->setTransientParent(above ? m_surface->surfaceWindow() : nullptr);
    hide();
    show();
    commitWhileConfigured({ palette, m_surface->surfaceWindow() });
}
