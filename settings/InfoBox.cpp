#include "settings/InfoBox.h"

TInfoBox::TInfoBox(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(536, 565);
}
