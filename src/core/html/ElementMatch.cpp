// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/ElementMatch.h"

#include <QHash>

#include <algorithm>

namespace
{
// Names a parser makes elements of where the source has no tag, or drops the tag of (a second
// body): they are matched after the rest, between the elements matched already.
bool isImplied(QByteArrayView name)
{
    static const char *const names[] = {"html", "head", "body", "tbody", "tr", "colgroup"};
    return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return name == n; });
}

// How many names in a row must agree where the two sides are taken up again after a difference.
constexpr qsizetype Run = 3;
// Two equal names are taken as a match unless a run that agrees starts within this many places.
constexpr qsizetype Near = 4 * Run;
// Gaps between matched elements up to this size are matched by name in order, whatever the names.
constexpr qsizetype SmallGap = 16;

// One side with the implied names left out: each name as a number, where it stands in the whole
// list, and where every run of names starts.
struct Side {
    QList<int> ids;
    QList<qsizetype> at;
    // Made the first time a run is sought: most pages never need it.
    mutable QHash<quint64, QList<qsizetype>> runs;
    mutable bool indexed = false;

    quint64 runKey(qsizetype k) const
    {
        quint64 key = 0;
        for (qsizetype r = 0; r < Run; ++r)
            key = (key << 21) | (k + r < ids.size() ? quint64(ids[k + r] + 1) & 0x1fffff : 0);
        return key;
    }
    // Whether the runs at k here and at o there agree, as far as both sides go.
    bool agrees(qsizetype k, const Side &other, qsizetype o) const
    {
        for (qsizetype r = 0; r < Run && k + r < ids.size() && o + r < other.ids.size(); ++r)
            if (ids[k + r] != other.ids[o + r])
                return false;
        return true;
    }
    // The first place from from on where the other side's run at o starts here too; -1 if none.
    // Near the other side's end its run is shorter, and only its beginning has to agree, unless
    // whole is asked for.
    qsizetype find(const Side &other, qsizetype o, qsizetype from, bool whole) const
    {
        if (o + Run <= other.ids.size()) {
            if (!indexed) {
                for (qsizetype k = 0; k + Run <= ids.size(); ++k)
                    runs[runKey(k)].append(k);
                indexed = true;
            }
            const auto it = runs.constFind(other.runKey(o));
            if (it == runs.constEnd())
                return -1;
            for (auto p = std::lower_bound(it->begin(), it->end(), from); p != it->end(); ++p)
                if (agrees(*p, other, o))
                    return *p;
            return -1;
        }
        if (whole)
            return -1;
        for (qsizetype k = from; k < ids.size() && k < from + Near; ++k)
            if (agrees(k, other, o))
                return k;
        return -1;
    }
};

Side sideOf(const QList<QByteArrayView> &names, QHash<QByteArrayView, int> &numbers)
{
    Side side;
    for (qsizetype k = 0; k < names.size(); ++k) {
        if (isImplied(names[k]))
            continue;
        auto number = numbers.constFind(names[k]);
        if (number == numbers.constEnd())
            number = numbers.insert(names[k], int(numbers.size()));
        side.ids.append(*number);
        side.at.append(k);
    }
    return side;
}
} // namespace

QList<qsizetype> ElementMatch::Match(const QList<QByteArrayView> &source, const QList<QByteArrayView> &page)
{
    QList<qsizetype> matches(source.size(), -1);
    QHash<QByteArrayView, int> numbers;
    const Side s = sideOf(source, numbers), d = sideOf(page, numbers);
    const int script = numbers.value("script", -1);

    // The names that are not implied, in order. Where the sides differ, the nearer of the two
    // places where they agree again is taken: page elements a script added, or source tags the
    // parser made nothing of (or put elsewhere), are passed over.
    qsizetype i = 0, j = 0;
    while (i < s.ids.size() && j < d.ids.size()) {
        const bool same = s.ids[i] == d.ids[j];
        if (same && s.agrees(i, d, j)) {
            matches[s.at[i]] = d.at[j];
            ++i, ++j;
            continue;
        }
        // Two equal names are matched even where the names after them differ (elements added to
        // a list come after its own), unless they follow a script that could have written the
        // page's one and a whole run agrees nearby. Other names are passed over up to the nearest
        // place where the two agree again.
        if (same && (j == 0 || d.ids[j - 1] != script)) {
            matches[s.at[i]] = d.at[j];
            ++i, ++j;
            continue;
        }
        const qsizetype p = d.find(s, i, j + 1, same), q = s.find(d, j, i + 1, same);
        const bool pageOn = p >= 0 && (q < 0 || p - j <= q - i) && (!same || p - j <= Near);
        const bool sourceOn = !pageOn && q >= 0 && (!same || q - i <= Near);
        if (pageOn) {
            j = p;
        } else if (sourceOn) {
            i = q;
        } else {
            if (same)
                matches[s.at[i]] = d.at[j];
            ++i, ++j;
        }
    }

    // Between two matched elements: the implied names in order, and in a small gap every name.
    auto fillGap = [&](qsizetype s0, qsizetype s1, qsizetype d0, qsizetype d1) {
        const bool small = s1 - s0 <= SmallGap && d1 - d0 <= SmallGap;
        qsizetype next = d0;
        for (qsizetype k = s0; k < s1; ++k) {
            if (matches[k] >= 0 || (!small && !isImplied(source[k])))
                continue;
            for (qsizetype e = next; e < d1; ++e)
                if (page[e] == source[k]) {
                    matches[k] = e;
                    next = e + 1;
                    break;
                }
        }
    };
    qsizetype s0 = 0, d0 = 0;
    for (qsizetype k = 0; k < source.size(); ++k)
        if (matches[k] >= 0) {
            fillGap(s0, k, d0, matches[k]);
            s0 = k + 1;
            d0 = matches[k] + 1;
        }
    fillGap(s0, source.size(), d0, page.size());
    return matches;
}

qsizetype ElementMatch::PageElementOf(const QList<qsizetype> &matches, qsizetype sourceIndex)
{
    for (qsizetype k = std::min(sourceIndex, matches.size() - 1); k >= 0; --k)
        if (matches[k] >= 0)
            return matches[k];
    return -1;
}

qsizetype ElementMatch::SourceTagOf(const QList<qsizetype> &matches, qsizetype pageIndex)
{
    qsizetype found = -1;
    for (qsizetype k = 0; k < matches.size() && matches[k] <= pageIndex; ++k)
        if (matches[k] >= 0)
            found = k;
    return found;
}

qsizetype ElementMatch::TagAtCaret(const QList<StartTag> &tags, qsizetype caret)
{
    const auto after = std::upper_bound(tags.begin(), tags.end(), caret,
                                        [](qsizetype c, const StartTag &t) { return c < t.span.start; });
    return qsizetype(after - tags.begin()) - 1;
}

QList<QByteArrayView> ElementMatch::NamesOf(const QList<StartTag> &tags)
{
    QList<QByteArrayView> names;
    names.reserve(tags.size());
    for (const StartTag &t : tags)
        names.append(t.name);
    return names;
}

QList<QByteArrayView> ElementMatch::SplitNames(QByteArrayView names)
{
    QList<QByteArrayView> list;
    qsizetype from = 0;
    while (from < names.size()) {
        qsizetype space = names.indexOf(' ', from);
        if (space < 0)
            space = names.size();
        if (space > from)
            list.append(names.sliced(from, space - from));
        from = space + 1;
    }
    return list;
}
