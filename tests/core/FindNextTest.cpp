// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine on a plain text: the cycle from the caret to the end and round from the top,
// overlapping occurrences, letter case, whole words and the state carried between calls.
#include "support/ScriptedPrompter.h"

#include "core/text/FindNext.h"
#include "core/text/SearchTarget.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>

namespace
{

// A text box reduced to what the engine reads and writes: its bytes in ISO-8859-1, or in UTF-8.
struct PlainText : SearchTarget {
    QByteArray bytes;
    int start = 0;
    int length = 0;
    int focused = 0;
    bool utf8 = false;

    QString text() const override { return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes); }
    bool holds(const QString &t) const override
    {
        return utf8 || std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    }
    int selStart() const override { return start; }
    int selLength() const override { return length; }
    void select(int s, int l) override
    {
        start = s;
        length = l;
        ++focused;
    }
};

constexpr int NotFound = -1;

// One thing the user does between searches: Find Next (expecting the selection start of the
// occurrence, or the message), tick Whole Word, or move on to another window's text.
struct Act {
    enum Kind { Find, TickWholeWord, OtherWindow } kind = Find;
    int expect = 0;
    QByteArray otherText = {};
    int otherCaret = 0;
};
Act find(int expect)
{
    return {Act::Find, expect};
}
Act tickWholeWord()
{
    return {Act::TickWholeWord};
}
Act otherWindow(const QByteArray &text, int caret)
{
    return {Act::OtherWindow, 0, text, caret};
}

struct Case {
    const char *name;
    QByteArray text;
    QString findText;
    bool matchCase;
    bool wholeWord;
    int caret;
    QList<Act> acts;
    int selLength = 0; // the selection the first call starts from
    int phase = 0;     // and the cycle already under way
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const QByteArray longText = QByteArray(40000, 'x') + " cat.";

const Case cases[] = {
    {"aaaa_aa_overlapping_then_message_then_same_again",
     "aaaa",
     "aa",
     false,
     false,
     0,
     {find(0), find(1), find(2), find(NotFound), find(2)}},
    {"Foo_foo_FOO_ignoring_case_all_three",
     "Foo foo FOO",
     "foo",
     false,
     false,
     0,
     {find(0), find(4), find(8), find(NotFound)}},
    {"Foo_foo_FOO_matching_case_only_the_middle", "Foo foo FOO", "foo", true, false, 0, {find(4), find(NotFound)}},
    {"message_names_the_text_as_typed",
     "Foo foo FOO",
     "fOO",
     false,
     false,
     0,
     {find(0), find(4), find(8), find(NotFound)}},
    {"whole_word_cat_catalog_cat_dot", "cat catalog cat.", "cat", false, true, 0, {find(0), find(12), find(NotFound)}},
    {"whole_word_at_the_very_end_fails", "a cat", "cat", false, true, 0, {find(NotFound)}},
    {"whole_word_before_a_final_CR_LF", "a cat\r\n", "cat", false, true, 0, {find(2), find(NotFound)}},
    {"whole_word_at_the_very_start", "cat a", "cat", false, true, 0, {find(0)}},
    {"x_x_from_1_wraps_to_the_first_then_message_then_same_again",
     "x x",
     "x",
     false,
     false,
     1,
     {find(2), find(0), find(NotFound), find(0)}},
    {"wrap_stops_before_the_start_of_the_cycle",
     "ab ab ab",
     "ab",
     false,
     false,
     3,
     {find(3), find(6), find(0), find(NotFound)}},
    {"whole_word_wrap_stops_before_the_start",
     "cat cat cat.",
     "cat",
     false,
     true,
     4,
     {find(4), find(8), find(0), find(NotFound)}},
    {"selection_in_other_case_counts_as_the_occurrence_with_match_case",
     "FOO foo",
     "foo",
     true,
     false,
     0,
     {find(4), find(NotFound)},
     3,
     1},
    {"whole_word_ticked_mid_cycle_scans_from_the_top_keeping_StartPos",
     "cat xcat cat.",
     "cat",
     false,
     false,
     5,
     {find(5), tickWholeWord(), find(0), find(9), find(0), find(NotFound)}},
    {"cycle_carried_into_another_window",
     "ab",
     "ab",
     false,
     false,
     0,
     {find(0), otherWindow("ab ab ab ab", 9), find(9), find(NotFound)}},
    {"positions_beyond_16_bits", longText, "cat", false, true, 0, {find(40001), find(NotFound)}},
    {"beyond_16_bits_wrapping_to_a_start_past_them",
     longText + " cat.",
     "cat",
     false,
     true,
     40006,
     {find(40006), find(40001), find(NotFound)}},
    {"latin1_letters_fold_one_to_one",
     "stra\xdf"
     "e STRASSE \xe9t\xc9",
     QString::fromLatin1("\xc9T\xe9"),
     false,
     false,
     0,
     {find(15), find(NotFound)}},
    {"sharp_s_stays_one_character",
     "stra\xdf"
     "e STRASSE",
     "STRASSE",
     false,
     false,
     0,
     {find(7), find(NotFound)}},
    {"empty_search_text_finds_nothing", "abc", "", false, false, 0, {find(NotFound)}},
    {"text_the_box_cannot_hold_finds_nothing",
     "a \xe2\x82\xac b",
     QStringLiteral("\u20ac"),
     false,
     false,
     0,
     {find(NotFound)}},
};

class FindNextCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(FindNextCases, SelectsOccurrencesInTurnThenSaysSo)
{
    const Case &c = GetParam();
    PlainText box;
    box.bytes = c.text;
    box.start = c.caret;
    box.length = c.selLength;
    SearchState state;
    state.FindText = c.findText;
    state.MatchCase = c.matchCase;
    state.WholeWord = c.wholeWord;
    state.Phase = c.phase;
    ScriptedPrompter prompts;

