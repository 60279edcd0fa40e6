// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/FindNext.h"

#include "core/text/SearchTarget.h"
#include "platform/Prompter.h"

#include <optional>
#include <string_view>

namespace
{
static_assert(sizeof(WordDelimiters) - 1 == 25);

// Case folding as Qt does it, one code point to one code point, so positions in the folded text
// stay those of the text box. Within ISO-8859-1 this puts together exactly the letters its upper
// case does (a to z with A to Z, the accented small letters with their capitals).
QString folded(const QString &text)
{
    QString out = text;
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const qsizetype size = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                p[i] = c + 32;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, p[i + 1]));
            if (QChar::requiresSurrogates(f)) {
                p[i] = QChar::highSurrogate(f);
                p[i + 1] = QChar::lowSurrogate(f);
            }
            ++i;
            continue;
        }
        p[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
    }
    return out;
}

bool isDelimiter(QChar c)
{
    return c.unicode() != 0 && c.unicode() < 0x80 &&
           std::string_view(WordDelimiters).find(char(c.unicode())) != std::string_view::npos;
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
            m_text = folded(m_text);
        // A text the document's encoding cannot hold occurs nowhere in it.
        if (!m_target || m_target->holds(m_state.FindText)) {
            m_foldedFind = folded(m_state.FindText);
            m_find = m_state.MatchCase ? m_state.FindText : m_foldedFind;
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
        QStringView text(m_text);
        if (wrapped) {
            const qsizetype limit = qsizetype(m_state.StartPos) - 1 + m_find.size();
            text = text.first(qBound<qsizetype>(0, limit, m_text.size()));
        }
        const qsizetype from = k - 1;
        if (from > text.size())
            return 0;
        const qsizetype found = text.indexOf(m_find, from);
        return found < 0 ? 0 : int(found) + 1;
    }

    // When the selection is an occurrence (in any letter case), go on one character after its
    // start, so that overlapping occurrences are found one after another.
    int continueFromSelection(bool wrapped) const
    {
        const int start = selStart();
        const int length = m_target ? m_target->selLength() : 0;
        const bool onOccurrence = m_searchable && folded(m_text.mid(start, length)) == m_foldedFind;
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
    QString m_text;       // case-folded unless MatchCase
    QString m_find;       // likewise
    QString m_foldedFind; // always case-folded, for the selection test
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
