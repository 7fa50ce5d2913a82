#pragma once

#include <QDialog>

// The info box: title, version, help and the way to the settings.
class TInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit TInfoBox(QWidget* parent = nullptr);
};
