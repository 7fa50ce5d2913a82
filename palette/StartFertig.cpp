// The drawing pass: freezing the screen at "Start" and returning at "Fertig".
#include "app/Allgemein.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "app/ProcessMemory.h"
#include "app/ProgramTexts.h"
#include "drawing/ScreenCapture.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolForm.h"
#include "surface/Surface.h"

#include <QPushButton>
#include <QWindow>

namespace {

QString unreadableScreenMessage()
{
    return translated(Texts::ScreenUnreadable);
}

QString refusedScreenMessage()
{
    return translated(Texts::ScreenRefused);
}

} // namespace

#include <chrono>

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
        Einklappen();
        returnFreedMemory();
        break;
    default:
        break;
    }
}

bool TToolForm::BildschirmEinfrieren()
{
    // Give the windows under the palette time to repaint, so that the palette
    // is not in the picture.
    hide();
    const auto repainted = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    releasePictures();
    // The memory the read and the surface's first paint write into is set up
    // during the wait, once the palette's hiding has gone out.
    Warten(0);
    m_surface->prepareBackBuffer();
    prepareScreenMemory();
    waitUntil(repainted);
    ScreenRead read = readPrimaryScreen();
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
    // Some screens hand out more than the primary screen; the picture keeps
    // the primary screen's pixels from its top-left corner.
    const QSize size = primaryScreenSize();
    const bool tooLarge
        = !size.isEmpty() && (capture.width() > size.width() || capture.height() > size.height());
    drawing.OrigBmp
        = tooLarge ? gdi::Bitmap::fromImage(capture.toImage().copy(QRect(QPoint(0, 0), size))) : capture;
    drawing.undo.take(drawing.OrigBmp, PointerPoints {}, drawing);
    m_surface->showCapture(drawing.OrigBmp);
    keepAboveSurface(true);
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
}
