#include "surface/ScreenForm.h"

#include "app/Allgemein.h"
#include "app/KeyPreview.h"
#include "app/PointerShapes.h"
#include "app/ProgramTexts.h"
#include "drawing/DrawingState.h"
#include "drawing/ScreenCapture.h"
#include "drawing/ToolTable.h"
#include "drawing/WindowSystem.h"
#include "gdi/DeviceDisplay.h"
#include "gdi/TileMemory.h"
#include "settings/ProgramSettings.h"
#include "surface/Overlays.h"
#include "surface/PaletteLink.h"
#include "surface/PictureView.h"
#include "surface/ShiftState.h"
#include "surface/WheelFilter.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>

TScreenForm::TScreenForm(
    DrawingState& drawing, ProgramSettings& settings, PaletteLink& palette, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_drawing(drawing)
    , m_settings(settings)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("ScreenForm"));
    setWindowTitle(translated(Texts::SurfaceCaption));

    Img1 = new PictureView(pictureCanvas, this);
    Img1->setObjectName(QStringLiteral("Img1"));

    Img2 = new gdi::TImage32(this);
    Img2->setObjectName(QStringLiteral("Img2"));
    Img2->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: silver; border: none; }"));
    Edit1->setToolTip(translated(Texts::TextFieldHint));
    Edit1->hide();
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TScreenForm::Edit1Change);

    connect(Img1, &PictureView::mouseDown, this, &TScreenForm::Img1MouseDown);
    connect(Img1, &PictureView::mouseMove, this, &TScreenForm::Img1MouseMove);
    connect(Img1, &PictureView::mouseUp, this, &TScreenForm::Img1MouseUp);
    connect(Img2, &gdi::TImage32::mouseDown, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x,
            int y) { Img2MouseDown(mouseButtonOf(button), shiftStateOf(modifiers, buttons), x, y); });
    connect(Img2, &gdi::TImage32::mouseMove, this,
        [this](Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y) {
            Img2MouseMove(shiftStateOf(modifiers, buttons), x, y);
        });
    connect(Img2, &gdi::TImage32::mouseUp, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x,
            int y) { Img2MouseUp(mouseButtonOf(button), shiftStateOf(modifiers, buttons), x, y); });

    BereichX1Pan = new DottedEdge(this, "BereichX1Pan");
    BereichX2Pan = new DottedEdge(this, "BereichX2Pan");
    BereichY1Pan = new DottedEdge(this, "BereichY1Pan");
    BereichY2Pan = new DottedEdge(this, "BereichY2Pan");
    BereichInfoPan = InfoPanel(this, "BereichInfoPan", 234, 19, Qt::AlignLeft, false);
    BereichInfoPan->setStyleSheet(QStringLiteral("QLabel { background: #EEEEEE; color: black; }"));
    FadenkreuzInfoPan = InfoPanel(this, "FadenkreuzInfoPan", 266, 19, Qt::AlignHCenter, true);
    FadenkreuzInfoPan->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    FadenkreuzInfoPan->move(-1, 0);
    ZoomInfoPan = InfoPanel(this, "ZoomInfoPan", 266, 19, Qt::AlignLeft, true);
    // Only the panel itself: its labels lie transparent over it, the swatch shows a colour.
    ZoomInfoPan->setStyleSheet(QStringLiteral("QLabel#ZoomInfoPan { background: white; color: black; }"));
    ZoomInfoPan->move(-1, -1);
    ZoomPanZoomLab = PanelLabel(ZoomInfoPan, "ZoomPanZoomLab", 8, 2, 40, 13, Qt::AlignRight);
    ZoomPanKlammern = PanelLabel(ZoomInfoPan, "ZoomPanKlammern", 72, 2, 105, 13, Qt::AlignLeft);
    ZoomPanKlammern->setText(QStringLiteral(" (        ,         )"));
    ZoomPanXLab = PanelLabel(ZoomInfoPan, "ZoomPanXLab", 72, 2, 40, 13, Qt::AlignRight);
    ZoomPanYLab = PanelLabel(ZoomInfoPan, "ZoomPanYLab", 112, 2, 40, 13, Qt::AlignRight);
    ZoomPanColLab2 = PanelLabel(ZoomInfoPan, "ZoomPanColLab2", 180, 2, 17, 13, Qt::AlignLeft);
    ZoomPanColLab2->setAutoFillBackground(true);
    ZoomPanColLab = PanelLabel(ZoomInfoPan, "ZoomPanColLab", 200, 2, 57, 13, Qt::AlignLeft);
    ZoomPanColLab->setAutoFillBackground(true);
    QPalette white = ZoomPanColLab->palette();
    white.setColor(QPalette::Window, Qt::white);
    ZoomPanColLab->setPalette(white);
    ZoomPanColLab2->setPalette(white);
    ZoomPanZoomLab->setText(QStringLiteral("100%"));
    ZoomPanColLab->setText(QStringLiteral("#FFFFFF"));

    // Creation: no points, the zoom view sized to the screen with the
    // magnifier's layer hidden on it.
    AktX = AktY = StartX = StartY = -1;
    const QSize screen = primaryScreenSize();
    Img2->Bitmap.setSize(screen.width(), screen.height());
    LupenLayer = Img2->LayerHinzufuegen();
    LupenLayer->Visible = false;
    FadenkreuzInfoPan->move(FadenkreuzInfoPan->x(), -1);
    new KeyPreview(this,
        [this](const QKeyEvent& key, bool pressed) { return pressed ? FormKeyDown(key) : FormKeyUp(key); });
    qApp->installEventFilter(new WheelFilter(*this));
    FTasteGedrueckt = false;

    // The palette's menu and its shortcuts serve the surface too.
    addActions(m_palette.menuShortcuts());

    // The window and the screen's reader are made now, hidden, so that the
    // first Start finds them ready.
    create();
    prepareScreenRead();
}

