/*
 * Checks a list that keeps images of one size in numbered slots, and a cache that hands out such
 * lists by size. Add() returns the slot it filled, image() reads it back and Delete() frees it for
 * a later Add(). The cache gives the same list for the same size until that list is returned with
 * no slot in use.
 */
#include "controls/GlyphList.h"

#include <QImage>

#include <gtest/gtest.h>
#include <vector>

namespace {

QImage solid(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One step on a list: add an image (returning its slot) or free a slot.
struct Step {
    enum { add, remove } action;
    int slot; // add: the slot expected; remove: the slot freed
};

TEST(TGlyphList, SlotsAreTakenLowestFirstAndReused)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int count;
        int capacity;
    };
    // In the second case removing 0 leaves a gap, so the next Add() returns 0 and only the one
    // after it grows the list to slot 2. In the third, slots 1 and 2 are free and Add() takes 1,
    // which leaves two used slots out of three.
    const Case cases[] = {
        { "adds take slots in order", { { Step::add, 0 }, { Step::add, 1 }, { Step::add, 2 } }, 3, 3 },
        { "a freed slot is reused before the list grows",
            { { Step::add, 0 }, { Step::add, 1 }, { Step::remove, 0 }, { Step::add, 0 }, { Step::add, 2 } },
            3, 3 },
        { "the lowest of several free slots comes first",
            { { Step::add, 0 }, { Step::add, 1 }, { Step::add, 2 }, { Step::remove, 2 }, { Step::remove, 1 },
                { Step::add, 1 } },
            2, 3 },
        { "freeing keeps the slot in the list", { { Step::add, 0 }, { Step::add, 1 }, { Step::remove, 1 } },
            1, 2 },
        { "all freed: count 0, slots kept", { { Step::add, 0 }, { Step::remove, 0 } }, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGlyphList list(QSize(4, 3));
        for (const Step& step : c.steps) {
            if (step.action == Step::add)
                EXPECT_EQ(list.Add(solid(QSize(4, 3), qRgb(1, 2, 3))), step.slot);
            else
                list.Delete(step.slot);
        }
        // Count() is the number of slots in use, while capacity() includes the freed ones and so
        // doesn't shrink on Delete().
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.capacity(), c.capacity);
    }
}

TEST(TGlyphList, ASlotHasTheListSizeWithSmallerImagesTopLeftAndLargerOnesCut)
{
    TGlyphList list(QSize(4, 3));
    QImage larger = solid(QSize(6, 5), qRgb(0, 0, 200));
    // (3, 2) is the last pixel inside a 4 by 3 slot. Finding the red there shows that the image
    // was cut at its right and bottom edges, neither scaled nor centred.
    larger.setPixel(3, 2, qRgb(200, 0, 0));
    const int small = list.Add(solid(QSize(2, 2), qRgb(0, 200, 0)));
    const int large = list.Add(larger);

    EXPECT_EQ(list.image(small).size(), QSize(4, 3));
    EXPECT_EQ(list.image(small).pixel(1, 1), qRgb(0, 200, 0));
    // These two pixels lie just right of and just below the 2 by 2 image. The test only asks that
    // they are not green and leaves the filling colour open.
    EXPECT_NE(list.image(small).pixel(2, 1), qRgb(0, 200, 0));
    EXPECT_NE(list.image(small).pixel(1, 2), qRgb(0, 200, 0));
    EXPECT_EQ(list.image(large).size(), QSize(4, 3));
    EXPECT_EQ(list.image(large).pixel(3, 2), qRgb(200, 0, 0));
}

TEST(TGlyphList, AReusedSlotTakesTheNewPicture)
{
    TGlyphList list(QSize(2, 2));
    const int first = list.Add(solid(QSize(2, 2), qRgb(10, 10, 10)));
    list.Delete(first);
    // Fatal, because the next check reads this slot and means nothing if the picture went
    // elsewhere.
    ASSERT_EQ(list.Add(solid(QSize(2, 2), qRgb(20, 20, 20))), first);
    EXPECT_EQ(list.image(first).pixel(0, 0), qRgb(20, 20, 20));
}

TEST(TGlyphCache, ListsAreFoundByExactSizeAndDestroyedWhenUnused)
{
    TGlyphCache cache;
    TGlyphList* a = cache.GetList(QSize(10, 8));
    EXPECT_EQ(cache.GetList(QSize(10, 8)), a);
    EXPECT_NE(cache.GetList(QSize(8, 10)), a);
    EXPECT_NE(cache.GetList(QSize(10, 9)), a);

    const int slot = a->Add(solid(QSize(10, 8), qRgb(1, 1, 1)));
    cache.ReturnList(a);
    EXPECT_EQ(cache.GetList(QSize(10, 8)), a) << "a list with a used slot stays shared";

    a->Delete(slot);
    cache.ReturnList(a);
    // The 8 by 10 list was handed out twice by now and is returned once, yet the cache must end up
    // empty: what counts is whether slots are in use, not how often a list was fetched. A pointer
    // is therefore not to be used after its unused list was returned.
    cache.ReturnList(cache.GetList(QSize(8, 10)));
    cache.ReturnList(cache.GetList(QSize(10, 9)));
    EXPECT_TRUE(cache.Empty());
}

} // namespace
