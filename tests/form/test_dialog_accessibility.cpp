// The dialogs by keyboard and screen reader, with the built-in texts and with
// the shipped English file: every button, option and field label has an Alt
// letter of its own within its dialog, and every control that Tab reaches has
// a name without blanks, accelerator or closing colon.
#include "FormFixture.h"
#include "output/DruckForm.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungsdatei.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHash>
#include <QKeySequence>
#include <QLabel>

#include <array>
#include <ostream>

namespace {

struct Language {
    const char* name;
    const char* file; // in the shipped translations; nullptr for the built-in texts
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

const Language languages[] = {
    { "German", nullptr },
    { "English", "scrawlpad_translation_en.ini" },
};

class DialogAccessibility : public FormFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        const char* file = GetParam().file;
        setTranslationFilePath(file ? QStringLiteral(SCRAWLPAD_TRANSLATIONS "/") + QLatin1String(file)
                                    : QStringLiteral("/nonexistent/scrawlpad_translation.ini"));
        showPalette();
    }

    void TearDown() override
    {
        setTranslationFilePath({});
        FormFixture::TearDown();
    }

    static std::array<QWidget*, 3> dialogs()
    {
        return { EinstellungenForm, DruckForm, InfoBox };
    }
};

// The caption whose Alt letter reaches the control: a button's own, the label's of a field.
QString captionWithLetter(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
        return label->text();
    return {};
}

TEST_P(DialogAccessibility, EveryButtonOptionAndFieldLabelHasAnAltLetterOfItsOwn)
{
    for (QWidget* dialog : dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        QHash<QString, QString> captionByLetter;
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            const QString caption = captionWithLetter(control);
            if (caption.isEmpty())
                continue;
            const QString letter = QKeySequence::mnemonic(caption).toString();
            EXPECT_FALSE(letter.isEmpty()) << "no Alt letter: " << caption.toStdString();
            if (letter.isEmpty())
                continue;
            EXPECT_FALSE(captionByLetter.contains(letter))
                << caption.toStdString() << " and " << captionByLetter.value(letter).toStdString()
                << " share " << letter.toStdString();
            captionByLetter.insert(letter, caption);
        }
        EXPECT_FALSE(captionByLetter.isEmpty());
    }
}

TEST_P(DialogAccessibility, EveryControlTabReachesIsNamedWithoutBlanksAcceleratorOrColon)
{
    for (QWidget* dialog : dialogs()) {
        int reached = 0;
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled())
                continue;
            ++reached;
            SCOPED_TRACE((dialog->objectName() + u'.' + control->objectName()).toStdString());
            const QString name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty());
            EXPECT_EQ(name.toStdString(), name.trimmed().toStdString());
            EXPECT_FALSE(name.endsWith(u':')) << name.toStdString();
            EXPECT_FALSE(name.contains(u'&')) << name.toStdString();
        }
        EXPECT_GT(reached, 2) << dialog->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogAccessibility, testing::ValuesIn(languages),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
