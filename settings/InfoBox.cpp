/*
 * Builds the info box at fixed pixel positions and fills it in two steps: three methods create the
 * widgets, then InfoeinstellungenSetzen and FormCreate put in texts and pictures. The settings
 * kept in m_einstellungen serve both the labels and the click handlers, which read them at each
 * click, so newly supplied addresses take effect at once. The links and the help button all end in
 * DokumentOeffnen. The texts are translated while the box is constructed, so the translation has
 * to be in place before that.
 */
#include "settings/InfoBox.h"

#include "app/Forms.h"
#include "app/WorkScreen.h"
#include "controls/Accessibility.h"
#include "controls/TBitBtn2.h"
#include "controls/TShadowLabel.h"
#include "settings/DokumentOeffnen.h"
#include "settings/EinstellungenForm.h"
#include "settings/Uebersetzungsdatei.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel geometry
// of the box.
QFont schrift(const char* familie, int pixel, bool fett = false)
{
    QFont font { QString::fromLatin1(familie) };
    font.setPixelSize(pixel);
    font.setBold(fett);
    return font;
}

// Without a colour group, setColor changes the active, inactive and disabled colours together.
// Memo1 relies on this, because it sits in a disabled panel.
void farbeSetzen(QWidget* widget, QPalette::ColorRole rolle, QColor farbe)
{
    QPalette palette = widget->palette();
    palette.setColor(rolle, farbe);
    widget->setPalette(palette);
}

// Only places the label. The caller must size it, with resize or with adjustSize after setting the
// text. Plain text keeps markup in a supplied string from being interpreted.
QLabel* textLabel(QWidget* parent, const char* name, int x, int y)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    return label;
}

LinkLabel* linkLabel(QWidget* parent, const char* name, int x, int y)
{
    auto* label = new LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    return label;
}

QFrame* panel(QWidget* parent, const char* name, QRect geometrie, bool rand)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometrie);
    frame->setFrameStyle(rand ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    return frame;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, QRect geometrie, const QString& text)
{
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometrie);
    memo->setReadOnly(true);
    return memo;
}

// The picture is fitted into groesse without distortion: 128 x 64 pixels in a 64 x 64 label become
// 64 x 32. A path that cannot be loaded gives a null pixmap, and the label stays empty.
QPixmap bildLaden(const QString& pfad, QSize groesse)
{
    return QPixmap(pfad).scaled(groesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString ueberText()
{
    return translated(Texts::About) + QStringLiteral("\n\n") + translated(Texts::Copyright) + u'\n'
        + translated(Texts::TranslationsPointer);
}

// A folder as the user reads it: the home folder as "~".
QString shownFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).path());
    const QString home = QDir::cleanPath(QDir::homePath());
    // The added slash keeps a neighbour apart: with the home "/home/u", "/home/u2" stays as it is,
    // while "/home/u/.config" becomes "~/.config". A home of "/" is left out, since every absolute
    // path lies below it.
    if (home != u"/" && (folder == home || folder.startsWith(home + u'/')))
        return u'~' + folder.mid(home.size());
    return folder;
}

// Where a translation file is looked for, in the order of the search, and
// what the program speaks without one.
QString translationNote()
{
    QString note = QStringLiteral("\n\n") + translated(Texts::TranslationsHeading) + QStringLiteral("\n\n")
        + translated(Texts::TranslationFolders) + u'\n';
    for (const QString& candidate : translationFileCandidates())
        note += QStringLiteral("  ") + shownFolder(candidate) + u'\n';
    return note + u'\n' + translated(Texts::LanguageRule);
}

} // namespace

QString Produktseite(const Infoeinstellungen& einstellungen)
{
    // The host must come bare, without scheme or closing slash, because both are added here.
    return QStringLiteral("https://") + einstellungen.produktHost + QLatin1Char('/');
}

QString Hilfeseite(const Infoeinstellungen& einstellungen)
{
    return Produktseite(einstellungen) + QStringLiteral("hilfe.php");
}

