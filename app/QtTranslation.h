#pragma once

class QTranslator;

// Qt's own texts, the buttons and labels of the standard dialogs and the
// words of the command line's help, in German like the program's: loads Qt's
// translation of qtbase for "de" (Debian's qt6-translations-l10n) from Qt's
// translations folder into `translator` and installs it in the application.
// Without that file Qt's texts stay English; returns whether it was loaded.
// The translator must outlive its use; it takes itself out when destroyed.
bool installQtTranslation(QTranslator& translator);
