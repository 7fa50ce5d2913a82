#include "output/DruckForm.h"

TDruckForm::TDruckForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bildschirminhalt drucken"));
    setFixedSize(457, 236);
}