void TScreenForm::contextMenuEvent(QContextMenuEvent* event)
{
    m_palette.showContextMenu(event->globalPos());
}

TScreenForm::~TScreenForm() = default;

void TScreenForm::resizeEvent(QResizeEvent* event)
{
    // Qt makes the back buffer anew at the next paint.
    Img1->dropPrefill();
    QWidget::resizeEvent(event);
    Img1->setGeometry(rect());
    Img2->setGeometry(rect());
}

bool TScreenForm::shown() const
{
    return isVisible();
}

void TScreenForm::closeSurface()
{
    close();
}

QWindow* TScreenForm::surfaceWindow() const
{
    return windowHandle();
}

void TScreenForm::prepareBackBuffer(QScreen* screen)
{
    QBackingStore* store = backingStore();
    // Qt's Wayland back buffer exists only from the first paint on; before
    // it, the store's paint device is no image at all.
    if (!screen || !store || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A buffer kept from the last pass at this size has its pages already.
    const QSize size = screen->geometry().size();
    if (size == m_residentBackBufferSize && store->size() == size)
        return;
    // Qt sizes the buffer to the window before the first paint; at that size
    // already, it keeps it.
    store->resize(size);
    if (auto* image = dynamic_cast<QImage*>(store->paintDevice()); image && !image->isNull()) {
        m_backBufferResident = makeResidentInBackground(image->bits(), std::size_t(image->sizeInBytes()));
        m_residentBackBufferSize = size;
    }
}

void TScreenForm::showCapture(const gdi::Bitmap& capture, QScreen* screen)
{
    if (m_backBufferResident.valid())
        m_backBufferResident.get();
    unsetPoints();
    // The pointer is not known over a window not yet shown.
    m_pointer = { -1, -1 };
    setPicture(capture);
    Img2->Bitmap = capture;
    // Full screen on the screen taken, whatever screen the window was last
    // on; a Wayland compositor takes the screen, not the geometry.
    if (screen) {
        setScreen(screen);
        takeScaleOf(screen);
        setGeometry(screen->geometry());
    }
    showFullScreen();
    // While the window manager maps the window, the picture goes into the
    // back buffer, so that the first paint only has to hand it over; not
    // when the zoom view covers the picture, which is then not painted. Only
    // X11's and the offscreen back buffers are images before the first paint.
    const QString platform = QGuiApplication::platformName();
    QBackingStore* store = platform == QLatin1String("xcb") || platform == QLatin1String("offscreen")
        ? backingStore()
        : nullptr;
    auto* image = store && !Img2->isVisibleTo(this) ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (image && !image->isNull())
        Img1->prefill(*image);
}

void TScreenForm::takeScaleOf(QScreen* screen)
{
    // A window made before the user changed the output's scale keeps the old
    // one. A window shown before does take the new scale, but Qt 6.4's Wayland
    // back store hands out its buffers again by their pixel size alone, and
    // at the same output size a buffer of the old scale has the same pixels:
    // painted into at its old ratio, it shows the picture at the wrong size.
    // A window made anew has the current scale and new buffers, so that one
    // picture pixel lands on one device pixel.
    const qreal scale = screen->devicePixelRatio();
    const bool buffersOfOtherScale = m_bufferScale != 0 && m_bufferScale != scale;
    m_bufferScale = scale;
    if (windowHandle()->devicePixelRatio() == scale && !buffersOfOtherScale)
        return;
    destroy();
    create();
    setScreen(screen);
}

void TScreenForm::releasePassBuffers()
{
    Img1->dropPrefill();
    Img2->Bitmap.clear();
    if (LupenLayer)
        LupenLayer->Bitmap.clear();
    gdi::releaseSpareTiles();
    // The window's back buffer stays: the next freeze paints into memory that
    // already has its pages instead of waiting for 33 MB of new ones at 4K.
}

void TScreenForm::setPicture(const gdi::Bitmap& picture)
{
    Zeichenbitmap = picture;
    m_feedbackCopies.clear();
    Img1->showAll();
}

void TScreenForm::readPicture(const std::function<void(const gdi::Bitmap&)>& use)
{
    // The pointer feedback is inverted into the picture: it comes off for the
    // reader and goes on again unchanged.
    toggleFeedback(false);
    use(Zeichenbitmap);
    toggleFeedback(true);
}

void TScreenForm::unsetPoints()
{
    AktX = AktY = StartX = StartY = -1;
}

void TScreenForm::unsetPointerPoint()
{
    AktX = AktY = -1;
}

PointerPoints TScreenForm::points() const
{
    return { AktX, AktY, StartX, StartY };
}

void TScreenForm::setPoints(PointerPoints points)
{
    AktX = points.AktX;
    AktY = points.AktY;
    StartX = points.StartX;
    StartY = points.StartY;
}

void TScreenForm::restoreUndo()
{
    setPoints(m_drawing.undo.restore(m_drawing, Zeichenbitmap));
    Img1->showAll();
    takeFeedbackOff();
}

void TScreenForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TScreenForm::FormShow()
{
    MauszeigerAnpassen();
    closeTextField();
    pictureCanvas.setFont(pictureFont(Edit1->font()));
    Edit1->setFixedHeight(QFontMetrics(Edit1->font()).height());
}

void TScreenForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_palette.endingPass())
        return;
    // Closed by other means than "Fertig": the program ends with it.
    Img2->LayerEntfernen(LupenLayer);
    LupenLayer = nullptr;
    m_palette.closePalette();
}

