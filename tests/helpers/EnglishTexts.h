#pragma once

// The program in English for the life of an object, as under a non-German
// locale with no translation file of the user's: its texts from the shipped
// English file, the palette's load reading that file, Qt's own texts in
// English and the key names of the menus from the program's table.

#include "app/ProgramTexts.h"
#include "app/QtTranslation.h"
#include "settings/Language.h"
#include "settings/Uebersetzungsdatei.h"

#include <QCoreApplication>
#include <QString>

namespace languagetest {

inline QString englishFile()
{
    return QStringLiteral(SCRAWLPAD_TRANSLATIONS "/scrawlpad_translation_en.ini");
}

// Puts the language of choice to use as the program's start does, and the
// built-in German back at the end.
class ProgramLanguage {
public:
    explicit ProgramLanguage(const LanguageChoice& choice)
    {
        useLanguage(choice);
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(&m_keyNames);
    }
    ~ProgramLanguage()
    {
        QCoreApplication::removeTranslator(&m_keyNames);
        setTranslation({});
        setTranslationFilePath({});
    }
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

private:
    KeyNameTranslator m_keyNames;
};

class EnglishTexts : public ProgramLanguage {
public:
    EnglishTexts()
        : ProgramLanguage(chooseLanguage({ QStringLiteral("en_US") }, QString(), englishFile()))
    {
    }
};

} // namespace languagetest
