#include "palette/ToolForm.h"

#include "app/Forms.h"
#include "app/KeyPreview.h"
#include "app/PointerShapes.h"
#include "controls/Accessibility.h"
#include "palette/DialogsAboveSurface.h"
#include "palette/Kontextmenue.h"
#include "palette/PointerScreen.h"
#include "palette/ScreenFollower.h"
#include "palette/ToolBar.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungstabelle.h"
#include "surface/Surface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int clientWidth = 52;
constexpr int collapsedHeight = 23;

// Screen readers take the palette for a window of its own; Qt would make it a
// filler, as of a part of another window.
class PaletteWindowAccessible : public QAccessibleWidget {
public:
    explicit PaletteWindowAccessible(TToolForm* palette)
        : QAccessibleWidget(palette, QAccessible::Window)
    {
    }
};

} // namespace

TToolForm::TToolForm(QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , Beschriftungen { QStringLiteral("Start"), QStringLiteral("Fertig") }
    , Hinweise { QStringLiteral("Bildschirm einfrieren und\nZeichenfunktionen aktivieren"),
        QStringLiteral("Zeichenfunktionen abschalten\nund Bildschirm wieder herstellen") }
{
    setWindowTitle(QStringLiteral("Scrawlpad"));
    setObjectName(QStringLiteral("ToolForm"));
    installAccessible<TToolForm, PaletteWindowAccessible>();
    setAttribute(Qt::WA_AlwaysShowToolTips);

    StartFertigBtn = new QPushButton(this);
    StartFertigBtn->setObjectName(QStringLiteral("StartFertigBtn"));
    StartFertigBtn->setGeometry(0, 0, clientWidth, collapsedHeight);
    StartFertigBtn->setFont(QFont(QStringLiteral("Arial"), 8));
    connect(StartFertigBtn, &QPushButton::clicked, this, &TToolForm::StartFertigBtnClick);

    ToolBar1 = new ToolBar(this);
    ToolBar1->move(1, 24);
    connect(ToolBar1, &ToolBar::befehl, this, &TToolForm::BefehlAusfuehren);

    PopupMenu1 = new Kontextmenue(this);
    connect(PopupMenu1, &Kontextmenue::befehl, this, &TToolForm::BefehlAusfuehren);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TToolForm::PopupMenu1Popup);
    // The shortcuts work while the palette or the surface is the active window.
    addActions(PopupMenu1->ItemsMitShortcut());
    new KeyPreview(this,
        [this](const QKeyEvent& key, bool pressed) { return pressed ? FormKeyDown(key) : FormKeyUp(key); });

    // The palette, its toolbar and every button report the pointer entering
    // and moving over them.
    QList<QWidget*> watchedAreas { this, ToolBar1, StartFertigBtn };
    watchedAreas += ToolBar1->findChildren<QWidget*>();
    for (QWidget* watchedArea : watchedAreas) {
        watchedArea->setMouseTracking(true);
        watchedArea->installEventFilter(this);
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TToolForm::Timer1Timer);
    new ScreenFollower(*this);
    m_pointerScreen = new PointerScreen(*this);

    FormCreate();
}

TToolForm::~TToolForm() = default;

void TToolForm::connectSurface(Surface& surface)
{
    m_surface = &surface;
    new DialogsAboveSurface(*this, surface);
}

void TToolForm::FormCreate()
{
    ErsteAktivierung = true;
    Einklappen();
    placeTopRight();
    registerPointerShape(HandPointer, QStringLiteral("HAND"));
    registerPointerShape(PipettePointer, QStringLiteral("PIPETTE"));
    drawing.Werkzeug = Tool::Pen;
    drawing.WerkzeugVorZoom = Tool::Pen;
    drawing.LupenFaktor = 2;
    drawing.ZoomStufe = 2;
    drawing.ZoomFaktor = 2.0f;
    drawing.Bereich = { -1, -1, -1, -1 };
    drawing.AusgabeBmp.clear();
    drawing.OrigBmp.clear();
    drawing.undo.UndoBmp.clear();
}

void TToolForm::setClientHeight(int height)
{
    setFixedSize(clientWidth, height);
}

void TToolForm::placeTopRight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame comes from the window manager; it is known once the window is shown.
    move(area.x() + area.width() - frameGeometry().width(), area.y());
}

bool TToolForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering counts as a move: a Wayland compositor sends no move with it
    // when the pointer jumps onto the palette.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        ToolBar1MouseMove();
    return QWidget::eventFilter(watched, event);
}

void TToolForm::ToolBar1MouseMove()
{
    // Pointer events can arrive before connectSurface has set the surface.
    if (m_surface)
        ZeigerAusblenden();
}

