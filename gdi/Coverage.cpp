/*
 * Collects the horizontal pixel runs of a shape and turns them into a sorted list without
 * overlaps. Adding only clips and appends; sorting and joining wait until spans(), subtract() or
 * bounds() needs them, with m_normalised telling whether that work is due. Runs may be added after
 * a read, and the next read then tidies the list again.
 */
#include "gdi/Coverage.h"

#include <algorithm>

namespace gdi::detail {

Coverage::Coverage(const Rect& clip)
    : m_clip(clip)
{
}

void Coverage::add(std::int64_t y, std::int64_t x0, std::int64_t x1)
{
    if (y < m_clip.Top || y >= m_clip.Bottom)
        return;
    // Cut in 64 bits, so the narrowing below loses nothing. With a clip from 0 to 100, the run
    // [-3, 8) becomes [0, 8).
    x0 = std::max<std::int64_t>(x0, m_clip.Left);
    x1 = std::min<std::int64_t>(x1, m_clip.Right);
    if (x0 >= x1)
        return;
    m_spans.push_back({ std::int32_t(y), std::int32_t(x0), std::int32_t(x1) });
    m_normalised = false;
}

void Coverage::addRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // Cutting the rows first keeps a huge rectangle from looping over more rows than the clip has;
    // add() cuts the columns.
    top = std::max<std::int64_t>(top, m_clip.Top);
    bottom = std::min<std::int64_t>(bottom, m_clip.Bottom);
    for (std::int64_t y = top; y < bottom; ++y)
        add(y, left, right);
}

const std::vector<Span>& Coverage::spans()
{
    normalise();
    return m_spans;
}

void Coverage::normalise()
{
    if (m_normalised)
        return;
    // Lines and outlines mostly add their runs in order already.
    const bool sorted = std::is_sorted(m_spans.begin(), m_spans.end(),
        [](const Span& a, const Span& b) { return a.y < b.y || (a.y == b.y && a.x0 < b.x0); });
    if (!sorted)
        sortByRow();
    // Joins in place, as out never passes the span being read. Touching runs join too: [2, 5) and
    // [5, 9) become [2, 9).
    std::size_t out = 0;
    for (const Span& span : m_spans) {
        if (out > 0 && m_spans[out - 1].y == span.y && span.x0 <= m_spans[out - 1].x1)
            m_spans[out - 1].x1 = std::max(m_spans[out - 1].x1, span.x1);
        else
            m_spans[out++] = span;
    }
    m_spans.resize(out);
    m_normalised = true;
}

// Needs at least one span; normalise() ensures it, since an empty list counts as sorted.
void Coverage::sortByRow()
{
    // Bucket the spans by row over the rows they touch, then sort each row's few spans by x.
    auto [lowest, highest] = std::minmax_element(
        m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.y < b.y; });
    const std::int32_t top = lowest->y;
    // Counts go one slot late so that the running sum gives each row's first index: rows 7, 9, 7
    // count as 0, 2, 0, 1 and sum to 0, 2, 2, 3.
    std::vector<std::size_t> start(std::size_t(highest->y - top) + 2, 0);
    for (const Span& span : m_spans)
        ++start[std::size_t(span.y - top) + 1];
    for (std::size_t row = 1; row < start.size(); ++row)
        start[row] += start[row - 1];
    std::vector<Span> sorted(m_spans.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const Span& span : m_spans)
        sorted[next[std::size_t(span.y - top)]++] = span;
    for (std::size_t row = 0; row + 1 < start.size(); ++row)
        std::sort(sorted.begin() + std::ptrdiff_t(start[row]),
            sorted.begin() + std::ptrdiff_t(start[row + 1]),
            [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    m_spans = std::move(sorted);
}

void Coverage::subtract(Coverage& other)
{
    normalise();
    const std::vector<Span>& holes = other.spans();
    std::vector<Span> result;
    result.reserve(m_spans.size());
    std::size_t h = 0;
    for (Span span : m_spans) {
        // Skip holes on earlier rows or wholly to the left of this span.
        while (h < holes.size() && (holes[h].y < span.y || (holes[h].y == span.y && holes[h].x1 <= span.x0)))
            ++h;
        // k runs ahead while h stays, because one hole may also cut the next span. The span [2,
        // 10) with holes [4, 6) and [8, 12) leaves [2, 4) and [6, 8), still in order.
        for (std::size_t k = h; k < holes.size() && holes[k].y == span.y && holes[k].x0 < span.x1; ++k) {
            if (holes[k].x0 > span.x0)
                result.push_back({ span.y, span.x0, holes[k].x0 });
            span.x0 = std::max(span.x0, holes[k].x1);
        }
        if (span.x0 < span.x1)
            result.push_back(span);
    }
    m_spans = std::move(result);
}

Rect Coverage::bounds()
{
    normalise();
    if (m_spans.empty())
        return {};
    // Sorted rows give top and bottom at once; left and right need the scan.
    Rect box { m_spans.front().x0, m_spans.front().y, m_spans.front().x1, m_spans.back().y + 1 };
    for (const Span& span : m_spans) {
        box.Left = std::min(box.Left, span.x0);
        box.Right = std::max(box.Right, span.x1);
    }
    return box;
}

} // namespace gdi::detail
