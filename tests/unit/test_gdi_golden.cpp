// The canvas against golden pictures of the Windows drawing rules. Each
// fixture in fixtures/gdi is a command file (the reference renderer's
// language) and the picture the reference made of it; the test replays the
// commands on a canvas over the same input picture and compares every pixel.

#include "gdi/Canvas.h"
#include "test_gdi_support.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using gdi::Bitmap;
using gdi::Canvas;

const std::string fixtureDir = std::string(SCRAWLPAD_FIXTURES) + "/gdi/";

Bitmap loadPicture(const std::string& name)
{
    const QImage image(QString::fromStdString(fixtureDir + name));
    EXPECT_FALSE(image.isNull()) << "cannot read " << name;
    return Bitmap::fromImage(image);
}

// Case names use underscores where the fixture files have dashes.
std::string fixtureName(const char* caseName)
{
    std::string name = caseName;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

gdi::RasterOp rasterOpNamed(const std::string& name)
{
    if (name == "not")
        return gdi::R2_NOT;
    if (name == "mask")
        return gdi::R2_MASKPEN;
    if (name == "black")
        return gdi::R2_BLACK;
    return gdi::R2_COPYPEN;
}

gdi::Color colorValue(const std::string& text)
{
    return gdi::Color(std::stoul(text, nullptr, 16));
}

// Runs one command line on the canvas; returns false for a line it does not know.
bool runCommand(Canvas& canvas, const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command.empty() || command[0] == '#')
        return true;
    if (command == "pen") {
        int width = 0;
        std::string color, op;
        in >> width >> color >> op;
        canvas.setPen(colorValue(color), width);
        canvas.setRasterOp(rasterOpNamed(op));
        return true;
    }
    if (command == "brush") {
        std::string style, color;
        in >> style >> color;
        if (style == "hollow")
            canvas.setBrush(gdi::BrushStyle::Hollow);
        else
            canvas.setBrush(gdi::BrushStyle::Solid, colorValue(color));
        return true;
    }
    int a = 0, b = 0, c = 0, d = 0;
    if (command == "moveto" && in >> a >> b) {
        canvas.MoveTo(a, b);
        return true;
    }
    if (command == "lineto" && in >> a >> b) {
        canvas.LineTo(a, b);
        return true;
    }
    if (command == "rect" && in >> a >> b >> c >> d) {
        canvas.Rectangle(a, b, c, d);
        return true;
    }
    if (command == "ellipse" && in >> a >> b >> c >> d) {
        canvas.Ellipse(a, b, c, d);
        return true;
    }
    return false;
}

struct GoldenCase {
    const char* name;
    // Pixels that may differ from the reference; 0 wherever the canvas matches it exactly.
    int tolerance;
};

class Golden : public testing::TestWithParam<GoldenCase> { };

TEST_P(Golden, CanvasDrawsTheReferencePicture)
{
    const GoldenCase& c = GetParam();
    std::ifstream commands(fixtureDir + fixtureName(c.name) + ".cmd");
    ASSERT_TRUE(commands) << "missing command file";
    std::string line;
    std::getline(commands, line);
    const std::string prefix = "# in: ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << "first line must name the input picture";
    Bitmap bitmap = loadPicture(line.substr(prefix.size()));
    const Bitmap expected = loadPicture(fixtureName(c.name) + ".ppm");
    ASSERT_EQ(bitmap.width(), expected.width());
    ASSERT_EQ(bitmap.height(), expected.height());

    Canvas canvas(bitmap);
    // The reference starts with the stock hollow brush.
    canvas.setBrush(gdi::BrushStyle::Hollow);
    while (std::getline(commands, line))
        ASSERT_TRUE(runCommand(canvas, line)) << "unknown command: " << line;

    const std::vector<gdi::Point> differing = gditest::differingPixels(bitmap, expected);
    EXPECT_LE(int(differing.size()), c.tolerance)
        << "first differing pixel: " << testing::PrintToString(differing.front());
}

const GoldenCase goldenCases[] = {
    { "lines_octants", 0 },
    { "lines_axes", 0 },
    { "lines_joints", 0 },
    { "rects_thin", 0 },
    { "ellipses_small", 0 },
    { "ellipses_shapes", 0 },
    { "wide_3_lines", 0 },
    { "wide_3_outlines", 0 },
    { "wide_7_lines", 0 },
    { "wide_7_outlines", 0 },
    { "wide_13_lines", 0 },
    { "wide_13_outlines", 0 },
    { "wide_21_lines", 0 },
    { "wide_21_outlines", 0 },
    { "dots", 0 },
    { "filled", 0 },
    { "maskpen", 0 },
    { "not_once", 0 },
    { "not_twice", 0 },
    { "clip_edges", 0 },
    { "clip_far", 0 },
    // Ellipse boxes wider or higher than 32768 pixels are worked out row by
    // row for the visible rows instead of walked point by point as the
    // reference does; the outlines agree to within 2 pixels here.
    { "clip_huge", 2 },
    // Where a one-pixel outline's path runs over a pixel twice (a rectangle one
    // pixel high or wide, the middle row of an ellipse three pixels high), the
    // reference inverts that pixel twice and so leaves it alone. The canvas
    // covers each pixel of a primitive once, so that rubber bands stay visible:
    // the 34 pixels of those paths differ, and only those.
    { "not_degenerate", 34 },
};

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, testing::ValuesIn(goldenCases), gditest::RowName());

TEST(Golden, InvertingTwiceGivesTheInputBack)
{
    EXPECT_EQ(loadPicture("not-twice.ppm"), loadPicture("input-pattern-40x30.ppm"));
}

} // namespace
