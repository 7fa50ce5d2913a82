#pragma once

#include "drawing/DrawingState.h"
#include "drawing/PortalScreenshot.h"
#include "settings/ProgramSettings.h"
#include "surface/PaletteLink.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class QFileDialog;
class QKeyEvent;
class QPushButton;
class QScreen;
class PointerScreen;
class WlrWindowFocus;
class QTimer;
class QToolButton;
class Surface;
class ToolBar;
class Kontextmenue;
struct Befehlseintrag;
struct Einstellungen;
struct SaveResult;

// The values of `StartFertigStatus`.
namespace PassState {
inline constexpr int Idle = 0;
inline constexpr int Drawing = 1;
// While "Fertig" closes the surface.
inline constexpr int Closing = 2;
} // namespace PassState

// The tool palette, the program's main window: a narrow always-on-top window
// with the Start/Fertig button and, while drawing, the toolbar. It owns the
// drawing state and the program's settings.
class TToolForm : public QWidget, public PaletteLink {
    Q_OBJECT
public:
    explicit TToolForm(QWidget* parent = nullptr);
    ~TToolForm() override;

    // The surface the commands act on; made after the palette.
    void connectSurface(Surface& surface);

    // Controls.
    QPushButton* StartFertigBtn = nullptr;
    ToolBar* ToolBar1 = nullptr;
    Kontextmenue* PopupMenu1 = nullptr;
    QTimer* Timer1 = nullptr;

    bool ErsteAktivierung = true;
    DrawingState drawing;
    // The surface and the settings dialog act on these as well.
    ProgramSettings settings;
    int StartFertigStatus = PassState::Idle;

    // Caption and hint of the Start/Fertig button by StartFertigStatus.
    std::array<QString, 2> Beschriftungen;
    std::array<QString, 2> Hinweise;

    void StartFertigBtnClick();
    // Freezes the primary screen into the pictures and shows the surface.
    // Returns false, having told the user, when the screen cannot be read,
    // and while the desktop asks its user whether the program may read it.
    bool BildschirmEinfrieren();
    // Whether a Start waits for the desktop's question to be answered.
    bool startPending() const;
    // Lets go of the last pass's pictures.
    void releasePictures();
    // Sets up the four pictures from a screen picture and shows the surface.
    void takeCapture(const gdi::Bitmap& capture);
    void StartFertigBeschriften();
    void Einklappen();
    void Ausklappen();
    void Timer1Timer();
    void FormActivate();
    // `scrawlpad --start`: Start as the button does, when the palette is
    // idle and no dialog or menu is open, on the screen asked for when one is
    // (ScreenMode). Before the first activation the start waits for it, as the
    // automatic one does.
    void requestStart(std::optional<int> screenMode = std::nullopt);
    // The screen that `--screen` chose for every Start of this run, before
    // the settings' BildschirmMode; none to follow the settings.
    void setRunScreenMode(std::optional<int> screenMode);
    // The screen of the pass on or last taken; the primary one before the
    // first and when that screen went away.
    QScreen* passScreen() const;
    // The settings: read once at the first activation, written once at the end.
    void EinstellungenLaden();
    void EinstellungenSpeichern();
    // Writes the settings as EinstellungenSpeichern does, leaving a failure to
    // the caller: at the end of a session no dialog may wait for the user.
    [[nodiscard]] SaveResult writeSettings() const;
    // Replaces the user-visible texts when a translation file lies next to the program.
    void UebersetzungLaden();

