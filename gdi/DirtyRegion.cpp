#include "gdi/DirtyRegion.h"

#include <algorithm>
#include <numeric>

namespace gdi {

namespace {

// Rectangles this far apart or less count as nearly touching.
constexpr std::int64_t kNearGap = 2;
// How many of the latest rectangles a new one is tried against: shapes add
// their rows in order, so the rectangle to join is almost always among them.
constexpr std::size_t kRecent = 4;

std::int64_t area(const Rect& r)
{
    return std::int64_t(r.width()) * r.height();
}

bool nearlyTouch(const Rect& a, const Rect& b)
{
    const std::int64_t gapX = std::max(std::int64_t(a.Left) - b.Right, std::int64_t(b.Left) - a.Right);
    const std::int64_t gapY = std::max(std::int64_t(a.Top) - b.Bottom, std::int64_t(b.Top) - a.Bottom);
    return gapX <= kNearGap && gapY <= kNearGap;
}

// Joining is worth it while the joined box is at most twice what went into it:
// then the whole region stays within twice its pixels.
bool worthJoining(const Rect& a, std::int64_t addedA, const Rect& b, std::int64_t addedB)
{
    return nearlyTouch(a, b) && area(a.united(b)) <= 2 * (addedA + addedB);
}

} // namespace

void DirtyRegion::add(const Rect& rect)
{
    if (rect.isEmpty())
        return;
    const std::int64_t added = area(rect);
    const std::size_t first = m_entries.size() > kRecent ? m_entries.size() - kRecent : 0;
    for (std::size_t i = m_entries.size(); i-- > first;) {
        Entry& entry = m_entries[i];
        if (worthJoining(entry.box, entry.added, rect, added)) {
            entry.box = entry.box.united(rect);
            entry.added += added;
            return;
        }
    }
    m_entries.push_back({ rect, added });
    if (count() > kMaxRects)
        reduce();
}

// Joins near rectangles, those whose joined box adds least first, until half
// the limit is left, so that the work spreads over many additions. Sorted
// from the top, a rectangle's near ones lie among the next few. A round joins
// at most a quarter of them, so that only cheap joins are taken.
void DirtyRegion::reduce()
{
    constexpr std::size_t kReach = 4;
    const std::size_t target = kMaxRects / 2;
    struct Pair {
        std::int64_t waste;
        std::size_t first;
        std::size_t second;
    };
    while (m_entries.size() > target) {
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.box.Top < b.box.Top || (a.box.Top == b.box.Top && a.box.Left < b.box.Left);
        });
        std::vector<Pair> pairs;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            for (std::size_t j = i + 1; j < std::min(m_entries.size(), i + 1 + kReach); ++j) {
                const Rect& a = m_entries[i].box;
                const Rect& b = m_entries[j].box;
                pairs.push_back({ area(a.united(b)) - area(a) - area(b), i, j });
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& l, const Pair& r) { return l.waste < r.waste; });
        std::size_t joins
            = std::min(m_entries.size() - target, std::max<std::size_t>(1, m_entries.size() / 4));
        // Each rectangle joins at most once per round.
        std::vector<bool> joined(m_entries.size(), false);
        for (const Pair& pair : pairs) {
            if (joins == 0)
                break;
            if (joined[pair.first] || joined[pair.second])
                continue;
            Entry& kept = m_entries[pair.first];
            Entry& gone = m_entries[pair.second];
            kept.box = kept.box.united(gone.box);
            kept.added += gone.added;
            gone.added = -1;
            joined[pair.first] = true;
            joined[pair.second] = true;
            --joins;
        }
        std::erase_if(m_entries, [](const Entry& e) { return e.added < 0; });
    }
}

std::vector<Rect> DirtyRegion::rects() const
{
    std::vector<Rect> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.push_back(entry.box);
    return result;
}

Rect DirtyRegion::bounds() const
{
    Rect result;
    for (const Entry& entry : m_entries)
        result = result.united(entry.box);
    return result;
}

std::vector<Rect> DirtyRegion::take(const Rect& clip)
{
    std::vector<Rect> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        const Rect visible = entry.box.intersected(clip);
        if (!visible.isEmpty())
            result.push_back(visible);
    }
    m_entries.clear();
    return result;
}

} // namespace gdi
