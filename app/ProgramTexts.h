#pragma once

#include <QHash>
#include <QString>

#include <span>

// One text the program shows beyond the controls of the palette and the
// dialogs that the translation file's seventy keys relabel: message boxes,
// the command line's answers, the info box's panels and shortcut list, the
// names of keys, window captions and read-outs. Its key in the translation
// file and its built-in German text, UTF-8. A "%1" (and "%2" ...) stands for
// what the place of use fills in, through one multi-argument QString::arg,
// so a file name holding "%2" stays as it is.
struct ProgramText {
    const char* key;
    const char* german;
};

// Every such text, in the order of the English file. Adding a text is one row
// here, one row in programTexts() and one line in that file.
namespace Texts {

// The command line (app/CommandLine.cpp).
inline constexpr ProgramText Usage { "befehlszeile_aufruf", "Aufruf: %1 [Optionen]" };
inline constexpr ProgramText ProgramSummary { "befehlszeile_beschreibung",
    "Scrawlpad friert den Bildschirm ein, damit man darauf zeichnen kann." };
inline constexpr ProgramText OptionsHeading { "befehlszeile_optionen", "Optionen:" };
inline constexpr ProgramText StartOption { "befehlszeile_start",
    "Bildschirm sofort einfrieren; läuft das Programm auf diesem Display schon, friert es dort ein." };
inline constexpr ProgramText ScreenOption { "befehlszeile_bildschirm",
    "Welchen Bildschirm Start einfriert: primary den primären (so ist es eingestellt, wenn die "
    "Einstellungen nichts anderes sagen), pointer den unter dem Mauszeiger." };
inline constexpr ProgramText HelpOption { "befehlszeile_hilfe", "Diese Hilfe zeigen." };
inline constexpr ProgramText VersionOption { "befehlszeile_version", "Die Version zeigen." };
inline constexpr ProgramText QtOptions { "befehlszeile_qtoptionen",
    "Dazu nimmt Scrawlpad die Optionen von Qt an, etwa -platform, -display, -style und -qwindowgeometry." };
inline constexpr ProgramText UnknownOption { "befehlszeile_unbekannt", "Unbekannte Option „%1“." };
inline constexpr ProgramText ValueNotTaken { "befehlszeile_keinwert",
    "Die Option „%1“ erwartet keinen Wert." };
inline constexpr ProgramText ValueMissing { "befehlszeile_wertfehlt", "Nach „%1“ fehlt ein Wert." };
inline constexpr ProgramText UnexpectedArgument { "befehlszeile_argument", "Unerwartetes Argument „%1“." };
inline constexpr ProgramText ScreenUnknown { "befehlszeile_bildschirmwert",
    "„%1“ ist kein Bildschirm für --screen: möglich sind primary und pointer." };
inline constexpr ProgramText HelpHint { "befehlszeile_hinweis", "„scrawlpad --help“ zeigt die Optionen." };
inline constexpr ProgramText OutputFailed { "befehlszeile_ausgabefehler",
    "Die Ausgabe ließ sich nicht schreiben: %1." };

// No window system (app/DisplayCheck.cpp); %1 is "DISPLAY=..." or "-display ...".
inline constexpr ProgramText DisplayUnset { "anzeige_nichtgesetzt",
    "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt." };
inline constexpr ProgramText DisplayUnreachable { "anzeige_keineverbindung",
    "keine Verbindung zum X-Server (%1)." };
inline constexpr ProgramText DisplayScreenMissing { "anzeige_keinbildschirm",
    "der X-Server hat den genannten Bildschirm nicht (%1)." };

// Message boxes (app/Meldungsdialog.cpp, app/main.cpp); the notice window's
// caption; OK is also the button of the printer set-up (output/DruckForm.cpp).
inline constexpr ProgramText InformationCaption { "meldung_information", "Information" };
inline constexpr ProgramText ErrorCaption { "meldung_fehler", "Fehler" };
inline constexpr ProgramText OkButton { "meldung_ok", "OK" };
inline constexpr ProgramText AlreadyRunning { "meldung_laeuftbereits", "Die Anwendung läuft bereits." };
inline constexpr ProgramText DocumentFailed { "meldung_dokumentfehler",
    "%1 kann nicht geöffnet werden. Sie benötigen einen Internet-Browser (z.B. Internet Explorer oder "
    "Firefox) um dieses Dokument anzusehen." };
inline constexpr ProgramText SettingsNotSaved { "meldung_einstellungenfehler",
    "Die Einstellungen konnten nicht in „%1“ gespeichert werden: %2." };

// Reading the screen at Start (palette/StartFertig.cpp).
inline constexpr ProgramText ScreenUnreadable { "bildschirm_unlesbar",
    "Der Bildschirm kann nicht gelesen werden. Es wurde kein Bild aufgenommen." };
inline constexpr ProgramText ScreenRefused { "bildschirm_verweigert",
    "Der Desktop hat das Bild des Bildschirms verweigert; es wurde kein Bild aufgenommen. Ob Programme "
    "Bildschirmfotos aufnehmen dürfen, wird in den Einstellungen des Desktops festgelegt, meist unter "
    "„Datenschutz“ oder „Apps“." };

// Saving (output/BildSpeichern.cpp, the writers, output/TargetPath.cpp).
inline constexpr ProgramText FileNotSaved { "speichern_fehler",
    "Die Datei „%1“ konnte nicht gespeichert werden: %2." };
inline constexpr ProgramText InvalidExtension { "speichern_erweiterung",
    "Speichern fehlgeschlagen wegen ungültiger Dateinamenserweiterung." };
inline constexpr ProgramText EmptyPicture { "speichern_bildleer", "das Bild ist leer" };
inline constexpr ProgramText BmpTooLarge { "speichern_bmpzugross",
    "das Bild ist zu groß für eine BMP-Datei" };
inline constexpr ProgramText PngNotCreated { "speichern_pngkodierer",
    "der PNG-Kodierer ließ sich nicht anlegen" };
inline constexpr ProgramText PngFailed { "speichern_pngfehler", "die PNG-Kodierung ist fehlgeschlagen (%1)" };
inline constexpr ProgramText JpegFailed { "speichern_jpegfehler",
    "die JPEG-Kodierung ist fehlgeschlagen (%1)" };
inline constexpr ProgramText ForeignLink {
    "speichern_fremderverweis",
    "„%1“ ist ein symbolischer Verweis eines anderen Benutzers in einem Ordner, in den alle schreiben dürfen"
};
inline constexpr ProgramText LinkToForeignFolder { "speichern_fremderordner",
    "ein symbolischer Verweis in einem Ordner, in den alle schreiben dürfen, führt in einen Ordner eines "
    "anderen Benutzers" };

// Why a file could not be written (output/FileErrors.cpp).
inline constexpr ProgramText AccessDenied { "dateifehler_zugriff", "der Zugriff wurde verweigert" };
inline constexpr ProgramText ReadOnlyFileSystem { "dateifehler_schreibgeschuetzt",
    "das Dateisystem ist schreibgeschützt" };
inline constexpr ProgramText NoSuchFolder { "dateifehler_ordnerfehlt", "der Ordner existiert nicht" };
inline constexpr ProgramText NotAFolder { "dateifehler_keinordner", "ein Teil des Pfades ist kein Ordner" };
inline constexpr ProgramText FolderOfThatName { "dateifehler_ordner",
    "unter diesem Namen gibt es bereits einen Ordner" };
inline constexpr ProgramText FileAppeared { "dateifehler_entstanden",
    "unter diesem Namen ist eben eine andere Datei entstanden" };
inline constexpr ProgramText TooManyLinks { "dateifehler_verweise",
    "der Name führt über zu viele symbolische Verweise" };
inline constexpr ProgramText DiskFull { "dateifehler_platz", "auf dem Datenträger ist kein Platz mehr frei" };
inline constexpr ProgramText QuotaExceeded { "dateifehler_kontingent",
    "das Speicherkontingent ist erschöpft" };
inline constexpr ProgramText FileTooLarge { "dateifehler_zugross", "die Datei wird zu groß" };
inline constexpr ProgramText NameTooLong { "dateifehler_namezulang", "der Dateiname ist zu lang" };
inline constexpr ProgramText InputOutputError { "dateifehler_einausgabe",
    "beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten" };
inline constexpr ProgramText Interrupted { "dateifehler_unterbrochen", "der Vorgang wurde unterbrochen" };
inline constexpr ProgramText TemporarilyUnavailable { "dateifehler_nichtverfuegbar",
    "die Datei ist vorübergehend nicht verfügbar" };
inline constexpr ProgramText FileBusy { "dateifehler_benutzt", "die Datei wird gerade benutzt" };
inline constexpr ProgramText FileRunning { "dateifehler_programm",
    "die Datei wird gerade als Programm ausgeführt" };
inline constexpr ProgramText OutOfMemory { "dateifehler_speicher", "der Arbeitsspeicher reicht nicht aus" };
inline constexpr ProgramText ProgramFilesExhausted { "dateifehler_programmdateien",
    "das Programm hat zu viele Dateien geöffnet" };
inline constexpr ProgramText SystemFilesExhausted { "dateifehler_systemdateien",
    "im System sind zu viele Dateien geöffnet" };
inline constexpr ProgramText FolderFull { "dateifehler_eintraege",
    "der Ordner nimmt keine weiteren Einträge auf" };
inline constexpr ProgramText AcrossFileSystems { "dateifehler_dateisysteme",
    "der Vorgang ist über Dateisysteme hinweg nicht möglich" };
inline constexpr ProgramText NotSupported { "dateifehler_nichtunterstuetzt",
    "das Dateisystem unterstützt diesen Vorgang nicht" };
inline constexpr ProgramText Refused { "dateifehler_abgelehnt", "das Dateisystem lehnt den Vorgang ab" };
inline constexpr ProgramText NoDevice { "dateifehler_keingeraet",
    "unter diesem Namen ist kein erreichbares Gerät" };
inline constexpr ProgramText StaleFile { "dateifehler_netzungueltig",
    "die Datei auf dem Netzlaufwerk ist nicht mehr gültig" };
inline constexpr ProgramText NetworkTimeout { "dateifehler_netzantwort", "das Netzlaufwerk antwortet nicht" };
inline constexpr ProgramText NotConnected { "dateifehler_getrennt",
    "die Verbindung zum Dateisystem ist getrennt" };
// %1 is the error's number, %2 its symbol or UnknownSymbol.
inline constexpr ProgramText SystemError { "dateifehler_system", "das System meldet den Fehler %1 (%2)" };
inline constexpr ProgramText UnknownSymbol { "dateifehler_unbekannt", "unbekannt" };
inline constexpr ProgramText DeviceOfThatName { "dateifehler_geraet",
    "unter diesem Namen gibt es bereits ein Gerät" };
inline constexpr ProgramText PipeOfThatName { "dateifehler_pipe",
    "unter diesem Namen gibt es bereits eine benannte Pipe" };
inline constexpr ProgramText SocketOfThatName { "dateifehler_socket",
    "unter diesem Namen gibt es bereits einen Socket" };
inline constexpr ProgramText OtherOfThatName { "dateifehler_anderes",
    "unter diesem Namen gibt es bereits etwas anderes als eine Datei" };

// Printing (output/DruckForm.cpp, output/DrucSpez.cpp).
inline constexpr ProgramText NoPrinterSetUp { "druck_keindrucker",
    "Es ist kein Drucker eingerichtet. Über „Einrichten...“ lässt sich ein Drucker oder eine PDF-Datei "
    "wählen." };
inline constexpr ProgramText PreparingPrintout { "druck_vorbereitung",
    "Ausdruck wird vorbereitet.||Bitte warten." };
inline constexpr ProgramText PrinterSetUpCaption { "druck_einrichtentitel", "Drucker einrichten" };
inline constexpr ProgramText NoPrinter { "druck_keindruckerinfo", "- Kein Drucker -" };
// %1 is the printer, %2 where it is.
inline constexpr ProgramText PrinterAt { "druck_druckeran", "%1 an %2" };
inline constexpr ProgramText PrintNotStarted { "druck_startfehler",
    "Der Druckauftrag konnte nicht gestartet werden." };
inline constexpr ProgramText PrintNotHandedOver { "druck_uebergabefehler",
    "Der Ausdruck konnte nicht an den Drucker übergeben werden." };

// The drawing surface (surface/).
inline constexpr ProgramText SurfaceCaption { "flaeche_titel", "Scrawlpad Zeichenfläche" };
inline constexpr ProgramText TextFieldHint { "flaeche_texthinweis",
    "Text übernehmen mit Enter, abbrechen mit ESC" };
// The corners of an area and its width and height.
inline constexpr ProgramText AreaReadOut { "flaeche_bereich", "(%1,%2) - (%3,%4)  B:%5 H:%6" };

// The info box (settings/InfoBox.cpp).
inline constexpr ProgramText InfoCaption { "info_titel", "Info" };
inline constexpr ProgramText VersionLine { "info_version", "Version %1" };
inline constexpr ProgramText WebLabel { "info_internet", "Internet:" };
inline constexpr ProgramText About { "info_ueber",
    "Bildschirm einfrieren, markieren, zeichnen, beschriften und messen; das Ergebnis drucken, als PNG-, "
    "JPEG- oder BMP-Datei speichern oder in die Zwischenablage kopieren." };
inline constexpr ProgramText Copyright { "info_copyright",
    "Copyright © 2009 Kestrelworks. Alle Rechte vorbehalten." };
inline constexpr ProgramText TranslationsPointer { "info_uebersetzungsverweis",
    "Übersetzungen: scrawlpad_translation.ini, die Ordner stehen unter den Tastenkürzeln." };
inline constexpr ProgramText ShortcutsHeading { "info_tastenkuerzel", "Tastenkürzel" };
// A run of keys in the shortcut list: "Strg+1 bis 4".
inline constexpr ProgramText KeysFromTo { "info_bis", "%1 bis %2" };
inline constexpr ProgramText ShiftNote { "info_umschalthinweis",
    "Mit gedrückter Umschalttaste folgen Linien 45-Grad-Schritten, Rechtecke und Ellipsen werden zu "
    "Quadraten und Kreisen." };
inline constexpr ProgramText TranslationsHeading { "info_uebersetzungen", "Übersetzungen" };
inline constexpr ProgramText TranslationFolders { "info_uebersetzungsordner",
    "Scrawlpad liest die Datei scrawlpad_translation.ini aus dem ersten dieser Ordner, der sie enthält:" };
inline constexpr ProgramText LanguageRule { "info_sprache",
    "Ohne diese Datei zeigt Scrawlpad seine Texte auf Deutsch, wenn die Spracheinstellung (LANGUAGE, "
    "LC_ALL, LC_MESSAGES oder LANG) Deutsch ist, sonst auf Englisch." };
inline constexpr ProgramText OfferHeading { "info_angebotueberschrift", "Unsere Empfehlung:" };
inline constexpr ProgramText OfferTitle { "info_angebottitel",
    "Bildablage: Ihre Bildschirmfotos sicher im Netz" };
inline constexpr ProgramText OfferSlogan { "info_angebotslogan", "Markiert, gespeichert, geteilt." };
inline constexpr ProgramText OfferLink { "info_angebotverweis", "Jetzt ansehen" };

// What the shortcut list says a command does (palette/Befehle.cpp).
inline constexpr ProgramText ListStartFertig { "kuerzel_startfertig", "Start / Fertig" };
inline constexpr ProgramText ListWidth { "kuerzel_strichdicke", "Strichdicke" };
inline constexpr ProgramText ListTransparentColours { "kuerzel_transparent", "transparente Farben" };
inline constexpr ProgramText ListOpaqueColours { "kuerzel_deckend", "deckende Farben" };
inline constexpr ProgramText ListPen { "kuerzel_stift", "Stift" };
inline constexpr ProgramText ListEraser { "kuerzel_radiergummi", "Radiergummi" };
inline constexpr ProgramText ListLine { "kuerzel_linie", "Linie" };
inline constexpr ProgramText ListArrow { "kuerzel_pfeil", "Pfeil" };
inline constexpr ProgramText ListRectangle { "kuerzel_rechteck", "Rechteck" };
inline constexpr ProgramText ListFilledRectangle { "kuerzel_rechteckgefuellt", "Gefülltes Rechteck" };
inline constexpr ProgramText ListEllipse { "kuerzel_ellipse", "Ellipse" };
inline constexpr ProgramText ListFilledEllipse { "kuerzel_ellipsegefuellt", "Gefüllte Ellipse" };
inline constexpr ProgramText ListDoubleArrow { "kuerzel_doppelpfeil", "Doppelpfeil" };
inline constexpr ProgramText ListText { "kuerzel_text", "Text" };
inline constexpr ProgramText ListCheckMark { "kuerzel_haekchen", "Häkchen" };
inline constexpr ProgramText ListCross { "kuerzel_kreuz", "Kreuz" };
inline constexpr ProgramText ListArea { "kuerzel_bereich", "Bereich auswählen" };
inline constexpr ProgramText ListMagnifier { "kuerzel_lupe", "Lupe" };
inline constexpr ProgramText ListZoomView { "kuerzel_zoomansicht", "Zoomansicht" };
inline constexpr ProgramText ListZoomIn { "kuerzel_hineinzoomen", "Hineinzoomen" };
inline constexpr ProgramText ListZoomOut { "kuerzel_herauszoomen", "Herauszoomen" };
inline constexpr ProgramText ListUndo { "kuerzel_rueckgaengig", "Rückgängig" };
inline constexpr ProgramText ListClear { "kuerzel_loeschen", "Alles löschen" };
inline constexpr ProgramText ListPrint { "kuerzel_drucken", "Drucken" };
inline constexpr ProgramText ListSave { "kuerzel_speichern", "Speichern" };
inline constexpr ProgramText ListClipboard { "kuerzel_zwischenablage", "In die Zwischenablage" };
inline constexpr ProgramText ListInfo { "kuerzel_info", "Info / Einstellungen / Hilfe" };

// Names of keys, in the shortcut list and, through Qt's own names
// (QKeySequence's context "QShortcut"), in the menu.
inline constexpr ProgramText KeyCtrl { "taste_strg", "Strg" };
inline constexpr ProgramText KeyShift { "taste_umschalt", "Umschalt" };
inline constexpr ProgramText KeyAlt { "taste_alt", "Alt" };
inline constexpr ProgramText KeyMeta { "taste_meta", "Meta" };
inline constexpr ProgramText KeyKeypad { "taste_zahlenblock", "Zahlenblock" };
inline constexpr ProgramText KeyBackspace { "taste_ruecktaste", "Rücktaste" };
inline constexpr ProgramText KeyDelete { "taste_entf", "Entf" };
inline constexpr ProgramText KeyPlus { "taste_plus", "Plus" };
inline constexpr ProgramText KeyMinus { "taste_minus", "Minus" };

} // namespace Texts

// Every text of Texts, in its order.
std::span<const ProgramText* const> programTexts();

// The text in the program's language: the value the translation in use gives
// for its key, else the built-in German text. Unlike the seventy keys of the
// controls, a key that the file lacks does not read as "xxx": a file written
// for those seventy keeps its messages readable.
QString translated(const ProgramText& text);

// The translation in use, its values by case-folded key. Set at start-up
// before anything is shown; an empty table, the start value, is the built-in
// German. Not for use while another thread translates.
void setTranslation(QHash<QString, QString> values);
