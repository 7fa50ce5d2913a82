#include "app/MeldForm.h"

#include "app/Allgemein.h"
#include "app/ProgramTexts.h"
#include "app/WorkScreen.h"
#include "controls/TShadowLabel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int exposeTimeoutMs = 1000;
} // namespace

TMeldForm::TMeldForm(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MeldForm"));
    setWindowTitle(translated(Texts::InformationCaption));
    setFixedSize(313, 97);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette schwarz = palette();
    schwarz.setColor(QPalette::WindowText, Qt::black);
    setPalette(schwarz);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 297, 81);

    InfoLab = new TShadowLabel(Panel1);
    InfoLab->setObjectName(QStringLiteral("InfoLab"));
    InfoLab->setAutoSize(false);
    InfoLab->setGeometry(6, 6, 281, 65);
    InfoLab->setTransparent(true);
    InfoLab->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    InfoLab->setShadow(0);
    InfoLab->setCaption(QString());
}

void TMeldForm::MeldungZeigen(const QString& text)
{
    InfoLab->setCaption(text);
    show();
    waitUntilExposed();
    repaint();
    // The caller's job blocks the event loop: the picture must reach the
    // window system now.
    QGuiApplication::sync();
    Warten(0);
}

void TMeldForm::waitUntilExposed()
{
    // The window system maps the window a little later; painting before then
    // shows nothing. Not for long, though: a window that is never exposed
    // (on a hidden desktop, say) must not hold up the job.
    const QWindow* handle = windowHandle();
    const QDeadlineTimer deadline(exposeTimeoutMs);
    QTimer wakeUp;
    wakeUp.start(10);
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TMeldForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FensterZentrieren(*this);
}
