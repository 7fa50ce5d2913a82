#pragma once

#include "app/ProgramTexts.h"
#include "controls/LinkLabel.h"
#include "settings/Manual.h"

#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class TBitBtn2;
class TShadowLabel;

// The program's version, shown in the info box and by --version; the build
// sets it, for the package and the AppStream file take it from there too.
inline constexpr char Versionstext[] = SCRAWLPAD_VERSION;

// What the info box links to and advertises. All of it is settings; these are
// the values until the settings store supplies others through
// TInfoBox::InfoeinstellungenSetzen. Pictures are resource or file paths.
struct Infoeinstellungen {
    // Host of the product's web site; its root page and the online help
    // page "hilfe.php" are built on it.
    QString produktHost = QStringLiteral("www.scrawlpad.example");
    // The advertised external offering.
    QString angebotAdresse = QStringLiteral("https://www.bildablage.example/");
    QString angebotUeberschrift = translated(Texts::OfferHeading);
    QString angebotTitel = translated(Texts::OfferTitle);
    QString angebotSlogan = translated(Texts::OfferSlogan);
    QString angebotVerweis = translated(Texts::OfferLink);
    QString angebotBild = QStringLiteral(":/icon/scrawlpad.png");
    QString angebotVerweisBild = QStringLiteral(":/toolbar/34.png");
    // The folder of the manual the help button opens; where it holds no page
    // in the program's language, the button opens the online help.
    QString manualFolder = installedManualFolder();
};

// The product's web site: "https://" + host + "/".
QString Produktseite(const Infoeinstellungen& einstellungen);
// Its online help page: the web site followed by "hilfe.php".
QString Hilfeseite(const Infoeinstellungen& einstellungen);

// The info box: icon, title and version, the product's web site, two text
// panels, an advertising panel and the ways to the settings dialog and the
// help, the installed manual or else the online page. Created once at
// start-up; closing only hides it. Every text shows as plain text, in the
// program's language.
class TInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit TInfoBox(QWidget* parent = nullptr);

    // Takes over addresses, texts and pictures; the labels show them at once.
    void InfoeinstellungenSetzen(const Infoeinstellungen& einstellungen);
    // The shortcuts Memo2 lists, one "keys<Tab>what they do" a line; after
    // them Memo2 names the folders searched for a translation file.
    void setShortcutList(const QStringList& lines);
    // The program's language, which picks the manual's page; German until
    // the program is set to another.
    void setManualLanguage(QLocale::Language language);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* TitelLabel = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* VersionLabel = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr;
    LinkLabel* Label1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    TBitBtn2* EinstellBtn = nullptr;
    TBitBtn2* HilfeBtn = nullptr;
    TBitBtn2* OkBtn = nullptr;
    // The advertising panel: heading above it, picture, title, slogan and, on
    // a white inner panel, the link with its small picture.
    QLabel* Label4 = nullptr;
    QFrame* Panel3 = nullptr;
    ClickableLabel* Image2 = nullptr;
    TShadowLabel* ShadowLabel1 = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Panel4 = nullptr;
    QLabel* Image3 = nullptr;
    LinkLabel* Label3 = nullptr;

    void Label1Click();
    void Label3Click();
    void HilfeBtnClick();
    // Shows the settings dialog modally over the box; after OK the settings take its values.
    void EinstellBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ObererTeilErzeugen();
    void KnoepfeErzeugen();
    void WerbungErzeugen();

    Infoeinstellungen m_einstellungen;
    QLocale::Language m_manualLanguage = QLocale::German;
};
