#pragma once

#include <QDialog>

// The settings dialog, shown modally from the info box.
class TEinstellungenForm : public QDialog {
    Q_OBJECT
public:
    explicit TEinstellungenForm(QWidget* parent = nullptr);
};
