/*
 * Gives the toolbar buttons an accessible object that reads role and state from the live button at
 * each query and turns a press request into a click.
 */
#include "palette/PaletteButton.h"

#include "controls/Accessibility.h"

namespace {

class PaletteButtonAccessible : public PressableAccessible {
public:
    explicit PaletteButtonAccessible(PaletteButton* button)
        : PressableAccessible(button)
    {
    }

    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::RadioButton : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PressableAccessible::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

protected:
    void press() override
    {
        // Goes through the button's own click, so a checkable one changes its state and clicked is
        // emitted; a disabled button ignores it.
        button()->click();
    }

private:
    PaletteButton* button() const
    {
        // The cast holds because the constructor takes only a PaletteButton.
        return static_cast<PaletteButton*>(widget());
    }
};

} // namespace

PaletteButton::PaletteButton(QWidget* parent)
    : QToolButton(parent)
{
    installAccessible<PaletteButton, PaletteButtonAccessible>();
}
