#pragma once

#include <QDialog>

// The print dialog: page margins and size of the printed picture.
class TDruckForm : public QDialog {
    Q_OBJECT
public:
    explicit TDruckForm(QWidget* parent = nullptr);
};
