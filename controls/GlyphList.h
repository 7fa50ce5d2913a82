#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <vector>

class QPainter;

// The state pictures of the dialogs' push buttons. Each button builds a
// picture per state once and keeps it in an image list that all buttons with
// pictures of the same size share.

// Images of one fixed size in numbered slots; freed slots are reused.
class TGlyphList {
public:
    explicit TGlyphList(QSize size);

    QSize size() const
    {
        return m_size;
    }
    // Stores the image in the lowest free slot, appending a slot when all are
    // used, and returns the slot's number. An image smaller than the list's
    // size fills the top-left part of its slot; a larger one is cut at the
    // right and bottom.
    int Add(const QImage& image);
    // Frees a used slot. Its picture stays until the slot is reused.
    void Delete(int index);
    const QImage& image(int index) const
    {
        return m_images[static_cast<std::size_t>(index)];
    }
    // The number of used slots.
    int Count() const
    {
        return m_count;
    }
    // The number of slots, used or free.
    int capacity() const
    {
        return static_cast<int>(m_images.size());
    }

private:
    QSize m_size;
    std::vector<QImage> m_images;
    std::vector<bool> m_used;
    int m_count = 0;
};

// The process-wide set of image lists. It exists from the first request until
// a button glyph is destroyed while no list is left; then the next request
// creates it again.
class TGlyphCache {
public:
    static TGlyphCache& instance();
    static bool exists();
    // Destroys the cache when it holds no list.
    static void releaseIfEmpty();

    // The most recently added list of exactly that size, or a new one.
    TGlyphList* GetList(QSize size);
    // A list whose slots are all free is destroyed; any other stays shared.
    void ReturnList(TGlyphList* list);
    bool Empty() const
    {
        return m_lists.empty();
    }

private:
    std::vector<std::unique_ptr<TGlyphList>> m_lists;
};

// The states a button draws. The fourth is never entered by a push button; it
// keeps the slot numbering of the state pictures.
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// One button's source glyph and its state pictures.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& Glyph() const
    {
        return m_original;
    }
    // Takes a copy of the image as source glyph and drops the state pictures.
    // A non-empty image brings its transparent colour: its lower-left pixel.
    void setGlyph(const QImage& glyph);
    QColor TransparentColor() const
    {
        return m_transparentColor;
    }

    int NumGlyphs() const
    {
        return m_numGlyphs;
    }
    // Callers pass 1 to 4. Drops the state pictures.
    void setNumGlyphs(int numGlyphs);
    // Whether pictures are built with the transparent colour replaced by the
    // button face. Takes effect for pictures built afterwards.
    bool Transparent() const
    {
        return m_transparent;
    }
    void setTransparent(bool transparent)
    {
        m_transparent = transparent;
    }
    bool Checked() const
    {
        return m_checked;
    }
    void setChecked(bool checked)
    {
        m_checked = checked;
    }
    QColor SelColor() const
    {
        return m_selColor;
    }
    void setSelColor(QColor selColor)
    {
        m_selColor = selColor;
    }

    // The slot of the state's picture, built at the size on first need; -1
    // when there is none (empty glyph, disabled state). Once built, a picture
    // is used whatever size is asked for.
    int CreateButtonGlyph(TButtonState state, QSize size, QColor face);
    // Draws the state's picture at target, unscaled from the top-left corner
    // of its slot. Nothing for an empty glyph or the disabled state.
    void Draw(QPainter& painter, TButtonState state, QRect target, QColor face);
    // Frees the state pictures and hands the list back.
    void Invalidate();

    const TGlyphList* GlyphList() const
    {
        return m_glyphList;
    }

private:
    QImage m_original;
    TGlyphList* m_glyphList = nullptr;
    std::array<int, 4> m_indexes { -1, -1, -1, -1 };
    QColor m_transparentColor { 0x80, 0x80, 0x00 };
    int m_numGlyphs = 1;
    bool m_transparent = false;
    bool m_checked = false;
    QColor m_selColor { Qt::white };
};