    int call = 0;
    for (const Act &act : c.acts) {
        if (act.kind == Act::TickWholeWord) {
            state.WholeWord = true;
            continue;
        }
        if (act.kind == Act::OtherWindow) {
            box = PlainText{};
            box.bytes = act.otherText;
            box.start = act.otherCaret;
            continue;
        }
        ++call;
        const int before = box.start, beforeLength = box.length, focusBefore = box.focused;
        const qsizetype messagesBefore = prompts.messages().size();
        FindNext(state, &box, prompts);
        SCOPED_TRACE(testing::Message() << "call " << call);
        if (act.expect == NotFound) {
            ASSERT_EQ(prompts.messages().size(), messagesBefore + 1);
            const Asked m = prompts.messages().last(); // a copy: messages() is a fresh list
            EXPECT_EQ(m.text, QStringLiteral("Cannot find \"") + c.findText + QStringLiteral("\""));
            EXPECT_EQ(m.buttons, Buttons::OK);
            EXPECT_EQ(m.icon, Icon::None);
            EXPECT_EQ(state.Phase, 0);
            EXPECT_EQ(box.start, before);
            EXPECT_EQ(box.length, beforeLength);
            EXPECT_EQ(box.focused, focusBefore);
        } else {
            EXPECT_EQ(prompts.messages().size(), messagesBefore);
            EXPECT_EQ(box.start, act.expect);
            EXPECT_EQ(box.length, c.findText.size());
            EXPECT_EQ(box.focused, focusBefore + 1);
            // Between calls the phase tells a plain (1, 3) from a whole-word (2, 5) cycle.
            EXPECT_TRUE(state.WholeWord ? (state.Phase == 2 || state.Phase == 5)
                                        : (state.Phase == 1 || state.Phase == 3))
                << state.Phase;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Search, FindNextCases, ::testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Each of the 25 delimiters stands for a word boundary on either side; letters, digits, the
// underscore and every other character belong to the word.
TEST(SearchWholeWord, TheTwentyFiveDelimitersAndNoOthers)
{
    const QByteArray delimiters(" '\"+-*/=!<>.,;:()[]{}\\\t\r\n");
    ASSERT_EQ(QByteArray(WordDelimiters), delimiters);
    for (int b = 1; b < 256; ++b) {
        const char ch = char(b);
        if (ch == 'c' || ch == 'a' || ch == 't' || ch == 'C' || ch == 'A' || ch == 'T')
            continue;
        const bool delimiter = delimiters.contains(ch);
        for (const bool before : {true, false}) {
            PlainText box;
            box.bytes = before ? QByteArray(1, ch) + "cat " : QByteArray("cat") + ch;
            SearchState state;
            state.FindText = QStringLiteral("cat");
            state.WholeWord = true;
            ScriptedPrompter prompts;
            FindNext(state, &box, prompts);
            EXPECT_EQ(prompts.messages().isEmpty(), delimiter) << "character " << b << (before ? " before" : " after");
        }
    }
}

// Ignoring case in an ISO-8859-1 text, every character matches its upper case as the platform
// gives it wherever that is still 8-bit, one character to one, at every place of the text.
TEST(SearchIgnoringCase, UpperCaseFollowsThePlatformForEveryCharacter)
{
    auto platformUpper = [](int b) {
        const char16_t u = QChar::toUpper(char16_t(b));
        return u < 256 ? u : char16_t(b);
    };
    for (int b = 1; b < 256; ++b) {
        for (int at = 0; at < 40; ++at) {
            PlainText box;
            box.bytes = QByteArray(40, '\0');
            box.bytes[at] = char(b);
            SearchState state;
            state.FindText = QString(QChar(platformUpper(b)));
            ScriptedPrompter prompts;
            FindNext(state, &box, prompts);
            ASSERT_TRUE(prompts.messages().isEmpty()) << "character " << b << " at " << at;
            EXPECT_EQ(box.start, at);
        }
    }
}

// In a UTF-8 text every character can be searched for; ignoring case compares as Qt's case folding
// does. Positions count the text's UTF-16 units, as the text box does.
TEST(SearchUtf8, EveryCharacterAndCaseFolding)
{
    const struct {
        const char *name;
        QString text;
        QString find;
        bool matchCase;
        QList<int> found;
    } cases[] = {
        {"accents",
         QStringLiteral("R\u00e9sum\u00e9 caf\u00e9 R\u00c9SUM\u00c9"),
         QStringLiteral("r\u00e9sum\u00e9"),
         false,
         {0, 12}},
        {"accents, case matched",
         QStringLiteral("R\u00e9sum\u00e9 R\u00c9SUM\u00c9 r\u00e9sum\u00e9"),
         QStringLiteral("r\u00e9sum\u00e9"),
         true,
         {14}},
        {"euro", QStringLiteral("5 \u20ac and 6 \u20ac"), QStringLiteral("\u20ac"), false, {2, 10}},
        {"CJK", QStringLiteral("\u65e5\u672c\u8a9e \u65e5\u672c"), QStringLiteral("\u65e5\u672c"), false, {0, 4}},
        {"Greek final sigma folds",
         QStringLiteral("\u039f\u0394\u039f\u03a3 \u03bf\u03b4\u03bf\u03c2"),
         QStringLiteral("\u03bf\u03b4\u03bf\u03c3"),
         false,
         {0, 5}},
        {"emoji count two units",
         QString::fromUtf8("\xF0\x9F\x98\x80 a \xF0\x9F\x98\x80"),
         QString::fromUtf8("\xF0\x9F\x98\x80"),
         false,
         {0, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlainText box;
        box.utf8 = true;
        box.bytes = c.text.toUtf8();
        SearchState state;
        state.FindText = c.find;
        state.MatchCase = c.matchCase;
        ScriptedPrompter prompts;
        for (int expected : c.found) {
            FindNext(state, &box, prompts);
            ASSERT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(box.start, expected);
            EXPECT_EQ(box.length, c.find.size());
        }
        FindNext(state, &box, prompts);
        EXPECT_EQ(prompts.messages().size(), 1) << "the cycle did not end after the last occurrence";
    }
}

// With no text box at all the cycle ends at once with the message.
TEST(SearchWithoutTextBox, SaysNotFound)
{
    SearchState state;
    state.FindText = QStringLiteral("abc");
    state.Phase = 3;
    ScriptedPrompter prompts;
    FindNext(state, nullptr, prompts);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("Cannot find \"abc\""));
    EXPECT_EQ(state.Phase, 0);
}

} // namespace
