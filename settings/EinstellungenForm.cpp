#include "settings/EinstellungenForm.h"

TEinstellungenForm::TEinstellungenForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(456, 319);
}
