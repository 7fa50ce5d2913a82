#pragma once

#include <QObject>

class QSessionManager;
class TToolForm;

// Keeps the settings when the run is ended from outside instead of by closing
// the palette, and never lets that end wait for the user:
// - SIGTERM and SIGHUP, and the session manager's end (a quit sent to the
//   application), write them without a dialog and end the event loop, every
//   dialog's loop with it; once one of the signals has come, the next ends
//   the process at once, whatever it is doing;
// - the session manager's request to save the state writes them; the session
//   may still go on;
// - while the palette's close waits on its message box, any of these ends
//   the run with the box: the palette has tried to write already;
// - any other end of the event loop, and an exit() while it runs (Qt ends the
//   process so when the X server goes away), writes them unless the palette's
//   close has.
// Only after the palette has read them at its first activation: before that,
// writing would put the built-in values over the stored ones. A failed write
// is reported on stderr.
// One object, from the palette's creation to the end of the event loop.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(TToolForm& palette);
    ~SessionEnd() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool settingsRead() const;
    void signalArrived();
    void commitData(QSessionManager& manager);
    // Ends the run now, with the last write where one is due.
    void endRun();
    // The event loop or the process ends: the last chance to write.
    void finish();
    void writeWithoutDialog();
    static void atExit();

    TToolForm& m_palette;
    bool m_paletteClosed = false;
    bool m_finished = false;
};
