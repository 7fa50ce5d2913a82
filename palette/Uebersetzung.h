#pragma once

#include "settings/Uebersetzungstabelle.h"

#include <span>

// The translation file's 70 keys: those of the palette's menu items and
// toolbar buttons, built from its command rows, then those of the forms.
std::span<const Uebersetzungseintrag> Uebersetzungstabelle();

// Hands every target of every key of that table its text, as the settings'
// UebersetzungAnwenden does for a table.
void UebersetzungAnwenden(const Uebersetzungsdatei& datei, const Uebersetzungssetzer& setzen);
