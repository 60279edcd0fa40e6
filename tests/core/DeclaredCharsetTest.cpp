// SPDX-License-Identifier: GPL-3.0-or-later
// The charset a page declares in its first 1,024 bytes, found as a browser's prescan finds it.
#include "core/text/DeclaredCharset.h"

#include <gtest/gtest.h>

// Gives DeclaredCharset small pages and compares the label it returns. Labels come back in lower
// case, without quotes or surrounding blanks, and an empty label means no declaration was found. A
// content attribute counts only together with http-equiv, in either order.
TEST(DeclaredCharset, FoundAsABrowserFindsIt)
{
    // The tag starts inside the first 1,024 bytes but does not end there: after 1,020 spaces only
    // "<met" fits, so no charset may be reported.
    const QByteArray far = QByteArray(1020, ' ') + "<meta charset=koi8-r>";
    const struct {
        const char *name;
        QByteArray page;
        QByteArray label;
    } cases[] = {
        {"meta charset quoted", "<html><head><meta charset=\"Shift_JIS\">", "shift_jis"},
        {"meta charset bare, then more", "<META CHARSET=koi8-r><title>", "koi8-r"},
        {"meta charset single-quoted with blanks", "<meta  charset = ' windows-1251 ' />", "windows-1251"},
        {"http-equiv form", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-15\">",
         "iso-8859-15"},
        {"http-equiv after content", "<meta content='text/html;charset=\"euc-kr\"' http-equiv=content-type>", "euc-kr"},
        {"content without http-equiv", "<meta content=\"text/html; charset=koi8-r\">", ""},
        {"other meta tags first", "<meta name=viewport content=\"width=device-width\"><meta charset=gbk>", "gbk"},
        {"inside a comment", "<!-- <meta charset=koi8-r> --><p>", ""},
        {"a quoted > in another tag", "<a title=\"x > <meta charset=koi8-r>\">", ""},
        {"beyond the first 1,024 bytes", far, ""},
        {"none", "<p>plain</p>", ""},
        {"metal is not meta", "<metal charset=koi8-r>", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeclaredCharset(c.page), c.label) << c.name;
}
