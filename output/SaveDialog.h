#pragma once

#include <QFileDialog>
#include <QString>

// Qt's own file-save dialog as the program uses it: a name typed without an
// extension gets the one of the filter chosen at that moment (the fallback
// while the filter names none, as "*.*" does), and it opens centred on the
// screen like the program's other dialogs rather than over its parent, the
// palette in its corner.
class SaveDialog : public QFileDialog {
    Q_OBJECT
public:
    SaveDialog(QWidget* parent, const QString& caption, const QString& fallbackSuffix);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_fallbackSuffix;
};

// The extension a name filter such as "PNG (*.png)" or "*.png *.jpg" gives a
// name typed without one: that of its first pattern, when that pattern is
// "*." and a plain extension; empty for "*.*", "*" and the like.
QString filterExtension(const QString& nameFilter);
