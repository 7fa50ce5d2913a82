// Feeds arbitrary bytes to the translation file reader. Beyond the
// sanitizers' findings it stops on any broken rule: a value is one line of at
// most 2047 characters without NUL, and every value read, written quoted into
// a clean file and read back, comes back the same.
#include "palette/Uebersetzung.h"
#include "settings/Uebersetzungsdatei.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void pruefen(bool gilt, const char* regel)
{
    if (!gilt) {
        std::fprintf(stderr, "broken rule: %s\n", regel);
        std::abort();
    }
}

qsizetype zeichenzahl(const QString& text)
{
    qsizetype zahl = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++zahl;
    }
    return zahl;
}

// Only ASCII letters change: what other letters match is the locale's business.
QString asciiGross(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

// The table's keys and the key of every line of the input that holds "=",
// except those that would start a section when written back.
QStringList schluesselZumLesen(const QByteArray& inhalt)
{
    QStringList schluessel;
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle())
        schluessel.append(QString::fromLatin1(eintrag.schluessel));
    const QString text = DateitextDekodieren(inhalt);
    for (const QStringView zeile : QStringView(text).tokenize(u'\n')) {
        const qsizetype gleich = zeile.indexOf(u'=');
        const QString name = gleich < 0 ? QString() : zeile.first(gleich).trimmed().toString();
        if (gleich >= 0 && !name.startsWith(u'['))
            schluessel.append(name);
    }
    return schluessel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray inhalt(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Uebersetzungsdatei datei(inhalt);
    const QStringList schluessel = schluesselZumLesen(inhalt);

    QByteArray sauber = "[scrawlpad_translation]\n";
    QStringList werte;
    for (const QString& name : schluessel) {
        const QString wert = datei.UebersetzungLesen(name);
        pruefen(zeichenzahl(wert) <= UebersetzungHoechstlaenge, "a value has at most 2047 characters");
        pruefen(!wert.contains(QChar(u'\0')), "a value holds no NUL");
        pruefen(!wert.contains(u'\n'), "a value is one line");
        pruefen(datei.UebersetzungLesen(asciiGross(name)) == wert, "keys match without regard to case");
        sauber += (name + QStringLiteral("=\"") + wert + QStringLiteral("\"\n")).toUtf8();
        werte.append(wert);
    }

    const Uebersetzungsdatei zurueck(sauber);
    for (qsizetype i = 0; i < schluessel.size(); ++i)
        pruefen(zurueck.UebersetzungLesen(schluessel[i]) == werte[i], "a quoted value reads back the same");
    return 0;
}
