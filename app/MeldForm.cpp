#include "app/MeldForm.h"

#include "app/Allgemein.h"
#include "controls/TShadowLabel.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>

TMeldForm::TMeldForm(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MeldForm"));
    setWindowTitle(QStringLiteral("Information"));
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
    repaint();
    Warten(0);
}

void TMeldForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FensterZentrieren(*this);
}

void FensterZentrieren(QWidget& fenster)
{
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
        QRect rahmen = fenster.frameGeometry();
        rahmen.moveCenter(bildschirm->availableGeometry().center());
        fenster.move(rahmen.topLeft());
    }
}
