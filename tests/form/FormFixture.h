#pragma once

#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "drawing/ScreenCapture.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QImage>

#include <gtest/gtest.h>
#include <vector>

// A picture in which every pixel differs from its neighbours, so that a shift
// or a stray pixel shows.
inline QImage knownPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x ^ y) & 0xFF));
    }
    return picture;
}

struct ReportedMessage {
    QString text;
    Meldungsart art;
};

// The six forms as the program creates them, with the screen reader replaced
// by a known picture and message boxes recorded instead of shown.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenPicture = knownPicture(320, 200);
        setScreenReader([this] { return ScreenAnswer { screenPicture, nullptr }; });
        setMessageObserver([this](const QString& text, Meldungsart art) {
            messages.push_back({ text, art });
        });
        FormenErzeugen();
    }

public:
    // The settings of the forms made last, which start with the start values.
    static ProgramSettings& settings()
    {
        return ToolForm->settings;
    }
    static void resetSettings()
    {
        settings() = ProgramSettings {};
    }

protected:
    // Shows the palette and gives it its first activation, as the program's start does.
    void showPalette()
    {
        ToolForm->show();
        ToolForm->FormActivate();
    }

    void TearDown() override
    {
        FormenFreigeben();
        setScreenReader({});
        setMessageObserver({});
    }

    QImage screenPicture;
    std::vector<ReportedMessage> messages;
};
