#include "app/MeldForm.h"

TMeldForm::TMeldForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(313, 97);
}
