// SPDX-License-Identifier: GPL-3.0-or-later
// The legacy SSI expressions, substitution, encodings and formats, against what Apache 2.4's
// mod_include gives for the same input.
#include "support/CaseNames.h"

#include "core/server/SsiExpression.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTimeZone>

namespace
{
// Stands in for the server's variables. An unset name gives nullopt, which is not the same as a
// variable set to nothing, though both count as false when they stand alone in an expression.
std::optional<QByteArray> Lookup(const QByteArray &name)
{
    // Some values exist for one rule each: lines has a break in its middle and ending has one at
    // its end, to try the dot and the dollar, and e is one letter of two bytes, which takes two
    // dots to match.
    static const QHash<QByteArray, QByteArray> vars = {{"a", "x"},        {"colour", "green"}, {"empty", ""},
                                                       {"n", "10"},       {"lines", "a\nb"},   {"ending", "a\n"},
                                                       {"e", "\xc3\xa9"}, {"page", "/ok"}};
    if (vars.contains(name))
        return vars.value(name);
    return std::nullopt;
}

// The server lets a request for /ok through, and nothing else.
bool Access(const QByteArray &path)
{
    return path == "/ok";
}

// The expected value has three outcomes, so an expression that is an error cannot pass for one
// that is false.
struct ExprCase {
    const char *name;
    const char *expr;
    std::optional<bool> expected; // nullopt: the error text
};

class Expressions : public ::testing::TestWithParam<ExprCase>
{
};

TEST_P(Expressions, EvaluateAsApacheDoes)
{
    // Fresh for each case, so no case sees groups that another one matched.
    SsiCaptures captures;
    EXPECT_EQ(SsiEvaluate(GetParam().expr, Lookup, captures, Access), GetParam().expected);
}

// With n as 10, $n < 9 is true because bytes are compared and 1 sorts before 9. In a = b && c || d
// the right side is grouped first, giving a = b && (c || d), which is false; with && binding
// tighter it would be true. A pattern that does not compile counts as matching, so = gives true
// and != gives false. In a || -A the left side settles the result before the missing path can
// become an error, while -A alone is one.
const ExprCase ExprCases[] = {
    {"empty", "", false},
    {"a word", "a", true},
    {"an unset variable", "$nothing", false},
    {"an empty variable", "${empty}", false},
    {"equal", "$colour = green", true},
    {"double equal", "$colour == green", true},
    {"not equal", "$colour != green", false},
    {"quoted with spaces", "'x y' = 'x y'", true},
    {"words are joined by one space", "$a  b = 'x b'", true},
    {"an empty quoted word joins without a space", "'' b = b", true},
    {"less by bytes", "$n < 9", true},
    {"greater or equal", "b >= a", true},
    {"less or equal of equals", "a <= a", true},
    {"greater", "a > b", false},
    {"regular expression", "$colour = /^gr(e+)n$/", true},
    {"regular expression not matching", "$colour != /blue/", true},
    {"and", "$a = x && $colour = green", true},
    {"or", "$a = y || $colour = green", true},
    {"and and or share a priority, right first", "a = b && c || d", false},
    {"or then and", "a || b = c && d", true},
    {"parentheses", "a = b && (c || d)", false},
    {"not of a group", "!($a = x)", false},
    {"not of a word", "! $nothing", true},
    {"escaped characters", "a\\=b = 'a=b'", true},
    {"not before a comparison", "! $a = x", std::nullopt},
    {"two comparisons", "a = b = c", std::nullopt},
    {"a regular expression alone", "/a/", std::nullopt},
    {"a regular expression after and", "a && /a/", std::nullopt},
    {"a regular expression in a less than", "a < /a/", std::nullopt},
    {"an unclosed group", "(a", std::nullopt},
    {"an unopened group", "a)", std::nullopt},
    {"an operator first", "&& a", std::nullopt},
    {"an operator last", "a &&", std::nullopt},
    {"a word after a group", "(a) b", std::nullopt},
    {"an invalid regular expression matches", "a = /(/", true},
    {"an invalid regular expression is not unequal", "a != /(/", false},
    {"a dot matches a line break", "$lines = /^a.b$/", true},
    {"a dot is one byte", "$e = /^..$/", true},
    {"a dollar is the very end", "$ending = /a$/", false},
    {"a dollar in brackets is a dollar", "'a$' = /^a[$]$/", true},
    {"an access test", "-A /ok", true},
    {"an access test refused", "-A /no", false},
    {"an access test joined to its path", "-A/ok", true},
    {"an access path from a variable", "-A $page", true},
    {"not an access test", "! -A /ok", false},
    {"access tests joined", "-A /ok && -A /no || a", true},
    {"an access test without a path", "-A", std::nullopt},
    {"an access test in a comparison", "-A /ok = x", std::nullopt},
    {"an access test after a comparison", "x = -A /ok", std::nullopt},
    {"an access test after a word", "a -A /ok", std::nullopt},
    {"an access test stopped early", "a || -A", true},
    {"a dash in a word", "a-A", true},
};
// Googletest takes only letters, digits and underscores in these names, and no two alike, so the
// phrases of the table go through CaseName. The prefix keeps this suite apart from the plain tests
// that are also named Expressions.
INSTANTIATE_TEST_SUITE_P(Legacy, Expressions, ::testing::ValuesIn(ExprCases),
                         [](const auto &info) { return CaseName(info.param.name); });

TEST(Expressions, MatchedGroupsAreKept)
{
    SsiCaptures captures;
    ASSERT_EQ(SsiEvaluate("abc123 = /([a-z]+)([0-9]+)(x)?/", Lookup, captures), true);
    EXPECT_EQ(captures.groups[0], QByteArray("abc123"));
    EXPECT_EQ(captures.groups[1], QByteArray("abc"));
    EXPECT_EQ(captures.groups[2], QByteArray("123"));
    // The optional third group took no part in the match, so it is nullopt and not an empty text.
    EXPECT_EQ(captures.groups[3], std::nullopt);
}

// "&&" and "||" stop early only once every regular expression has been tried, so the groups are the
// last tried's; a pattern that will not compile is described, and the last groups stay.
TEST(Expressions, EarlyStopWaitsForEveryRegularExpression)
{
    // Shared by all the calls below on purpose: each check depends on what the calls before it
    // left in the groups.
    SsiCaptures captures;
    // The left side is already true, yet the second pattern is tried too, and its b replaces the a
    // of the first.
    ASSERT_EQ(SsiEvaluate("ab = /(a)/ || ab = /(b)/", Lookup, captures), true);
    EXPECT_EQ(captures.groups[1], QByteArray("b"));
    ASSERT_EQ(SsiEvaluate("x || cd = /(d)/", Lookup, captures), true);
    EXPECT_EQ(captures.groups[1], QByteArray("d"));
    // Puts a back into group 1 for the check after the next call. The test without a path would be
    // an error if it were reached, but no regular expression is left after the first, so the
    // evaluation stops before it.
    EXPECT_EQ(SsiEvaluate("ab = /(a)/ || -A", Lookup, captures), true);
    QStringList problems;
    ASSERT_EQ(SsiEvaluate("a = /[/", Lookup, captures, {}, &problems), true);
    EXPECT_EQ(captures.groups[1], QByteArray("a"));
    EXPECT_EQ(problems, QStringList{QStringLiteral("The regular expression /[/ is not valid (missing terminating ] for "
                                                   "character class); the server takes it as matching.")});
}

TEST(Substitution, VariablesEscapesAndBraces)
{
    // A name runs on through letters and underscores, so $a_b asks for a_b, which is unset, while
    // the dot ends $nothing. A backslash is dropped only before a dollar here and stays before n.
    // An unclosed brace loses the rest of the text, but empty braces stay as written.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"plain", "plain"}, {"$a", "x"},  {"${a}y", "xy"}, {"$a_b", ""},  {"\\$a", "$a"},     {"\\n", "\\n"},
        {"$", "$"},         {"$-", "$-"}, {"${}", "${}"},  {"a${a", "a"}, {"$nothing.", "."}, {"${colour}s", "greens"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SsiSubstitute(c.in, Lookup), QByteArray(c.out)) << c.in;
    // Each variable gives 5,000 bytes, so three would make 15,000, but the result has to come out
    // at exactly SsiMaxValue bytes.
    const SsiLookup doubling = [](const QByteArray &) { return QByteArray(5000, 'v'); };
    EXPECT_EQ(SsiSubstitute("$v$v$v", doubling).size(), SsiMaxValue);
}

TEST(Encodings, EachWayAndBack)
{
    EXPECT_EQ(SsiEncode("a <b> & \"c\"", "entity"), QByteArray("a &lt;b&gt; &amp; &quot;c&quot;"));
    // Here the slash, semicolon and ampersand stay and a space becomes %20; urlencoded, below,
    // writes a space as a plus and encodes the ampersand too.
    EXPECT_EQ(SsiEncode("a b/c?d#e;f&g\xc3\xa9", "url"), QByteArray("a%20b/c%3fd%23e;f&g%c3%a9"));
    EXPECT_EQ(SsiEncode("a b&c", "urlencoded"), QByteArray("a+b%26c"));
    EXPECT_EQ(SsiEncode("hi", "BASE64"), QByteArray("aGk="));
    EXPECT_EQ(SsiEncode("x", "none"), QByteArray("x"));
    EXPECT_EQ(SsiEncode("x", "rot13"), std::nullopt);
    // The encodings apply from left to right: entity gives &lt;a b&gt; and url then changes only
    // the space, as it leaves the ampersand and semicolon alone.
    EXPECT_EQ(SsiEncode("<a b>", "entity, url"), QByteArray("&lt;a%20b&gt;"));
    // One unknown name makes the whole list fail, even after a known one.
    EXPECT_EQ(SsiEncode("x", "url rot13"), std::nullopt);
    EXPECT_EQ(SsiDecode("a+b%26c", "urlencoded"), QByteArray("a b&c"));
    EXPECT_EQ(SsiDecode("a+b%26c", "url"), QByteArray("a+b&c"));
    EXPECT_EQ(SsiDecode("aGk=", "base64"), QByteArray("hi"));
    // The named letter becomes the single byte E9, not its two bytes in UTF-8, and an unknown
    // entity stays as written.
    EXPECT_EQ(SsiDecode("&lt;&amp;&#65;&eacute;&bogus;", "entity"), QByteArray("<&A\xe9&bogus;"));
    // The percent codes are decoded first, then the ampersand, the less-than sign, the semicolon
    // and the line break each get a backslash. The plus stays a plus, and %00 ends the text, so
    // the word after it is lost.
    EXPECT_EQ(SsiUnescapedQuery("a=1&b=%3c%20x%0a;#!+%00after"), QByteArray("a=1\\&b=\\< x\\\n\\;#!+"));
}

TEST(Formats, SizesAsApacheAbbreviatesThem)
{
    // Every abbreviation is four characters wide. 973 is 0.95 of 1,024 and already reads 1.0K, and
    // 10,239 would round to 10.0, which is too wide, so the decimal goes.
    const struct {
        qint64 size;
        const char *abbrev;
        const char *bytes;
    } cases[] = {
        {0, "  0 ", "0"},
        {5, "  5 ", "5"},
        {972, "972 ", "972"},
        {973, "1.0K", "973"},
        {5000, "4.9K", "5,000"},
        {10239, " 10K", "10,239"},
        {1048576, "1.0M", "1,048,576"},
        {123456789, "118M", "123,456,789"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SsiSizeAbbrev(c.size), QByteArray(c.abbrev)) << c.size;
        EXPECT_EQ(SsiSizeBytes(c.size), QByteArray(c.bytes)) << c.size;
    }
}

TEST(Formats, TimeByStrftimeWithGmtNamed)
{
    const QDateTime t(QDate(2001, 2, 3), QTime(12, 34, 56), Qt::UTC);
    // The time is given in UTC, and with true the zone is written as GMT.
    EXPECT_EQ(SsiFormatTime(t, SsiDefaultTimeFormat, true), QByteArray("Saturday, 03-Feb-2001 12:34:56 GMT"));
    EXPECT_EQ(SsiFormatTime(t, "%Y|%%", true), QByteArray("2001|%"));
    EXPECT_EQ(SsiFormatTime(t, "", false), QByteArray());
}
} // namespace
