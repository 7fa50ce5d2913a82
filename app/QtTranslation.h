#pragma once

#include <QStringList>
#include <QTranslator>

// Qt's own texts, the buttons and labels of the standard dialogs, in the
// program's language: loads Qt's translation of qtbase (Debian's
// qt6-translations-l10n) for the first of `languages` that has one, codes
// such as "de" or "pt_BR" in the order of preference, from Qt's translations
// folder into `translator` and installs it in the application. An empty list
// stands for English, Qt's own language, and loads nothing. Returns whether a
// translation was installed. The translator must outlive its use; it takes
// itself out when destroyed.
bool installQtTranslation(QTranslator& translator, const QStringList& languages);

// The names of keys that Qt gives shortcuts in menus ("Ctrl", "Shift", "Num",
// "Backspace" ...), answered from the program's text table, so that the
// menu's keys read as the shortcut list in the info box does, whether or not
// Qt's own translation is there. Every other text it leaves to the other
// translators. Install it after Qt's translation: the last one installed is
// asked first.
class KeyNameTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(
        const char* context, const char* sourceText, const char* disambiguation, int n) const override;
    bool isEmpty() const override;
};
