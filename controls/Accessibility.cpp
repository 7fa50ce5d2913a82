/*
 * Gives Qt widgets the names assistive technology reads out, taken from their captions or hints,
 * and offers a press action. Names are copied when the functions run, so a caption changed later
 * needs another call.
 */
#include "controls/Accessibility.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

// "Save && E&xit" becomes "Save & Exit"; a lone "&" at the end is dropped.
QString withoutAccelerator(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The marker goes; of a doubled one the second "&" stays.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        text += caption[i];
    }
    return text;
}

} // namespace

QString spokenName(const QString& caption)
{
    QString name = withoutAccelerator(caption).trimmed();
    // Trimming again after the colon goes turns "Size :" into "Size".
    if (name.endsWith(u':'))
        name = name.chopped(1).trimmed();
    return name;
}

void nameAfterCaption(QWidget& control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        // A button without text keeps its name, so one set by nameAfterHint survives.
        if (!button->text().isEmpty())
            button->setAccessibleName(spokenName(button->text()));
    } else if (auto* box = qobject_cast<QGroupBox*>(&control)) {
        box->setAccessibleName(spokenName(box->title()));
    } else if (auto* label = qobject_cast<QLabel*>(&control)) {
        // A label that names a field lends it its caption; other labels are
        // read as the text they show.
        if (QWidget* buddy = label->buddy()) {
            label->setAccessibleName(spokenName(label->text()));
            buddy->setAccessibleName(label->accessibleName());
        }
    }
}

// Covers descendants at every depth, but not the window itself.
void nameAfterCaptions(QWidget& window)
{
    for (QWidget* control : window.findChildren<QWidget*>())
        nameAfterCaption(*control);
}

void nameAfterHint(QWidget& control, const QString& hint)
{
    auto* button = qobject_cast<QAbstractButton*>(&control);
    // simplified() folds a hint's line breaks into single spaces.
    if (button && button->text().isEmpty())
        button->setAccessibleName(hint.simplified());
}

QStringList PressableAccessible::actionNames() const
{
    return QStringList { pressAction() } + QAccessibleWidget::actionNames();
}

void PressableAccessible::doAction(const QString& action)
{
    // Other actions, such as setting focus, stay with the base class.
    if (action == pressAction())
        press();
    else
        QAccessibleWidget::doAction(action);
}
