#pragma once

#include <QDialog>

// The notice window shown while a long job runs.
class TMeldForm : public QDialog {
    Q_OBJECT
public:
    explicit TMeldForm(QWidget* parent = nullptr);
};
