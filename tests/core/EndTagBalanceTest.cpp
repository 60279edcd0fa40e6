// SPDX-License-Identifier: GPL-3.0-or-later
// The balance that decides whether a typed start tag gets its end tag, kept across changes: what
// it answers after edits anywhere in a long page is what reading the page anew answers, and a
// change costs the chunk it falls in, not the page. (Single decisions are pictured in
// MarkupContextTest.)
#include "core/html/EndTagBalance.h"
#include "core/html/MarkupContext.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <array>
#include <vector>

namespace
{
struct Page {
    QByteArray text;
    EndTagBalance balance;

    EndTagBalance::Reader reader() const
    {
        return [this](qsizetype from, qsizetype to) { return QByteArrayView(text).sliced(from, to - from); };
    }
    void replace(qsizetype at, qsizetype removed, QByteArrayView inserted)
    {
        text.replace(at, removed, inserted.toByteArray());
        balance.changed(at, removed, inserted.size());
    }
    // Types the start tag at `at` and asks, as the editor does on its ">".
    bool type(qsizetype at, QByteArrayView tag, EndTagBalance &asker)
    {
        const QByteArray name = MarkupContext::OpenedBy(tag);
        return asker.endTagWanted(reader(), text.size(), at + tag.size(), name);
    }
};

QByteArray Rows(int count)
{
    QByteArray page = "<html>\r\n<body>\r\n<table>\r\n";
    for (int i = 0; i < count; ++i)
        page += "<tr><td>" + QByteArray::number(i) + "</td><td><div>cell <b>" + QByteArray::number(i) +
                "</b></div></td></tr>\r\n";
    return page + "</table>\r\n</body>\r\n</html>\r\n";
}
} // namespace

TEST(EndTagBalance, KeptAcrossChangesAnswersAsReadingAnew)
{
    Page page{Rows(20000)}; // about 1 MB, many chunks
    QRandomGenerator random(42);
    const char *tags[] = {"<div>", "<b>", "<td>", "<section>", "<li>"};
    const char *edits[] = {"</div>", "<div>", "x", "</b>", "<!-- ", " -->", "</td></tr>", "<script>", "</script>"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // An edit somewhere: typed text, a deletion, or a stretch replaced across chunks.
        const qsizetype at = random.bounded(int(page.text.size()));
        const int kind = random.bounded(3);
        if (kind == 0)
            page.replace(at, 0, edits[random.bounded(int(std::size(edits)))]);
        else if (kind == 1)
            page.replace(at, std::min<qsizetype>(random.bounded(20), page.text.size() - at), {});
        else
            page.replace(at, std::min<qsizetype>(random.bounded(200000), page.text.size() - at), edits[0]);
        // A start tag typed at a line's start, answered by the kept balance and by a fresh one.
        qsizetype line = page.text.lastIndexOf('\n', random.bounded(int(page.text.size()))) + 1;
        const QByteArrayView tag = tags[random.bounded(int(std::size(tags)))];
        page.replace(line, 0, tag);
        EndTagBalance fresh;
        EXPECT_EQ(page.type(line, tag, page.balance), page.type(line, tag, fresh));
    }
}

TEST(EndTagBalance, AChangeReadsItsChunkNotThePage)
{
    Page page{Rows(120000)}; // about 8 MB
    const qsizetype middle = page.text.indexOf("<tr>", page.text.size() / 2);
    page.replace(middle, 0, "<div>");
    EXPECT_TRUE(page.type(middle, "<div>", page.balance));
    EXPECT_GT(page.balance.chunksRead(), 100); // the first time, the whole page
    for (const char *typed : {"x", "<div>"}) {
        SCOPED_TRACE(typed);
        const qsizetype at = page.text.indexOf("<tr>", middle + 20);
        page.replace(at, 0, typed);
        page.replace(at + qstrlen(typed), 0, "<p>");
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(page.type(at + qstrlen(typed), "<p>", page.balance));
        std::printf("[ balance  ] decided in %.2f ms after typing \"%s\"\n", timer.nsecsElapsed() / 1e6, typed);
        // The chunk typed in, and at most the one after it to see that it starts as before.
        EXPECT_LE(page.balance.chunksRead(), 2);
    }
}

TEST(EndTagBalance, ReadFromACopyThenToldOfTheChangesSinceAnswersAsReadingAnew)
{
    Page page{Rows(60000)}; // about 4 MB
    const QByteArray copy = page.text;
    // Typing goes on while the copy is read: near the end, before the middle, a deletion.
    std::vector<std::array<qsizetype, 3>> since;
    const auto edit = [&](qsizetype at, qsizetype removed, QByteArrayView inserted) {
        page.replace(at, removed, inserted);
        since.push_back({at, removed, inserted.size()});
    };
    edit(page.text.size() - 20, 0, "<div>");
    edit(page.text.indexOf("<table>"), 0, "<p>A price list.</p>\r\n");
    const qsizetype row = page.text.indexOf("<tr>", page.text.size() / 3);
    edit(row, page.text.indexOf("<tr>", row + 1) - row, {});
    const qsizetype bold = page.text.indexOf("<b>", page.text.size() / 4);
    edit(bold, 3, "<i>"); // the length stays
    edit(page.text.indexOf("</b>", bold), 4, "</i>");
    page.balance = EndTagBalance::Read(copy);
    EXPECT_FALSE(page.balance.ready(page.text.size())); // it stands for the copy
    for (const auto &[at, removed, inserted] : since)
        page.balance.changed(at, removed, inserted);
    ASSERT_TRUE(page.balance.ready(page.text.size()));
    EndTagBalance fresh;
    const qsizetype middle = page.text.indexOf("<tr>", page.text.size() / 2);
    page.replace(middle, 0, "<section>");
    EXPECT_EQ(page.type(middle, "<section>", page.balance), page.type(middle, "<section>", fresh));
    // The first decision reads the chunks changed and the one typed in, not the page's sixty-odd.
    EXPECT_LE(page.balance.chunksRead(), int(since.size()) + 3);
    const qsizetype end = page.text.lastIndexOf("<div>");
    EXPECT_EQ(page.type(end, "<div>", page.balance), page.type(end, "<div>", fresh));
    EXPECT_EQ(page.type(row, "<td>", page.balance), page.type(row, "<td>", fresh));
    EXPECT_EQ(page.type(bold + 3, "<b>", page.balance), page.type(bold + 3, "<b>", fresh));
}
