// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/EndTagBalance.h"

#include "core/html/MarkupContext.h"
#include "core/html/MarkupScan.h"

#include <algorithm>

namespace
{
using PieceKind = MarkupPiece::Kind;

// About this much text makes a chunk; a chunk that grows past four times as much is cut again.
constexpr qsizetype ChunkSize = 64 << 10;

bool Same(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool OpensRawText(const MarkupPiece &piece)
{
    return piece.kind == PieceKind::StartTag && !piece.empty &&
           (Same(piece.name, "script") || Same(piece.name, "style"));
}

// Whether the last piece of text runs on past its end: a comment, a tag or a server block not
// ended yet, or a script or style sheet whose text goes on.
bool RunsOn(const QList<MarkupPiece> &pieces, QByteArrayView text)
{
    if (pieces.isEmpty() || pieces.back().span.end < text.size())
        return false;
    const MarkupPiece &last = pieces.back();
    const QByteArrayView whole = text.sliced(last.span.start);
    switch (last.kind) {
    case PieceKind::Comment:
    case PieceKind::Directive:
        return whole.size() < 7 || !whole.endsWith("-->");
    case PieceKind::Other:
        return whole.startsWith("<%") ? whole.size() < 4 || !whole.endsWith("%>") : !whole.endsWith('>');
    case PieceKind::RawText:
        return true;
    case PieceKind::StartTag:
        return !whole.endsWith('>') || OpensRawText(last);
    case PieceKind::EndTag:
        return !whole.endsWith('>');
    }
    return false;
}

// Where a chunk of window may end: just past its last piece that ends inside it, unless that piece
// begins a script or style sheet (what follows is their text, not markup). The end of the
// window when it is the end of the text; 0 when no piece may end it.
qsizetype ChunkEnd(const QList<MarkupPiece> &pieces, qsizetype window, bool lastWindow)
{
    if (lastWindow)
        return window;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i)
        if (pieces[i].span.end < window && !OpensRawText(pieces[i]))
            return pieces[i].span.end;
    return 0;
}

// What the pieces that end by `to` do: to the open elements, exactly as a browser's parser (when
// open is given), and to the tallies of their names (when given).
template <typename Tally>
void Apply(const QList<MarkupPiece> &pieces, qsizetype to, QList<QByteArray> *open, QHash<QByteArray, Tally> *tallies)
{
    for (const MarkupPiece &piece : pieces) {
        if (piece.span.end > to)
            break;
        if (piece.kind == PieceKind::StartTag && !piece.empty) {
            if (open)
                MarkupContext::OpenElement(*open, piece.name);
            if (tallies)
                ++(*tallies)[piece.name.toByteArray().toLower()].starts;
        } else if (piece.kind == PieceKind::EndTag) {
            if (open)
                MarkupContext::CloseElement(*open, piece.name);
            if (tallies) {
                Tally &t = (*tallies)[piece.name.toByteArray().toLower()];
                if (t.starts > 0)
                    --t.starts;
                else
                    ++t.ends;
            }
        }
    }
}
} // namespace

qsizetype EndTagBalance::endOf(size_t chunk) const
{
    return chunk + 1 < m_chunks.size() ? m_chunks[chunk + 1].start : m_length;
}

size_t EndTagBalance::chunkAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_chunks.begin(), m_chunks.end(), position,
                                        [](qsizetype p, const Chunk &c) { return p < c.start; });
    return after == m_chunks.begin() ? 0 : size_t(after - m_chunks.begin() - 1);
}

void EndTagBalance::changed(qsizetype position, qsizetype removed, qsizetype inserted)
{
    if (m_chunks.empty())
        return;
    if (position < 0 || position + removed > m_length) {
        m_chunks.clear(); // told of something else than this text: read it anew
        return;
    }
    const size_t at = chunkAt(position);
    // Chunks that began in the removed stretch are part of this one now.
    size_t gone = at + 1;
    while (gone < m_chunks.size() && m_chunks[gone].start < position + removed)
        ++gone;
    m_chunks.erase(m_chunks.begin() + qsizetype(at + 1), m_chunks.begin() + qsizetype(gone));
    for (size_t i = at + 1; i < m_chunks.size(); ++i)
        m_chunks[i].start += inserted - removed;
    m_length += inserted - removed;
    m_chunks[at].scanned = false;
    if (endOf(at) == m_chunks[at].start && m_chunks.size() > 1) {
        m_chunks.erase(m_chunks.begin() + qsizetype(at)); // emptied
        if (at < m_chunks.size())
            m_chunks[at].known = false;
    } else if (at + 1 < m_chunks.size()) {
        m_chunks[at + 1].known = false;
    }
}

void EndTagBalance::chunkUp(const Reader &read, qsizetype from, qsizetype to, QList<QByteArray> open)
{
    qsizetype size = ChunkSize;
    while (from < to) {
        const qsizetype end = std::min(to, from + size);
        const QByteArrayView window = read(from, end);
        const QList<MarkupPiece> pieces = MarkupScan::Pieces(window);
        const qsizetype cut = ChunkEnd(pieces, window.size(), end == to);
        ++m_read;
        if (cut == 0) {
            size *= 2; // one piece longer than a chunk (a long script, a comment)
            continue;
        }
        Chunk chunk;
        chunk.start = from;
        chunk.openBefore = open;
        Apply(pieces, cut, &open, &chunk.tallies);
        chunk.scanned = true;
        m_chunks.push_back(std::move(chunk));
        from += cut;
        size = ChunkSize;
    }
}