    // Runs the command of a toolbar button or menu item.
    void BefehlAusfuehren(const Befehlseintrag& entry);
    // Width, colour and tool commands: the button goes down, the state is
    // set, the surface follows.
    void selectWidth(int widthCode);
    void selectColour(int colourCode);
    void selectTool(int toolCode);
    // Runs the command of a tool code, the area, magnifier and zoom view with their own.
    void runToolCommand(int toolCode);
    void BereichBtnClick();
    void LupeBtnClick();
    // The zoom view: enter at factor 2 keeping the picture point under (x, y)
    // in place, change the factor around a point, and the two step commands.
    void ZoomInit(float x, float y);
    void ZoomSetzen(float x, float y, float factor);
    // The one rule of the wheel, the keys and the buttons.
    void zoomStep(int direction, float x, float y) override;
    void ZoomInBtnClick() override;
    void ZoomOutBtnClick() override;
    void TextFarbeNachfuehren();
    void WerkzeugAnwenden();
    // Re-applies width code, colour code and tool through their commands.
    void AuswahlAnwenden();
    // Takes the tool's feedback off the picture.
    void ZeigerAusblenden();
    void RueckgaengigBtnClick();
    void ClearBtnClick();

    // Output: the picture or its selected area into AusgabeBmp, to the
    // clipboard, or to a file chosen in the save dialog.
    void AusgabeErstellen();
    void ClipBtnClick();
    void SaveBtnClick();
    void DruckBtnClick();
    // Shows the info box, the way to the settings and the online help.
    void InfoBtnClick();
    // Saves to a chosen name. A name whose extension names no format is
    // reported and refused: false, so that the dialog can ask again. A failed
    // write is reported too, and the name counts as taken.
    bool saveToFile(const QString& fileName);
    QFileDialog* SaveBMP();

    // Before the context menu shows: the gesture in progress is abandoned
    // and the feedback taken off the picture.
    void PopupMenu1Popup();
    // The pointer is over the palette: its feedback leaves the picture.
    void ToolBar1MouseMove();

    // Key preview: see every key before the focused control; true when the key is used up.
    bool FormKeyDown(const QKeyEvent& key);
    bool FormKeyUp(const QKeyEvent& key);

    // Moves the window so that its frame touches the primary screen's top right corner.
    void placeTopRight();

    // The surface's side.
    void showContextMenu(const QPoint& globalPos) override;
    QList<QAction*> menuShortcuts() const override;
    bool isMenuShortcut(const QKeyEvent& key) const override;
    bool endingPass() const override;
    void closePalette() override;
    bool firstActivationPending() const override;
    bool paletteActive() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    // Every value of the settings file, taken from where it lives.
    Einstellungen storedSettings() const;
    void setClientHeight(int height);
    // Keeps the palette above the full-screen surface while it is shown.
    void keepAboveSurface(bool above);
    // The palette's top-left corner for the settings: where the window
    // system says it is; on Wayland, whose compositor places windows itself
    // and tells no one, the one the settings gave, unchanged.
    QPoint palettePosition() const;
    std::optional<QPoint> m_readPosition;
    QFileDialog* m_saveBmp = nullptr;
    // The path chosen last in the save dialog; until one is chosen the
    // dialog opens in the pictures folder.
    QString m_lastSaveName;
    // A start asked for before the first activation.
    bool m_startRequested = false;
    // When the palette was first up on the screen.
    std::chrono::steady_clock::time_point m_firstShownAt;
    // The screen Start freezes, and the choices it follows: one start's
    // request, the run's command line, the settings.
    QScreen* screenToFreeze();
    std::optional<int> m_requestedScreenMode;
    std::optional<int> m_runScreenMode;
    PointerScreen* m_pointerScreen = nullptr;
    QPointer<QScreen> m_passScreen;
    // On a window system where the program places its windows, the palette
    // goes onto the pass's screen when it is not there.
    void moveOntoPassScreen();
    // The surface just shown takes the focus through the compositor's list of windows.
    void focusSurface(WlrWindowFocus& focus);
    // Set while Timer1 runs the automatic start.
    bool m_automaticStartRunning = false;
    // The Start waits with its button pressed and the palette idle; the
    // answer starts as a click would, or brings the palette back.
    void awaitDesktopAnswer(std::unique_ptr<DesktopQuestion> question);
    void desktopAnswered(DesktopQuestion::Answer answer);
    void showStartPending(bool pending);
    std::unique_ptr<DesktopQuestion> m_question;
    Surface* m_surface = nullptr;
    // Puts the button of a selection command down (releasing the others of its group).
    void showSelection(const Befehlseintrag& entry);
};