TInfoBox::TInfoBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(translated(Texts::InfoCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(536, 565);
    setFont(schrift("MS Sans Serif", 11));

    // The order matters: InfoeinstellungenSetzen and FormCreate use the labels through their
    // pointers, which are null until these three calls have created them.
    ObererTeilErzeugen();
    KnoepfeErzeugen();
    WerbungErzeugen();
    InfoeinstellungenSetzen(m_einstellungen);
    FormCreate();
    nameAfterCaptions(*this);
}

void TInfoBox::ObererTeilErzeugen()
{
    Panel1 = panel(this, "Panel1", { 8, 8, 520, 418 }, true);

    Image1 = textLabel(Panel1, "Image1", 20, 16);
    Image1->resize(61, 58);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    TitelLabel = textLabel(Panel1, "TitelLabel", 72, 16);
    TitelLabel->setFont(schrift("Arial", 16, true));

    // Its contents take no input, but look like enabled ones.
    Panel2 = panel(Panel1, "Panel2", { 64, 36, 433, 133 }, false);
    Panel2->setEnabled(false);
    QPalette palette = Panel2->palette();
    // Disabled widgets paint with the Disabled colour group, so each role gets its Active colour
    // there. The child widgets take the palette over from the panel.
    for (int rolle = 0; rolle < QPalette::NColorRoles; ++rolle) {
        const auto r = QPalette::ColorRole(rolle);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    Panel2->setPalette(palette);

    VersionLabel = textLabel(Panel2, "VersionLabel", 8, 4);
    Memo1 = memo(Panel2, "Memo1", { 8, 24, 417, 105 }, ueberText());
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a frame it reads as part of the panel.
    farbeSetzen(Memo1, QPalette::Base, Memo1->palette().color(QPalette::Window));
    Memo1->setFont(schrift("MS Sans Serif", 12));
    farbeSetzen(Memo1, QPalette::Text, Qt::black);

    Label2 = textLabel(Panel1, "Label2", 72, 172);
    Label2->setText(translated(Texts::WebLabel));
    Label1 = linkLabel(Panel1, "Label1", 120, 172);
    connect(Label1, &LinkLabel::clicked, this, &TInfoBox::Label1Click);

    Memo2 = memo(Panel1, "Memo2", { 72, 200, 424, 186 }, {});
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines up the second column of the shortcut list: the text after the tab starts 150 pixels
    // in, or at the next multiple if the keys are wider.
    Memo2->setTabStopDistance(150);
    // The box opens on the shortcut list, not on a link that Return would follow.
    Memo2->setFocus();
    // An empty list already gives Memo2 its heading, the notes and its accessible name, until the
    // real shortcuts are supplied.
    setShortcutList({});
}

void TInfoBox::KnoepfeErzeugen()
{
    auto knopf = [this](const char* name, const char* text, int y) {
        // The captions are decoded as UTF-8 because "Schließen" holds a character outside ASCII.
        // The buttons share one column and stand 38 pixels apart, 29 of them their height.
        return dialogButton(
            this, name, QString::fromUtf8(text), { 437, y, 89, 29 }, schrift("MS Sans Serif", 11));
    };
    EinstellBtn = knopf("EinstellBtn", "&Einstellungen...", 448);
    connect(EinstellBtn, &QAbstractButton::clicked, this, &TInfoBox::EinstellBtnClick);
    HilfeBtn = knopf("HilfeBtn", "Online-&Hilfe", 486);
    connect(HilfeBtn, &QAbstractButton::clicked, this, &TInfoBox::HilfeBtnClick);
    OkBtn = knopf("OkBtn", "&Schließen", 524);
    OkBtn->setCancel(true);
    OkBtn->setModalResult(QDialog::Accepted);
}

void TInfoBox::WerbungErzeugen()
{
    Label4 = textLabel(this, "Label4", 8, 431);

    Panel3 = panel(this, "Panel3", { 8, 448, 422, 105 }, true);
    // A child widget shows its parent through unless it fills its own background, so the red set
    // next would not appear without this.
    Panel3->setAutoFillBackground(true);
    farbeSetzen(Panel3, QPalette::Window, QColor(192, 0, 0));
    // The plain box frame is drawn in this colour too, and the labels on the panel inherit it.
    farbeSetzen(Panel3, QPalette::WindowText, Qt::white);

    Image2 = new ClickableLabel(Panel3);
    // Picture and link lead to the same address, so both share one handler.
    connect(Image2, &ClickableLabel::clicked, this, &TInfoBox::Label3Click);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setTextFormat(Qt::PlainText);
    Image2->setGeometry(12, 20, 64, 64);

    ShadowLabel1 = new TShadowLabel(Panel3);
    ShadowLabel1->setObjectName(QStringLiteral("ShadowLabel1"));
    ShadowLabel1->setAutoSize(false);
    ShadowLabel1->setGeometry(88, 6, 326, 36);
    ShadowLabel1->setFont(schrift("Arial", 13, true));
    ShadowLabel1->setWordWrap(true);
    ShadowLabel1->setTransparent(true);

    Label5 = textLabel(Panel3, "Label5", 88, 44);
    Label5->resize(326, 16);

    Panel4 = panel(Panel3, "Panel4", { 88, 66, 220, 30 }, false);
    Panel4->setAutoFillBackground(true);
    farbeSetzen(Panel4, QPalette::Window, Qt::white);
    Image3 = textLabel(Panel4, "Image3", 4, 6);
    Image3->resize(18, 18);
    Label3 = linkLabel(Panel4, "Label3", 28, 8);
    connect(Label3, &LinkLabel::clicked, this, &TInfoBox::Label3Click);
}

void TInfoBox::InfoeinstellungenSetzen(const Infoeinstellungen& einstellungen)
{
    m_einstellungen = einstellungen;
    Label1->setText(einstellungen.produktHost);
    // No layout manages these labels, so a longer text would be cut off without adjustSize.
    // ShadowLabel1 and Label5 keep their fixed width of 326 pixels instead.
    Label1->adjustSize();
    Label4->setText(einstellungen.angebotUeberschrift);
    Label4->adjustSize();
    ShadowLabel1->setCaption(einstellungen.angebotTitel);
    Label5->setText(einstellungen.angebotSlogan);
    Label3->setText(einstellungen.angebotVerweis);
    Label3->adjustSize();
    // The labels' sizes set the picture sizes, so their geometry has to be fixed before this runs.
    Image2->setPixmap(bildLaden(einstellungen.angebotBild, Image2->size()));
    Image3->setPixmap(bildLaden(einstellungen.angebotVerweisBild, Image3->size()));
}

void TInfoBox::setShortcutList(const QStringList& lines)
{
    // The shortcut list comes from the palette, which knows its commands; the box frames it.
    const QString heading = translated(Texts::ShortcutsHeading);
    // Replaces the whole text at each call, so the notes are built anew with the list.
    // translationNote brings its own leading blank line.
    Memo2->setPlainText(heading + QStringLiteral("\n\n") + lines.join(u'\n') + QStringLiteral("\n\n")
        + translated(Texts::ShiftNote) + translationNote());
    // Its heading names the list for screen readers.
    Memo2->setAccessibleName(heading);
}

void TInfoBox::FormCreate()
{
    // Icon and display name are read once, here, so the application must have set them before the
    // box is created.
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    TitelLabel->setText(QGuiApplication::applicationDisplayName());
    TitelLabel->adjustSize();
    // The version takes the place of "%1" in the translated line, so a translation has to keep
    // that marker.
    VersionLabel->setText(translated(Texts::VersionLine).arg(QLatin1StringView(Versionstext)));
    VersionLabel->adjustSize();
}

void TInfoBox::Label1Click()
{
    DokumentOeffnen(Produktseite(m_einstellungen), this);
}

void TInfoBox::Label3Click()
{
    DokumentOeffnen(m_einstellungen.angebotAdresse, this);
}

void TInfoBox::setManualLanguage(QLocale::Language language)
{
    // Only stored: the next click on the help button uses it.
    m_manualLanguage = language;
}

void TInfoBox::HilfeBtnClick()
{
    // Looked up at each click, so a manual page that appears or disappears while the program runs
    // is taken into account.
    const QString manual = manualPage(m_einstellungen.manualFolder, m_manualLanguage);
    DokumentOeffnen(manual.isEmpty() ? Hilfeseite(m_einstellungen) : manual, this);
}

void TInfoBox::EinstellBtnClick()
{
    // EinstellungenForm has to exist before this button can be clicked.
    EinstellungenForm->Bearbeiten();
}

void TInfoBox::showEvent(QShowEvent* event)
{
    // Runs at each opening, since closing only hides the box; a box the user has moved is
    // therefore centred again next time.
    QDialog::showEvent(event);
    // Centred on the screen the user works on, whichever window opened the box.
    FensterZentrieren(*this);
}
