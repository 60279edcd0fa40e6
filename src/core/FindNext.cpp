// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FindNext.h"

#include "core/SearchTarget.h"
#include "platform/Prompter.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace
{
static_assert(sizeof(WordDelimiters) - 1 == 25);

// Upper case, one character to one character: the platform's mapping wherever its result is still
// an 8-bit character (the text box holds nothing else), the character itself otherwise. In
// Latin-1 that moves a to z and the small letters 0xE0 to 0xFE, but the division sign, up by 32;
// the micro sign and y with diaeresis stay. A 10 MB text is upper-cased on every call, so this
// works on eight characters at a time.
constexpr quint64 eachByte(unsigned v)
{
    return 0x0101010101010101ull * v;
}

// Per byte of seven-bit values l: the top bit set where l >= lo, or where l <= hi.
constexpr quint64 atLeast(quint64 l, unsigned lo)
{
    return (l + eachByte(0x80 - lo)) & eachByte(0x80);
}
constexpr quint64 atMost(quint64 l, unsigned hi)
{
    return ~(l + eachByte(0x7F - hi)) & eachByte(0x80);
}

constexpr quint64 upperWord(quint64 x)
{
    const quint64 high = x & eachByte(0x80);
    const quint64 low = x & eachByte(0x7F);
    const quint64 ascii = ~high & atLeast(low, 'a') & atMost(low, 'z');
    const quint64 latin = high & atLeast(low, 0x60) & atMost(low, 0x7E) & ~(atLeast(low, 0x77) & atMost(low, 0x77));
    return x - (((ascii | latin) & eachByte(0x80)) >> 2);
}

unsigned char upperByte(unsigned char c)
{
    return static_cast<unsigned char>(upperWord(c));
}

void upperInPlace(QByteArray &bytes)
{
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
#if defined(__GNUC__)
    // Sixteen characters at a time where the compiler has vector types.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    for (; i + 16 <= size; i += 16) {
        Bytes v;
        std::memcpy(&v, data + i, 16);
        const auto ascii = (v - 'a') < 26;
        const auto latin = ((v - 0xE0) < 31) & (v != 0xF7);
        v -= Bytes(ascii | latin) & 32;
        std::memcpy(data + i, &v, 16);
    }
#endif
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        word = upperWord(word);
        std::memcpy(data + i, &word, 8);
    }
    for (; i < size; ++i)
        data[i] = char(upperByte(static_cast<unsigned char>(data[i])));
}

QByteArray upper(QByteArray bytes)
{
    upperInPlace(bytes);
    return bytes;
}

// The search text as 8-bit bytes; nothing when it holds a character the text box cannot hold,
// since such a text can occur nowhere.
std::optional<QByteArray> eightBit(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

bool isDelimiter(char c)
{
    return c != '\0' && std::string_view(WordDelimiters).find(c) != std::string_view::npos;
}

// One call of the engine. Positions c and k are 1-based as in a substring search (0: none); the
// text box counts from 0.
class Cycle
{
public:
    Cycle(SearchState &state, SearchTarget *target, Prompter &prompter)
        : m_state(state), m_target(target), m_prompter(prompter)
    {
        if (m_target)
            m_text = m_target->text();
        if (!m_state.MatchCase)
            upperInPlace(m_text);
        if (const auto bytes = eightBit(m_state.FindText)) {
            m_upperFind = upper(*bytes);
            m_find = m_state.MatchCase ? *bytes : m_upperFind;
            m_searchable = !m_find.isEmpty();
        }
    }

    void run()
    {
        int c = 0;
        for (;;) {
            const int step = m_state.Phase + (m_state.WholeWord ? 4 : 0);
            switch (step) {
            case 0:
                m_state.StartPos = selStart();
                c = search(selStart() + 1, false);
                if (c == 0) {
                    m_state.Phase = 2;
                    break;
                }
                m_state.Phase = 1;
                return select(c);
            case 1:
                c = continueFromSelection(false);
                if (c == 0) {
                    m_state.Phase = 2;
                    break;
                }
                return select(c);
            case 2:
            case 3:
                c = step == 2 ? search(1, true) : continueFromSelection(true);
                if (c == 0)
                    return notFound();
                m_state.Phase = 3;
                return select(c);
            case 4:
            case 5:
            case 6:
                if (step == 4) {
                    m_state.StartPos = selStart();
                    c = search(selStart() + 1, false);
                } else {
                    c = step == 5 ? search(c + 1, false) : continueFromSelection(false);
                }
                if (c == 0) {
                    m_state.Phase = 3;
                    break;
                }
                if (!wholeWord(c)) {
                    m_state.Phase = 1;
                    break;
                }
                m_state.Phase = 2;
                return select(c);
            case 7:
            case 8:
            case 9:
                c = step == 7 ? search(1, true) : step == 8 ? search(c + 1, true) : continueFromSelection(true);
                if (c == 0)
                    return notFound();
                if (!wholeWord(c)) {
                    m_state.Phase = 4;
                    break;
                }
                m_state.Phase = 5;
                return select(c);
            default: // no phase the engine or the dialogs set: start afresh
                m_state.Phase = 0;
                break;
            }
        }
    }

private:
    int selStart() const { return m_target ? m_target->selStart() : 0; }

    // The first occurrence at k or later. In the wrapped part of a cycle only an occurrence that
    // begins before StartPos counts ("beyond the start" ends the cycle), so the search stops
    // there rather than running on to the end of the text.
    int search(int k, bool wrapped) const
    {
        if (!m_searchable || k < 1)
            return 0;
        std::string_view text(m_text.constData(), size_t(m_text.size()));
        if (wrapped) {
            const qsizetype limit = qsizetype(m_state.StartPos) - 1 + m_find.size();
            text = text.substr(0, size_t(qBound<qsizetype>(0, limit, m_text.size())));
        }
        const size_t from = size_t(k - 1);
        if (from > text.size())
            return 0;
        const size_t found = text.find(std::string_view(m_find.constData(), size_t(m_find.size())), from);
        return found == std::string_view::npos ? 0 : int(found) + 1;
    }

    // When the selection is an occurrence (in any letter case), go on one character after its
    // start, so that overlapping occurrences are found one after another.
    int continueFromSelection(bool wrapped) const
    {
        const int start = selStart();
        const int length = m_target ? m_target->selLength() : 0;
        const bool onOccurrence = m_searchable && upper(m_text.mid(start, length)) == m_upperFind;
        return search(start + (onOccurrence ? 2 : 1), wrapped);
    }

    bool wholeWord(int c) const
    {
        if (c > 1 && !isDelimiter(m_text[c - 2]))
            return false;
        const qsizetype after = qsizetype(c) - 1 + m_find.size();
        return after < m_text.size() && isDelimiter(m_text[after]);
    }

    void select(int c)
    {
        if (m_target)
            m_target->select(c - 1, int(m_find.size()));
    }

    void notFound()
    {
        m_prompter.message(NotFoundMessage(m_state.FindText), Buttons::OK, Icon::None);
        m_state.Phase = 0;
    }

    SearchState &m_state;
    SearchTarget *m_target;
    Prompter &m_prompter;
    QByteArray m_text;      // upper-cased unless MatchCase
    QByteArray m_find;      // likewise
    QByteArray m_upperFind; // always upper-cased, for the selection test
    bool m_searchable = false;
};
} // namespace

QString NotFoundMessage(const QString &findText)
{
    return QStringLiteral("Cannot find \"") + findText + QLatin1Char('"');
}

void FindNext(SearchState &state, SearchTarget *target, Prompter &prompter)
{
    Cycle(state, target, prompter).run();
}
