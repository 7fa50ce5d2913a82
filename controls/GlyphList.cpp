/*
 * Cuts a button's source image into state pictures, scales them and paints them from image lists
 * shared between buttons. Draw asks CreateButtonGlyph for a slot number; on first need that takes
 * a list from the cache, adds the picture and remembers the slot for the state. Changing the
 * source image or its number of parts goes through Invalidate, so the next draw builds afresh. The
 * cache owns the lists, while a button holds only a plain pointer and its slot numbers.
 */
#include "controls/GlyphList.h"

#include <QPainter>

#include <algorithm>
#include <cassert>

// ---------------------------------------------------------------- TGlyphList

TGlyphList::TGlyphList(QSize size)
    : m_size(size)
{
}

int TGlyphList::Add(const QImage& image)
{
    const auto freeSlot = std::find(m_used.begin(), m_used.end(), false);
    // Taken before push_back, which invalidates the iterator. With slots used, free, used this
    // gives 1; with three used slots it gives 3, the number of the slot appended below.
    const auto index = static_cast<std::size_t>(freeSlot - m_used.begin());
    if (freeSlot == m_used.end()) {
        m_images.emplace_back();
        m_used.push_back(false);
    }
    QImage slot(m_size, QImage::Format_RGB32);
    slot.fill(Qt::black);
    QPainter painter(&slot);
    painter.drawImage(0, 0, image);
    painter.end();
    m_images[index] = slot;
    m_used[index] = true;
    ++m_count;
    return static_cast<int>(index);
}

void TGlyphList::Delete(int index)
{
    const auto slot = static_cast<std::size_t>(index);
    // A negative index turns into a huge unsigned value, so the one comparison rejects both ends.
    assert(slot < m_used.size() && m_used[slot]);
    m_used[slot] = false;
    --m_count;
}

// ---------------------------------------------------------------- TGlyphCache

namespace {

std::unique_ptr<TGlyphCache>& cacheInstance()
{
    // Creation, release and the existence test share this one pointer; reading it does not create
    // a cache.
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

} // namespace

TGlyphCache& TGlyphCache::instance()
{
    auto& cache = cacheInstance();
    if (!cache)
        cache = std::make_unique<TGlyphCache>();
    return *cache;
}

bool TGlyphCache::exists()
{
    return cacheInstance() != nullptr;
}

void TGlyphCache::releaseIfEmpty()
{
    auto& cache = cacheInstance();
    if (cache && cache->Empty())
        cache.reset();
}

TGlyphList* TGlyphCache::GetList(QSize size)
{
    const auto found = std::find_if(
        m_lists.rbegin(), m_lists.rend(), [size](const auto& list) { return list->size() == size; });
    if (found != m_lists.rend())
        return found->get();
    m_lists.push_back(std::make_unique<TGlyphList>(size));
    return m_lists.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* list)
{
    if (list == nullptr || list->Count() != 0)
        return;
    std::erase_if(m_lists, [list](const auto& owned) { return owned.get() == list; });
}

// ---------------------------------------------------------------- TButtonGlyph

TButtonGlyph::TButtonGlyph()
{
    TGlyphCache::instance();
}

TButtonGlyph::~TButtonGlyph()
{
    // The list has to go back first, because the cache is released only when it holds none.
    Invalidate();
    TGlyphCache::releaseIfEmpty();
}

void TButtonGlyph::setGlyph(const QImage& glyph)
{
    Invalidate();
    m_original = glyph;
    // A null image leaves the previous transparent colour in place.
    if (!glyph.isNull())
        m_transparentColor = glyph.pixelColor(0, glyph.height() - 1);
}

void TButtonGlyph::setNumGlyphs(int numGlyphs)
{
    assert(numGlyphs >= 1 && numGlyphs <= 4);
    Invalidate();
    m_numGlyphs = numGlyphs;
}

int TButtonGlyph::CreateButtonGlyph(TButtonState state, QSize size, QColor face)
{
    // With fewer than three parts there is no pressed picture, so the pressed state shares the
    // slot of bsUp instead of filling a second one.
    if (state == TButtonState::bsDown && m_numGlyphs < 3)
        state = TButtonState::bsUp;
    int& index = m_indexes[static_cast<std::size_t>(state)];
    if (index != -1)
        return index;
    if (m_original.isNull() || size.isEmpty())
        return -1;
    // The first request after the pictures were dropped fixes the list's size.
    if (m_glyphList == nullptr)
        m_glyphList = TGlyphCache::instance().GetList(size);
    if (state == TButtonState::bsDisabled)
        return -1;

    // A state without a part of its own falls back to the first. A 32 pixel wide source with 2
    // parts has parts 16 wide, and bsExclusive (3) is cut at x = 0.
    const int part = static_cast<int>(state) < m_numGlyphs ? static_cast<int>(state) : 0;
    const int partWidth = m_original.width() / m_numGlyphs;
    if (partWidth == 0)
        return -1;
    // Fast scaling only repeats or drops pixels. Smoothing would blend colours, and the exact
    // comparison with the transparent colour would miss the edges.
    QImage picture = m_original.copy(part * partWidth, 0, partWidth, m_original.height())
                         .convertToFormat(QImage::Format_RGB32)
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (m_transparent) {
        const QRgb transparent = m_transparentColor.rgb();
        const QRgb faceRgb = face.rgb();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == transparent)
                    picture.setPixel(x, y, faceRgb);
            }
        }
    }
    // Stored only on success; after the early returns the entry stays -1 and the next request
    // tries again.
    index = m_glyphList->Add(picture);
    return index;
}

void TButtonGlyph::Draw(QPainter& painter, TButtonState state, QRect target, QColor face)
{
    if (m_original.isNull())
        return;
    const int index = CreateButtonGlyph(state, target.size(), face);
    if (index == -1)
        return;
    // The picture is not scaled again: a slot larger than the target is cut.
    const QSize shown = target.size().boundedTo(m_glyphList->size());
    const QRect area(target.topLeft(), shown);
    painter.drawImage(area, m_glyphList->image(index), QRect(QPoint(0, 0), shown));
    if (m_checked) {
        // Save and restore keep the half opacity from reaching what the caller paints next.
        painter.save();
        painter.setOpacity(0.5);
        painter.fillRect(area, QColor::fromRgb(m_selColor.rgb()));
        painter.restore();
    }
}

void TButtonGlyph::Invalidate()
{
    // Slots are freed before the list is returned, since ReturnList keeps a list that still counts
    // used ones.
    for (int& index : m_indexes) {
        if (index != -1)
            m_glyphList->Delete(index);
        index = -1;
    }
    if (m_glyphList != nullptr)
        TGlyphCache::instance().ReturnList(m_glyphList);
    m_glyphList = nullptr;
}