bool TToolForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TToolForm::FormActivate()
{
    if (!ErsteAktivierung)
        return;
    m_firstShownAt = std::chrono::steady_clock::now();
    // Now that the window manager has framed the window, its outer edge can
    // be put on the screen's corner.
    placeTopRight();
    EinstellungenLaden();
    AuswahlAnwenden();
    UebersetzungLaden();
    m_surface->BereichAnzeigen();
    if (settings.AutoOpen || m_startRequested)
        Timer1->start();
    ErsteAktivierung = false;
}

void TToolForm::requestStart(std::optional<int> screenMode)
{
    m_requestedScreenMode = screenMode;
    if (ErsteAktivierung) {
        m_startRequested = true;
        return;
    }
    // A pass is on or about to begin: the timer's, or the one that hid the
    // palette to capture the screen and processes events meanwhile.
    const bool starting = Timer1->isActive() || m_automaticStartRunning || isHidden();
    if (StartFertigStatus != 0 || starting || QApplication::activeModalWidget()
        || QApplication::activePopupWidget()) {
        m_requestedScreenMode.reset();
        return;
    }
    StartFertigBtnClick();
}

void TToolForm::setRunScreenMode(std::optional<int> screenMode)
{
    m_runScreenMode = screenMode;
}

void TToolForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
    // Ends the event loop explicitly, so the program does not depend on which other windows are
    // still open.
    QApplication::quit();
}

void TToolForm::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once; the menu's aboutToShow signal runs PopupMenu1Popup before it appears.
    PopupMenu1->popup(event->globalPos());
}

void TToolForm::PopupMenu1Popup()
{
    m_surface->abandonGesture();
    ZeigerAusblenden();
}

void TToolForm::showContextMenu(const QPoint& globalPos)
{
    PopupMenu1->popup(globalPos);
}

QList<QAction*> TToolForm::menuShortcuts() const
{
    return PopupMenu1->ItemsMitShortcut();
}

bool TToolForm::isMenuShortcut(const QKeyEvent& key) const
{
    return PopupMenu1->IstShortcut(key);
}

bool TToolForm::endingPass() const
{
    // True only while StartFertigBtnClick closes the surface; Einklappen then returns the status
    // to idle.
    return StartFertigStatus == PassState::Closing;
}

void TToolForm::closePalette()
{
    close();
}

bool TToolForm::firstActivationPending() const
{
    return ErsteAktivierung;
}

bool TToolForm::paletteActive() const
{
    return QApplication::activeWindow() == this;
}

void TToolForm::InfoBtnClick()
{
    InfoBox->exec();
}

void TToolForm::FormClose()
{
    drawing.AusgabeBmp.clear();
    drawing.OrigBmp.clear();
    drawing.undo.UndoBmp.clear();
    // The pictures can go first, since the stored values come from the settings, the tool, the
    // area and the controls, not from the bitmaps.
    EinstellungenSpeichern();
}

void TToolForm::Timer1Timer()
{
    // The timer repeats by itself; stopping it before events are processed makes the automatic
    // start happen once.
    Timer1->stop();
    // processEvents can deliver a start request. The flag makes requestStart ignore it; otherwise
    // that request would start the pass and the click below would end it. It is reset on leaving
    // the method.
    const QScopedValueRollback running(m_automaticStartRunning, true);
    QCoreApplication::processEvents();
    StartFertigBtnClick();
}

void TToolForm::StartFertigBeschriften()
{
    // The status has three values but the arrays hold two texts: idle and closing give 0, drawing
    // gives 1.
    const auto index = std::size_t(StartFertigStatus == PassState::Drawing ? 1 : 0);
    StartFertigBtn->setText(Beschriftungen[index]);
    // A hint from the translation file is shown as it stands, never as markup.
    StartFertigBtn->setToolTip(KlartextHinweis(Hinweise[index]));
    PopupMenu1->Item(QStringLiteral("StartFertig1"))->setText(StartFertigBtn->text());
}

void TToolForm::Einklappen()
{
    setClientHeight(collapsedHeight);
    // Cut off below the Start button, the toolbar is hidden as well: Tab and
    // screen readers must not find its buttons there.
    ToolBar1->hide();
    StartFertigStatus = PassState::Idle;
    StartFertigBeschriften();
}

void TToolForm::Ausklappen()
{
    const QToolButton* info = ToolBar1->Button(QStringLiteral("InfoBtn"));
    setClientHeight(ToolBar1->y() + info->y() + info->height() + 1);
    ToolBar1->show();
    StartFertigStatus = PassState::Drawing;
    StartFertigBeschriften();
}
