// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Site's rules: what a query matches and where, plain messages for what is no query, and
// which files of a folder are searched.
#include "core/text/SiteSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every query runs over the same text, and its results are compared as pairs of line number and
// matched text, in the order they stand in the text. Lines count from 1.
TEST(SiteSearch, MatchesByTheQuerysOptions)
{
    const QString text = QStringLiteral("<p>Cafe caf\u00e9</p>\r\n<P class=\"cafe\">cafeteria</P>\r\n\r\ncafe");
    const struct {
        const char *query;
        bool matchCase, wholeWord, regex;
        QList<std::pair<int, QString>> found; // line, matched text
    } cases[] = {
        {"cafe",
         false,
         false,
         false,
         {{1, QStringLiteral("Cafe")},
          {2, QStringLiteral("cafe")},
          {2, QStringLiteral("cafe")},
          {4, QStringLiteral("cafe")}}},
        {"cafe", true, true, false, {{2, QStringLiteral("cafe")}, {4, QStringLiteral("cafe")}}},
        {"caf\u00c9", false, false, false, {{1, QStringLiteral("caf\u00e9")}}},
        {"</?p\\b",
         false,
         false,
         true,
         {{1, QStringLiteral("<p")},
          {1, QStringLiteral("</p")},
          {2, QStringLiteral("<P")},
          {2, QStringLiteral("</P")}}},
        {"a.b", false, false, false, {}}, // a plain query's "." is a dot
        {"^$", false, false, true, {}},   // an empty match finds nothing to show
    };
    for (const auto &c : cases) {
        SiteSearchQuery query;
        // The cases are narrow literals, so the accented capital arrives as UTF-8 bytes and has to
        // be decoded into one character before it can match its small letter.
        query.text = QString::fromUtf8(c.query);
        query.matchCase = c.matchCase;
        query.wholeWord = c.wholeWord;
        query.regularExpression = c.regex;
        const CompiledQuery compiled = CompileQuery(query);
        // A case that expects no matches still needs a query that compiles; without this check a
        // refused query could pass for one that finds nothing.
        ASSERT_TRUE(compiled.error.isEmpty()) << c.query;
        QList<std::pair<int, QString>> found;
        for (const SiteMatch &m : FindMatches(text, compiled.expression))
            found.append({m.line, m.lineText.mid(m.start, m.length)});
        EXPECT_EQ(found, c.found) << c.query;
    }
    // A line's text comes without its line break.
    SiteSearchQuery cafeteria;
    cafeteria.text = QStringLiteral("teria");
    const QList<SiteMatch> one = FindMatches(text, CompileQuery(cafeteria).expression);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].lineText, QStringLiteral("<P class=\"cafe\">cafeteria</P>"));
}

// The answer is taken from the raw bytes. False rules a file out, while true only means that it
// has to be searched: the accented query gets true for a text that does not hold it.
TEST(SiteSearch, FilesThatCannotHoldAPlainQueryArePassedOverUndecoded)
{
    const struct {
        const char *text;
        bool matchCase, regex;
        QByteArray bytes;
        bool mayMatch;
    } cases[] = {
        {"Bakery", false, false, "<p>the BAKERY</p>", true},
        {"Bakery", true, false, "<p>the BAKERY</p>", false},
        {"bakery", false, false, "<p>the shop</p>", false},
        {"café", false, false, "<p>the shop</p>", true},  // not ASCII: decoded and searched
        {"b.kery", false, true, "<p>the shop</p>", true}, // an expression: always searched
    };
    for (const auto &c : cases) {
        SiteSearchQuery query;
        query.text = QString::fromUtf8(c.text);
        query.matchCase = c.matchCase;
        query.regularExpression = c.regex;
        EXPECT_EQ(MayMatch(c.bytes, query), c.mayMatch) << c.text;
    }
}

TEST(SiteSearch, WhatIsNoQuerySaysSoPlainly)
{
    SiteSearchQuery empty;
    EXPECT_EQ(CompileQuery(empty).error, QStringLiteral("There is nothing to find: type the text to look for."));
    SiteSearchQuery broken;
    broken.text = QStringLiteral("(unclosed");
    broken.regularExpression = true;
    // Only the start of the message is compared, so the reason that follows it may be worded in
    // any way.
    EXPECT_TRUE(CompileQuery(broken).error.startsWith(QLatin1String("The regular expression is not valid: ")))
        << CompileQuery(broken).error.toStdString();
    broken.regularExpression = false; // as plain text it is a query like any other
    EXPECT_TRUE(CompileQuery(broken).error.isEmpty());
}

TEST(SiteSearch, TheFilesOfAFolderWithoutHiddenOnesOrLinksOut)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site"));
    for (const char *file : {"site/index.html", "site/b/page.shtml", "site/a/style.css", "site/a/notes.txt",
                             "site/.git/config.html", "site/.hidden.html", "outside/secret.html"}) {
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(dir.filePath(QLatin1String(file))).path());
        QFile(dir.filePath(QLatin1String(file))).open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/secret.html")), site + QStringLiteral("/link.html")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), site + QStringLiteral("/out")));
    // The loop's target lies inside the site, so it is not counted among the links out, and no
    // file may be listed twice because of it.
    ASSERT_TRUE(QFile::link(site, site + QStringLiteral("/b/loop"))); // a loop back to the top
    SkippedFiles skipped;
    const QStringList files = SiteFilesToSearch(site, FilterPatterns(DefaultSiteFilter()), skipped);
    // A folder's own files come before those of its subfolders. The notes are missing because the
    // default filter does not take them, and they count in none of the skipped totals.
    EXPECT_EQ(files, QStringList({site + QStringLiteral("/index.html"), site + QStringLiteral("/a/style.css"),
                                  site + QStringLiteral("/b/page.shtml")}));
    // The .git folder counts once as a whole and the page inside it is not counted; .hidden.html
    // is the second.
    EXPECT_EQ(skipped.hidden, 2);
    EXPECT_EQ(skipped.outside, 2);
    // Set by hand, so that the text shows a singular beside its plurals.
    skipped.binary = 1;
    EXPECT_EQ(SkippedText(skipped),
              QStringLiteral("Not searched: 1 binary file, 2 hidden files or folders, 2 links out "
                             "of the folder."));
}
