#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

enum class Meldungsart { Information, Fehler };

// Shows a modal message box, centred on the work screen, with the icon and
// caption of its kind ("Information" or "Fehler" in German), the text as
// plain text and a single button "OK", all in the program's language.
// Returns when the user has closed it, or when the box has been up for
// closesAfter, if that is given. With an owner the box shows above that
// window.
void Meldungsdialog(const QString& text, Meldungsart art, QWidget* owner = nullptr,
    std::optional<std::chrono::milliseconds> closesAfter = std::nullopt);

// While an observer is set, Meldungsdialog hands its arguments to it instead
// of showing the box, so that tests can see what would be reported without
// blocking. An empty function shows the box again.
void setMessageObserver(std::function<void(const QString&, Meldungsart)> replacement);
