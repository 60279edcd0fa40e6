// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the start tag just typed needs its end tag written, by the balance of the whole page:
// the elements of its name open at the caret, counted from the start of the page as the "</"
// completion reads them (MarkupContext), against the end tags of the name after the caret that
// close one of them: those that no start tag of the name after the caret (and before them) takes. Reading a 10 MB page
// from its start on every ">" would cost more than the key, so the page is read once in chunks that remember what they
// open and close; a change reads again only the chunk it falls in (and the ones after it, when what it leaves open has
// changed and the caret goes there). One per text box, told of every change.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <functional>
#include <vector>

class EndTagBalance
{
public:
    // The bytes of [from, to) of the text.
    using Reader = std::function<QByteArrayView(qsizetype from, qsizetype to)>;

    // The text changed at position: `removed` bytes went and `inserted` came in their place.
    void changed(qsizetype position, qsizetype removed, qsizetype inserted);

    // Whether the end tag of `name` belongs after the caret, the start tag of name having just
    // been closed by the ">" before it. length: the text's length in bytes.
    bool endTagWanted(const Reader &read, qsizetype length, qsizetype caret, QByteArrayView name);

    // The balance of a whole text read at once, for reading a copy of a page on another thread
    // while its text box takes keys: told then of the changes made to the page since the copy
    // (changed), it stands for the page as it is, so the first ">" costs what the others do.
    static EndTagBalance Read(QByteArrayView text);
    // Whether the page of this length is read whole.
    bool ready(qsizetype length) const { return !m_chunks.empty() && m_length == length; }

    // How many chunks were read again in the last call (for tests of what a change costs).
    int chunksRead() const { return m_read; }

private:
    // The tags of one name in a stretch of text: its end tags that no start tag before them in the
    // stretch takes, and its start tags that no end tag after them takes.
    struct Tally {
        int ends = 0;
        int starts = 0;
    };
    struct Chunk {
        qsizetype start = 0;
        bool scanned = false;             // tallies hold
        QHash<QByteArray, Tally> tallies; // by name in lower case
        QList<QByteArray> openBefore;     // the elements open where it starts
        bool known = true;                // openBefore follows from the chunk before as it reads now
    };

    qsizetype endOf(size_t chunk) const;
    void build(const Reader &read, qsizetype length);
    // Cuts [from, to) into chunks at the end of the list, `open` being open at from.
    void chunkUp(const Reader &read, qsizetype from, qsizetype to, QList<QByteArray> open);
    void scan(const Reader &read, size_t chunk);
    QList<QByteArray> openAt(const Reader &read, size_t chunk, qsizetype caret);
    size_t chunkAt(qsizetype position) const;

    std::vector<Chunk> m_chunks;
    qsizetype m_length = -1;
    int m_read = 0;
};
