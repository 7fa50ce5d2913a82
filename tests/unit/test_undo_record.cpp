/*
 * Tests the undo record that a DrawingState carries inside itself. PressMoment supplies a known
 * starting point, take() stores picture, points, tool, width and area, and a change follows.
 * restore() then writes the stored values into the state and the picture and returns the points.
 * The tests also pin what is left out of the record, that pictures are not shared, and what
 * retake() replaces.
 */
#include "drawing/DrawingState.h"
#include "drawing/UndoRecord.h"

#include <gtest/gtest.h>

namespace {

// A small state as a press finds it: a picture with a mark on it, the line
// tool at width 7 with an area selected, the feedback at (5, 4) and no anchor.
struct PressMoment {
    DrawingState state;
    gdi::Bitmap picture { 12, 9 };
    PointerPoints points { 5, 4, -1, -1 };

    PressMoment()
    {
        picture.fill(0xFFFFFF);
        picture.setPixel(5, 4, 0x000000);
        state.Werkzeug = Tool::Line;
        state.Strichdicke = 7;
        state.Bereich = { 1, 1, 8, 6 };
        state.Farbe = 0x0000FF;
        state.StiftModus = gdi::R2_MASKPEN;
    }
};

// What a gesture after the press may change, each on its own.
struct Change {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // gets all three objects and alters just one of them.
    void (*apply)(DrawingState& state, gdi::Bitmap& picture, PointerPoints& points);
};

const Change changes[] = {
    { "ANewArea",
        [](DrawingState& s, gdi::Bitmap&, PointerPoints&) {
            s.Bereich = { 3, 2, 10, 8 };
        } },
    { "TheAreaRemoved",
        [](DrawingState& s, gdi::Bitmap&, PointerPoints&) {
            s.Bereich = { -1, -1, -1, -1 };
        } },
    { "AnotherTool", [](DrawingState& s, gdi::Bitmap&, PointerPoints&) { s.Werkzeug = Tool::ZoomView; } },
    { "AnotherWidth", [](DrawingState& s, gdi::Bitmap&, PointerPoints&) { s.Strichdicke = 21; } },
    { "DrawnOn", [](DrawingState&, gdi::Bitmap& p, PointerPoints&) { p.setPixel(0, 0, 0x00FF00); } },
    { "PointsMoved",
        [](DrawingState&, gdi::Bitmap&, PointerPoints& pts) {
            pts = { 9, 8, 2, 3 };
        } },
    { "PointsUnset", [](DrawingState&, gdi::Bitmap&, PointerPoints& pts) { pts = {}; } },
};

// GoogleTest finds this through the namespace of Change and prints the row's name instead of its
// raw bytes.
void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.name;
}

class UndoRecordRestores : public ::testing::TestWithParam<Change> { };

TEST_P(UndoRecordRestores, WhatTheGestureChanged)
{
    PressMoment moment;
    // Built separately rather than copied. The constructor sets fixed values, so both start out
    // equal.
    const PressMoment before;
    moment.state.undo.take(moment.picture, moment.points, moment.state);

    GetParam().apply(moment.state, moment.picture, moment.points);
    // The points come back as the return value, so the caller has to store them; state and picture
    // are written in place.
    moment.points = moment.state.undo.restore(moment.state, moment.picture);

    EXPECT_EQ(moment.state.Bereich, before.state.Bereich);
    EXPECT_EQ(moment.state.Werkzeug, before.state.Werkzeug);
    EXPECT_EQ(moment.state.Strichdicke, before.state.Strichdicke);
    EXPECT_EQ(moment.picture, before.picture);
    EXPECT_EQ(moment.points, before.points);
}

// The row names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Table, UndoRecordRestores, ::testing::ValuesIn(changes),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(UndoRecord, DrawingOnThePictureAfterTheTakeLeavesTheKeptPicture)
{
    PressMoment moment;
    moment.state.undo.take(moment.picture, moment.points, moment.state);
    moment.picture.setPixel(1, 1, 0x00FF00);
    EXPECT_NE(moment.state.undo.UndoBmp, moment.picture);

    // Starts as an empty bitmap, so restore() has to supply the size along with the pixels.
    gdi::Bitmap restored;
    moment.state.undo.restore(moment.state, restored);
    restored.setPixel(2, 2, 0x00FF00);
    EXPECT_EQ(restored.pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(moment.state.undo.UndoBmp.pixel(2, 2), 0xFFFFFFu)
        << "the restored picture has pixels of its own";
}

TEST(UndoRecord, RestoringTwiceGivesTheSameAndColourIsNotPartOfIt)
{
    PressMoment moment;
    moment.state.undo.take(moment.picture, moment.points, moment.state);
    moment.state.Farbe = 0xFFFFFF;
    moment.state.StiftModus = gdi::R2_COPYPEN;
    gdi::Bitmap first;
    gdi::Bitmap second;
    const PointerPoints p1 = moment.state.undo.restore(moment.state, first);
    // Changes the area between the two calls, so the second restore() has something to put back
    // and must still find the record intact.
    moment.state.Bereich = { 0, 0, 4, 4 };
    const PointerPoints p2 = moment.state.undo.restore(moment.state, second);

    EXPECT_EQ(first, second);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(moment.state.Bereich, (gdi::Rect { 1, 1, 8, 6 }));
    EXPECT_EQ(moment.state.Farbe, 0xFFFFFFu);
    EXPECT_EQ(moment.state.StiftModus, gdi::R2_COPYPEN);
}

TEST(UndoRecord, ARetakeKeepsToolWidthAndAreaOfTheTake)
{
    PressMoment moment;
    moment.state.undo.take(moment.picture, moment.points, moment.state);
    // The text tool's press takes picture and points again after its step.
    moment.state.Werkzeug = Tool::Text;
    // Tool and area differ from the take by now. retake() is not given the state, so it cannot
    // pick up these values, and restore() brings back Line and the old area.
    moment.state.Bereich = { -1, -1, -1, -1 };
    moment.picture.setPixel(5, 4, 0xFFFFFF);
    moment.state.undo.retake(moment.picture, PointerPoints {});
    const gdi::Bitmap afterStep = moment.picture;

    // Blackens the picture so that a restore() that left it alone would be noticed.
    moment.picture.fill(0x000000);
    const PointerPoints points = moment.state.undo.restore(moment.state, moment.picture);
    EXPECT_EQ(points, PointerPoints {});
    EXPECT_EQ(moment.picture, afterStep);
    EXPECT_EQ(moment.state.Werkzeug, Tool::Line);
    EXPECT_EQ(moment.state.Bereich, (gdi::Rect { 1, 1, 8, 6 }));
}

} // namespace
