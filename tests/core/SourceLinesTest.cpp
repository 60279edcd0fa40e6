// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of the preview as the document's lines: the header line goes, and lines an include put in
// name the included file and their line there.
#include "core/preview/SourceLines.h"

#include "core/html/ElementMatch.h"

#include <gtest/gtest.h>

TEST(SourceLines, PreviewFileLinesLoseTheHeader)
{
    EXPECT_EQ(PreviewFileLine(5), (SourceLine{QString(), 4}));
}

namespace
{
// A page with a header line, one own paragraph, an include of two divisions, and more of its own.
struct IncludingPage {
    const QByteArray before = "<!--header-->\r\n<p>1</p>\r\n";
    const QByteArray directive = "<!--#include file=\"inc.html\" -->";
    const QByteArray after = "\r\n<p>3</p>\r\n<script>x()</script>\r\n";
    const QByteArray top = before + directive + after;
    const QByteArray included = "<div>a</div>\r\n<div>b</div>";
    const QByteArray output = before + included + after;
    const QString page = QStringLiteral("/site/page.shtml"), inc = QStringLiteral("/site/inc.html");
    const QList<ServerPageSegment> segments{
        {0, before.size(), page, 0, true},
        {before.size(), included.size(), inc, 0, true},
        {before.size() + included.size(), after.size(), page, before.size() + directive.size(), true}};
};
} // namespace

TEST(SourceLines, ProcessedLinesComeFromTheDocumentOrTheIncludedFile)
{
    const IncludingPage p;
    const auto &[before, directive, after, top, included, output, page, inc, segments] = p;
    auto read = [&](const QString &path) { return path == inc ? included : QByteArray(); };
    const QList<std::pair<int, SourceLine>> cases{{2, {QString(), 1}}, // <p>1</p>
                                                  {3, {inc, 1}},       // <div>a</div>
                                                  {4, {inc, 2}}, // <div>b</div>, then the rest of the directive's line
                                                  {5, {QString(), 3}},  // <p>3</p>
                                                  {6, {QString(), 4}}}; // the script
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(ProcessedLine(output, segments, line, page, top, read), expected) << line;
}

// The page's own tags keep their places in it; the included divisions are never its own, and each
// output byte names where it came from.
TEST(SourceLines, TagsFromTheDocumentAreTheOnlyOnesPlacedInIt)
{
    const IncludingPage p;
    const QList<StartTag> outputTags = MarkupScan::StartTags(p.output, p.output.size(), 0);
    ASSERT_EQ(ElementMatch::NamesOf(outputTags), (QList<QByteArrayView>{"p", "div", "div", "p", "script"}));
    const PlacedTags own = TagsFromFile(outputTags, p.segments, p.page);
    EXPECT_EQ(own.indices, (QList<qsizetype>{0, 3, 4}));
    ASSERT_EQ(own.tags.size(), 3);
    for (const StartTag &tag : own.tags)
        EXPECT_EQ(p.top.mid(tag.span.start, tag.span.end - tag.span.start), "<" + tag.name + ">");
    EXPECT_EQ(TagsFromFile(outputTags, p.segments, p.inc).indices, (QList<qsizetype>{1, 2}));

    const qsizetype second = p.output.indexOf("<div>b");
    EXPECT_EQ(ProcessedPlace(p.segments, second), (SourcePlace{p.inc, p.included.indexOf("<div>b")}));
    const qsizetype third = p.output.indexOf("<p>3");
    EXPECT_EQ(ProcessedPlace(p.segments, third), (SourcePlace{p.page, p.top.indexOf("<p>3")}));
    EXPECT_EQ(ProcessedPlace(p.segments, p.output.size()), SourcePlace{});
}
