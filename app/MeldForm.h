#pragma once

#include <QDialog>

class QFrame;
class QString;
class TShadowLabel;

// The notice window shown while a long job runs on the user-interface
// thread. It stays on top, centred on the screen, until its caller hides it
// or the user closes it.
class TMeldForm : public QDialog {
    Q_OBJECT
public:
    explicit TMeldForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    TShadowLabel* InfoLab = nullptr;

    // Shows the window with the text ("|" breaks the line) and returns as
    // soon as the window system shows it painted (a second at most), having
    // processed the pending window messages: event handlers may run before
    // it returns.
    void MeldungZeigen(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Processes window messages until the window system has exposed the window.
    void waitUntilExposed();
};
