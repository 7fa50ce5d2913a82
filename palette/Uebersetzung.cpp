// Replacing the built-in texts of the controls from the translation file of the
// program's language: the user's own, or the installed English one.
#include "palette/Uebersetzung.h"

#include "app/Forms.h"
#include "output/DruckForm.h"
#include "palette/Befehle.h"
#include "palette/ToolForm.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungsdatei.h"

#include <cstring>
#include <vector>

namespace {

QObject* formNamens(const char* name)
{
    if (std::strcmp(name, "DruckForm") == 0)
        return DruckForm;
    if (std::strcmp(name, "InfoBox") == 0)
        return InfoBox;
    if (std::strcmp(name, "EinstellungenForm") == 0)
        return EinstellungenForm;
    // Any name not listed above means the palette, so a new form needs its own case here.
    return ToolForm;
}

} // namespace

std::span<const Uebersetzungseintrag> Uebersetzungstabelle()
{
    // Built at the first call and kept until the program ends, so the returned span stays valid.
    // Command texts come before form texts.
    static const std::vector<Uebersetzungseintrag> table = [] {
        std::vector<Uebersetzungseintrag> entries = commandTranslations();
        const std::span<const Uebersetzungseintrag> forms = formTranslations();
        entries.insert(entries.end(), forms.begin(), forms.end());
        return entries;
    }();
    return table;
}

void UebersetzungAnwenden(const Uebersetzungsdatei& datei, const Uebersetzungssetzer& setzen)
{
    UebersetzungAnwenden(Uebersetzungstabelle(), datei, setzen);
}

void TToolForm::UebersetzungLaden()
{
    const std::optional<Uebersetzungsdatei> datei = UebersetzungsdateiLesen();
    if (!datei)
        return;
    // The save dialog is made on first use; its title and filter are texts of the file too.
    SaveBMP();
    UebersetzungAnwenden(*datei,
        [this](const Uebersetzungseintrag& eintrag, const Uebersetzungsziel& ziel, const QString& text) {
            if (ziel.art == Zielart::Tabelleneintrag) {
                auto& tabelle = std::strcmp(ziel.objekt, "Beschriftungen") == 0 ? Beschriftungen : Hinweise;
                tabelle[std::size_t(ziel.index)] = text;
                return;
            }
            TextZuweisen(formNamens(eintrag.form), ziel, text);
        });
    StartFertigBeschriften();
}
