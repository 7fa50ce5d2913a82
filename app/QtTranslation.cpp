#include "app/QtTranslation.h"

#include "app/ProgramTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace {

struct KeyName {
    const char* qtName; // as QKeySequence asks for it
    const ProgramText* text;
};

// The modifiers and the keys that the program's shortcuts name.
constexpr KeyName keyNames[] = {
    { "Ctrl", &Texts::KeyCtrl },
    { "Shift", &Texts::KeyShift },
    { "Alt", &Texts::KeyAlt },
    { "Meta", &Texts::KeyMeta },
    { "Num", &Texts::KeyKeypad },
    { "Backspace", &Texts::KeyBackspace },
    { "Del", &Texts::KeyDelete },
};

} // namespace

bool installQtTranslation(QTranslator& translator, const QStringList& languages)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& language : languages) {
        // "qtbase_pt_BR" falls back to "qtbase_pt" where Qt has no file of its own for Brazil.
        if (translator.load(QStringLiteral("qtbase_") + language, folder, QStringLiteral("_"))
            && QCoreApplication::installTranslator(&translator))
            return true;
    }
    return false;
}

QString KeyNameTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || std::strcmp(context, "QShortcut") != 0)
        return QString();
    for (const KeyName& name : keyNames) {
        if (std::strcmp(sourceText, name.qtName) == 0)
            return translated(*name.text);
    }
    return QString();
}

bool KeyNameTranslator::isEmpty() const
{
    return false;
}
