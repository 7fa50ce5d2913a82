#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader says for a caption: the text without the "&" of its
// accelerator letter (a doubled "&&" stays one "&"), without the blanks
// around it and without a colon that ends it: "&Linker Rand:" is read as
// "Linker Rand", " normal " as "normal".
QString spokenName(const QString& caption);

// Names a control for screen readers after the caption it shows now: a
// button or group box after its own, a label and the control it is the buddy
// of after the label's. Qt would read a caption as it stands, blanks and
// colon included. Whoever changes a caption runs this again.
void nameAfterCaption(QWidget& control);

// nameAfterCaption for every control inside the window.
void nameAfterCaptions(QWidget& window);

// Names a button that shows no caption after its hint, the only words it
// has, on one line; a hint has no accelerator letter. Any other control
// keeps its name.
void nameAfterHint(QWidget& control, const QString& hint);

// What screen readers get for a widget that they can press: the press action
// runs press(); the widget's other actions stay.
class PressableAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;

protected:
    virtual void press() = 0;
};

// Screen readers get an Interface for every widget of class Widget (not for
// those of a class derived from it with a meta-object of its own). Widget's
// constructor calls this; the factory goes in once.
template <typename Widget, typename Interface> void installAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1String(Widget::staticMetaObject.className()))
                return nullptr;
            return new Interface(static_cast<Widget*>(object));
        });
        return true;
    }();
    Q_UNUSED(installed);
}
