// Replacing the built-in texts from a translation file next to the program.
#include "app/Forms.h"
#include "output/DruckForm.h"
#include "palette/ToolForm.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungsdatei.h"
#include "settings/Uebersetzungstabelle.h"

#include <cstring>

namespace {

QObject* formNamens(const char* name)
{
    if (std::strcmp(name, "DruckForm") == 0)
        return DruckForm;
    if (std::strcmp(name, "InfoBox") == 0)
        return InfoBox;
    if (std::strcmp(name, "EinstellungenForm") == 0)
        return EinstellungenForm;
    return ToolForm;
}

} // namespace

void TToolForm::UebersetzungLaden()
{
    const std::optional<Uebersetzungsdatei> datei = Uebersetzungsdatei::Oeffnen(UebersetzungsdateiPfad());
    if (!datei)
        return;
    // The save dialog is made on first use; its title and filter are texts of the file too.
    SaveBMP();
    UebersetzungAnwenden(*datei, [this](const Uebersetzungseintrag& eintrag, const Uebersetzungsziel& ziel,
                                        const QString& text) {
        if (ziel.art == Zielart::Tabelleneintrag) {
            auto& tabelle = std::strcmp(ziel.objekt, "Beschriftungen") == 0 ? Beschriftungen : Hinweise;
            tabelle[std::size_t(ziel.index)] = text;
            return;
        }
        TextZuweisen(formNamens(eintrag.form), ziel, text);
    });
    StartFertigBeschriften();
}
