#include "app/Meldungsdialog.h"

#include "app/ProgramTexts.h"
#include "app/WorkScreen.h"

#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace {

std::function<void(const QString&, Meldungsart)>& observer()
{
    static std::function<void(const QString&, Meldungsart)> instance;
    return instance;
}

// QMessageBox settles its size only in its show event, so it is centred
// there, before the window is mapped.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        FensterZentrieren(*this);
    }
};

} // namespace

void Meldungsdialog(const QString& text, Meldungsart art, QWidget* owner,
    std::optional<std::chrono::milliseconds> closesAfter)
{
    if (observer()) {
        observer()(text, art);
        return;
    }
    const bool fehler = art == Meldungsart::Fehler;
    // Transient for its owner, so the window manager keeps it above it; an
    // owner that stays on top would otherwise cover it.
    CentredMessageBox box(owner);
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setIcon(fehler ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(translated(fehler ? Texts::ErrorCaption : Texts::InformationCaption));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Our own button rather than QMessageBox::Ok, whose text a translator could change.
    box.setDefaultButton(box.addButton(translated(Texts::OkButton), QMessageBox::AcceptRole));
    if (closesAfter)
        QTimer::singleShot(*closesAfter, &box, &QMessageBox::reject);
    box.exec();
}

void setMessageObserver(std::function<void(const QString&, Meldungsart)> replacement)
{
    observer() = std::move(replacement);
}