EndTagBalance EndTagBalance::Read(QByteArrayView text)
{
    EndTagBalance balance;
    balance.build([text](qsizetype from, qsizetype to) { return text.sliced(from, to - from); }, text.size());
    return balance;
}

void EndTagBalance::build(const Reader &read, qsizetype length)
{
    m_chunks.clear();
    m_length = length;
    chunkUp(read, 0, length, {});
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_chunks.back().scanned = true;
    }
}

void EndTagBalance::scan(const Reader &read, size_t chunk)
{
    QList<MarkupPiece> pieces;
    QByteArrayView text;
    for (;;) {
        text = read(m_chunks[chunk].start, endOf(chunk));
        pieces = MarkupScan::Pieces(text);
        ++m_read;
        if (chunk + 1 >= m_chunks.size() || !RunsOn(pieces, text))
            break;
        // What was typed runs on into the next chunk (a comment begun, a script): one chunk now.
        m_chunks.erase(m_chunks.begin() + qsizetype(chunk) + 1);
        if (chunk + 1 < m_chunks.size())
            m_chunks[chunk + 1].known = false;
    }
    Chunk &c = m_chunks[chunk];
    c.tallies.clear();
    Apply(pieces, text.size(), nullptr, &c.tallies);
    c.scanned = true;
}

QList<QByteArray> EndTagBalance::openAt(const Reader &read, size_t chunk, qsizetype caret)
{
    // A chunk's start is read again from the chunk before when that changed, and the one after it
    // only when what it leaves open differs from what was known.
    for (size_t i = 1; i <= chunk; ++i) {
        if (m_chunks[i].known)
            continue;
        QList<QByteArray> open = m_chunks[i - 1].openBefore;
        const QByteArrayView text = read(m_chunks[i - 1].start, m_chunks[i].start);
        Apply<Tally>(MarkupScan::Pieces(text), text.size(), &open, nullptr);
        ++m_read;
        m_chunks[i].known = true;
        if (open == m_chunks[i].openBefore)
            continue;
        m_chunks[i].openBefore = std::move(open);
        if (i + 1 < m_chunks.size())
            m_chunks[i + 1].known = false;
    }
    QList<QByteArray> open = m_chunks[chunk].openBefore;
    const QByteArrayView text = read(m_chunks[chunk].start, caret);
    Apply<Tally>(MarkupScan::Pieces(text), text.size(), &open, nullptr);
    return open;
}

bool EndTagBalance::endTagWanted(const Reader &read, qsizetype length, qsizetype caret, QByteArrayView name)
{
    m_read = 0;
    if (m_chunks.empty() || m_length != length)
        build(read, length);
    // Chunks changed since are read first: each must end where a piece of markup ends.
    for (size_t i = 0; i < m_chunks.size(); ++i)
        if (!m_chunks[i].scanned)
            scan(read, i);
    size_t chunk = chunkAt(std::max<qsizetype>(0, caret - 1));
    if (endOf(chunk) - m_chunks[chunk].start > 4 * ChunkSize) {
        // A chunk grown long (a paste) is cut again, from what it starts with.
        openAt(read, chunk, m_chunks[chunk].start);
        const QList<QByteArray> open = m_chunks[chunk].openBefore;
        const qsizetype from = m_chunks[chunk].start, to = endOf(chunk);
        std::vector<Chunk> rest(m_chunks.begin() + qsizetype(chunk) + 1, m_chunks.end());
        m_chunks.resize(chunk);
        chunkUp(read, from, to, open);
        if (!rest.empty())
            rest.front().known = false;
        m_chunks.insert(m_chunks.end(), rest.begin(), rest.end());
        chunk = chunkAt(std::max<qsizetype>(0, caret - 1));
    }
    const QList<QByteArray> open = openAt(read, chunk, caret);
    const auto opened = std::count_if(open.begin(), open.end(), [&](const QByteArray &e) { return Same(e, name); });
    if (opened == 0)
        return false;
    // The rest of the caret's chunk as it reads now, then every chunk after it as it was read:
    // end tags of the name that start tags after the caret leave over close elements open at it.
    const QByteArray key = name.toByteArray().toLower();
    QHash<QByteArray, Tally> first;
    const QByteArrayView rest = read(caret, endOf(chunk));
    Apply(MarkupScan::Pieces(rest), rest.size(), nullptr, &first);
    qsizetype closing = 0;
    int started = 0; // start tags of the name after the caret not ended yet
    auto add = [&](const Tally &t) {
        closing += std::max(0, t.ends - started);
        started = std::max(0, started - t.ends) + t.starts;
    };
    add(first.value(key));
    for (size_t i = chunk + 1; i < m_chunks.size() && closing < opened; ++i)
        add(m_chunks[i].tallies.value(key));
    return opened > closing;
}