void TScreenForm::MauszeigerAnpassen()
{
    const QCursor blank(Qt::BlankCursor);
    const QCursor arrow(Qt::ArrowCursor);
    if (m_settings.MauszeigerMode == PointerMode::Hidden) {
        Img1->setCursor(blank);
        Img2->setCursor(blank);
    } else if (m_drawing.Werkzeug == Tool::ZoomView) {
        Img1->setCursor(arrow);
        Img2->setCursor(LinksGedrueckt ? pointerShape(HandPointer) : arrow);
    } else {
        Img1->setCursor(arrow);
        Img2->setCursor(blank);
    }
}

QPoint TScreenForm::pointerPosition() const
{
    return m_pointer;
}

void TScreenForm::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Img1 covers the window from its top-left corner.
    m_pointer = gdi::devicePixelUnder(*event, *Img1);
    // A Wayland compositor tells the pointer's way onto the surface by the
    // enter alone, with no motion; the magnifier, which stands for the pointer
    // itself, comes along at once. The other tools' feedback waits for a move:
    // the surface shown under a resting pointer must show the frozen picture.
    const ToolProperties* tool = toolProperties(m_drawing.Werkzeug);
    if (tool && tool->kind == ToolKind::Magnifier && onWayland())
        Img1MouseMove(shiftStateOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()),
            m_pointer.x(), m_pointer.y());
}

void TScreenForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pointer = { -1, -1 };
}
