#include "surface/ScreenForm.h"

#include "app/Forms.h"
#include "app/Zeiger.h"
#include "palette/Bildschirmaufnahme.h"
#include "palette/Kontextmenue.h"
#include "palette/DrawingTables.h"
#include "palette/ToolForm.h"
#include "settings/Einstellungswerte.h"
#include "surface/Mausradfilter.h"
#include "surface/Overlays.h"
#include "surface/PictureView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>


TScreenForm::TScreenForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ScreenForm"));
    setWindowTitle(QStringLiteral("Scrawlpad Zeichenfläche"));

    Img1 = new PictureView(ZeichenCanvas, this);
    Img1->setObjectName(QStringLiteral("Img1"));

    Img2 = new gdi::TImage32(this);
    Img2->setObjectName(QStringLiteral("Img2"));
    Img2->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: silver; border: none; }"));
    Edit1->setToolTip(QStringLiteral("Text übernehmen mit Enter, abbrechen mit ESC"));
    Edit1->hide();
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TScreenForm::Edit1Change);

    connect(Img1, &PictureView::mouseDown, this, &TScreenForm::Img1MouseDown);
    connect(Img1, &PictureView::mouseMove, this, &TScreenForm::Img1MouseMove);
    connect(Img1, &PictureView::mouseUp, this, &TScreenForm::Img1MouseUp);
    connect(Img2, &gdi::TImage32::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y) {
                Img2MouseDown(mausTaste(button), shiftStateOf(modifiers, buttons), x, y);
            });
    connect(Img2, &gdi::TImage32::mouseMove, this,
            [this](Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y) {
                Img2MouseMove(shiftStateOf(modifiers, buttons), x, y);
            });
    connect(Img2, &gdi::TImage32::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, int x, int y) {
                Img2MouseUp(mausTaste(button), shiftStateOf(modifiers, buttons), x, y);
            });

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
    QPalette weiss = ZoomPanColLab->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    ZoomPanColLab->setPalette(weiss);
    ZoomPanColLab2->setPalette(weiss);
    ZoomPanZoomLab->setText(QStringLiteral("100%"));
    ZoomPanColLab->setText(QStringLiteral("#FFFFFF"));

    // Creation: no points, the zoom view sized to the screen with the
    // magnifier's layer hidden on it.
    AktX = AktY = StartX = StartY = -1;
    const QSize screen = PrimaerbildschirmGroesse();
    Img2->Bitmap.setSize(screen.width(), screen.height());
    LupenLayer = Img2->LayerHinzufuegen();
    LupenLayer->Visible = false;
    FadenkreuzInfoPan->move(FadenkreuzInfoPan->x(), -1);
    qApp->installEventFilter(new Mausradfilter(this));
    FTasteGedrueckt = false;

    // The palette's menu and its shortcuts serve the surface too.
    addActions(ToolForm->PopupMenu1->ItemsMitShortcut());
}

void TScreenForm::contextMenuEvent(QContextMenuEvent* event)
{
    ToolForm->PopupMenu1->popup(event->globalPos());
}

TScreenForm::~TScreenForm() = default;

void TScreenForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Img1->setGeometry(rect());
    Img2->setGeometry(rect());
}

void TScreenForm::ZeichenbitmapSetzen(const gdi::Bitmap& picture)
{
    Zeichenbitmap = picture;
    Zeichenbitmap.detach();
    Img1->showAll();
}

void TScreenForm::PunkteZuruecksetzen()
{
    AktX = AktY = StartX = StartY = -1;
    VorigesAktX = VorigesAktY = VorigesStartX = VorigesStartY = -1;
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
    TextfeldSchliessen();
    ZeichenCanvas.setFont(bildschrift(Edit1->font()));
    Edit1->setFixedHeight(QFontMetrics(Edit1->font()).height());
}

void TScreenForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (ToolForm->StartFertigStatus == 2)
        return;
    // Closed by other means than "Fertig": the program ends with it.
    Img2->LayerEntfernen(LupenLayer);
    LupenLayer = nullptr;
    ToolForm->close();
}

void TScreenForm::MauszeigerAnpassen()
{
    const QCursor keiner(Qt::BlankCursor);
    const QCursor pfeil(Qt::ArrowCursor);
    if (MauszeigerMode == 2) {
        Img1->setCursor(keiner);
        Img2->setCursor(keiner);
    } else if (ToolForm->Werkzeug == Tool::ZoomView) {
        Img1->setCursor(pfeil);
        Img2->setCursor(LinksGedrueckt ? Zeiger(ZeigerHand) : pfeil);
    } else {
        Img1->setCursor(pfeil);
        Img2->setCursor(keiner);
    }
}

QPoint TScreenForm::Zeigerposition() const
{
    return Img1->picturePoint(Img1->mapFromGlobal(QCursor::pos()).toPointF());
}
