/*
 * Looks up the program's texts at run time: a translated value where the table in use has one, the
 * built-in German otherwise. setTranslation replaces a single table shared by the whole process,
 * and translated reads it afresh at each call, so a text fetched before the table is set stays
 * German. The list behind programTexts is separate from that table and plays no part in a lookup.
 */
#include "app/ProgramTexts.h"

#include <utility>

namespace {

// A text left out here still compiles and still translates, since translated works from the
// ProgramText it is given; only callers that walk programTexts() would miss it.
constexpr const ProgramText* all[] = {
    &Texts::Usage,
    &Texts::ProgramSummary,
    &Texts::OptionsHeading,
    &Texts::StartOption,
    &Texts::ScreenOption,
    &Texts::HelpOption,
    &Texts::VersionOption,
    &Texts::QtOptions,
    &Texts::UnknownOption,
    &Texts::ValueNotTaken,
    &Texts::ValueMissing,
    &Texts::UnexpectedArgument,
    &Texts::ScreenUnknown,
    &Texts::HelpHint,
    &Texts::OutputFailed,
    &Texts::DisplayUnset,
    &Texts::DisplayUnreachable,
    &Texts::DisplayScreenMissing,
    &Texts::InformationCaption,
    &Texts::ErrorCaption,
    &Texts::OkButton,
    &Texts::AlreadyRunning,
    &Texts::DocumentFailed,
    &Texts::SettingsNotSaved,
    &Texts::ScreenUnreadable,
    &Texts::ScreenRefused,
    &Texts::FileNotSaved,
    &Texts::InvalidExtension,
    &Texts::EmptyPicture,
    &Texts::BmpTooLarge,
    &Texts::PngNotCreated,
    &Texts::PngFailed,
    &Texts::JpegFailed,
    &Texts::ForeignLink,
    &Texts::LinkToForeignFolder,
    &Texts::AccessDenied,
    &Texts::ReadOnlyFileSystem,
    &Texts::NoSuchFolder,
    &Texts::NotAFolder,
    &Texts::FolderOfThatName,
    &Texts::FileAppeared,
    &Texts::TooManyLinks,
    &Texts::DiskFull,
    &Texts::QuotaExceeded,
    &Texts::FileTooLarge,
    &Texts::NameTooLong,
    &Texts::InputOutputError,
    &Texts::Interrupted,
    &Texts::TemporarilyUnavailable,
    &Texts::FileBusy,
    &Texts::FileRunning,
    &Texts::OutOfMemory,
    &Texts::ProgramFilesExhausted,
    &Texts::SystemFilesExhausted,
    &Texts::FolderFull,
    &Texts::AcrossFileSystems,
    &Texts::NotSupported,
    &Texts::Refused,
    &Texts::NoDevice,
    &Texts::StaleFile,
    &Texts::NetworkTimeout,
    &Texts::NotConnected,
    &Texts::SystemError,
    &Texts::UnknownSymbol,
    &Texts::DeviceOfThatName,
    &Texts::PipeOfThatName,
    &Texts::SocketOfThatName,
    &Texts::OtherOfThatName,
    &Texts::NoPrinterSetUp,
    &Texts::PreparingPrintout,
    &Texts::PrinterSetUpCaption,
    &Texts::NoPrinter,
    &Texts::PrinterAt,
    &Texts::PrintNotStarted,
    &Texts::PrintNotHandedOver,
    &Texts::SurfaceCaption,
    &Texts::TextFieldHint,
    &Texts::AreaReadOut,
    &Texts::InfoCaption,
    &Texts::VersionLine,
    &Texts::WebLabel,
    &Texts::About,
    &Texts::Copyright,
    &Texts::TranslationsPointer,
    &Texts::ShortcutsHeading,
    &Texts::KeysFromTo,
    &Texts::ShiftNote,
    &Texts::TranslationsHeading,
    &Texts::TranslationFolders,
    &Texts::LanguageRule,
    &Texts::OfferHeading,
    &Texts::OfferTitle,
    &Texts::OfferSlogan,
    &Texts::OfferLink,
    &Texts::ListStartFertig,
    &Texts::ListWidth,
    &Texts::ListTransparentColours,
    &Texts::ListOpaqueColours,
    &Texts::ListPen,
    &Texts::ListEraser,
    &Texts::ListLine,
    &Texts::ListArrow,
    &Texts::ListRectangle,
    &Texts::ListFilledRectangle,
    &Texts::ListEllipse,
    &Texts::ListFilledEllipse,
    &Texts::ListDoubleArrow,
    &Texts::ListText,
    &Texts::ListCheckMark,
    &Texts::ListCross,
    &Texts::ListArea,
    &Texts::ListMagnifier,
    &Texts::ListZoomView,
    &Texts::ListZoomIn,
    &Texts::ListZoomOut,
    &Texts::ListUndo,
    &Texts::ListClear,
    &Texts::ListPrint,
    &Texts::ListSave,
    &Texts::ListClipboard,
    &Texts::ListInfo,
    &Texts::KeyCtrl,
    &Texts::KeyShift,
    &Texts::KeyAlt,
    &Texts::KeyMeta,
    &Texts::KeyKeypad,
    &Texts::KeyBackspace,
    &Texts::KeyDelete,
    &Texts::KeyPlus,
    &Texts::KeyMinus,
};

// Hands out a reference so that setTranslation can replace the very table translated reads. As a
// local static it is built at the first call, whichever function comes first; no lock guards later
// reads and writes.
QHash<QString, QString>& translation()
{
    static QHash<QString, QString> values;
    return values;
}

} // namespace

std::span<const ProgramText* const> programTexts()
{
    // The span takes its length from the array, so a new row needs no count changed; the array is
    // static, so the span stays valid.
    return all;
}

QString translated(const ProgramText& text)
{
    const QHash<QString, QString>& values = translation();
    // With no translation set, this skips converting and folding the key.
    if (!values.isEmpty()) {
        // Only the key sought is folded here, so the table's keys must come in folded: a value
        // stored under "Meldung_OK" would not be found for "meldung_ok".
        const auto found = values.constFind(QString::fromLatin1(text.key).toCaseFolded());
        // Presence decides, not content: an entry with an empty value gives an empty text, not the
        // German one.
        if (found != values.cend())
            return *found;
    }
    return QString::fromUtf8(text.german);
}

void setTranslation(QHash<QString, QString> values)
{
    // The new table replaces the old one whole, without merging: keys it lacks fall back to German
    // even if the previous table had them.
    translation() = std::move(values);
}
