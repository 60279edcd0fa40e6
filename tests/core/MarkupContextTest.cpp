// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor offers and writes as markup is typed, read from pictures of the caret: the text
// before "|" is what was there, the keys are typed at the caret one by one, the text after "|"
// stays after it.
#include "core/html/MarkupContext.h"
#include "core/html/EndTagBalance.h"
#include "core/html/HtmlFacts.h"

#include <gtest/gtest.h>

#include <QSet>

namespace
{
using Kind = MarkupContext::Offer::Kind;

// The two halves of a page around the caret. The bar itself is in neither, so the caret's offset
// in the joined text is the size of the first half.
struct Picture {
    QByteArray before;
    QByteArray after;
};

// Splits at the first bar, so a drawing needs one and cannot have another in the text before the
// caret. Both halves are copies and do not depend on the drawing afterwards.
Picture Read(QByteArrayView drawing)
{
    const qsizetype caret = drawing.indexOf('|');
    return {drawing.first(caret).toByteArray(), drawing.sliced(caret + 1).toByteArray()};
}

// Whether the page's balance wants the end tag of the element the ">" before the caret opened.
bool Wanted(EndTagBalance &balance, const QByteArray &text, qsizetype caret)
{
    // Only the text up to the caret is looked at, and the name comes back in the case it was typed
    // in. The bracket just typed must already be the last character.
    const QByteArray name = MarkupContext::OpenedBy(QByteArrayView(text).first(caret));
    // Hands out the range from "from" up to, but not including, "to" as a view into the text. The
    // balance asks for the pieces it wants to see, and they are valid only while the text lives.
    const auto read = [&](qsizetype from, qsizetype to) { return QByteArrayView(text).sliced(from, to - from); };
    // An empty name means that the bracket opened nothing to be closed; the balance is then not
    // asked at all.
    return !name.isEmpty() && balance.endTagWanted(read, text.size(), caret, name);
}

// Types the keys as the editor does with completion on: ">" writes the end tag after the caret
// when the page's balance wants it, "</" completes the end tag before it.
QByteArray Type(QByteArrayView drawing, QByteArrayView keys)
{
    Picture p = Read(drawing);
    // One key at a time, because each key has to see what the earlier ones caused. Typing two div
    // start tags gives one end tag after the first; at the second, two elements are open against
    // that single end tag, so another is put in front of it.
    for (char key : keys) {
        // The key goes in before anything is asked, as both completions look at text that already
        // ends with it.
        p.before += key;
        // New for each key, so an answer cannot depend on what was read for an earlier one.
        EndTagBalance balance;
        // An end tag for a start tag is put at the front of the text after the caret, which leaves
        // the caret between the two. A completed end tag joins the text before the caret, which
        // leaves the caret behind it. Any slash asks for a completion; where none fits, as in a
        // self-closed tag, the text is empty and nothing changes.
        if (key == '>' && Wanted(balance, p.before + p.after, p.before.size()))
            p.after.prepend("</" + MarkupContext::OpenedBy(p.before) + '>');
        else if (key == '/')
            p.before += MarkupContext::EndTagCompletion(p.before).text;
    }
    // Puts the bar back, so that the result can be compared with a picture that also shows where
    // the caret ended up.
    return p.before + '|' + p.after;
}

// Takes no more names than the list has, so a count beyond its size simply means the whole list.
std::string Joined(const QList<QByteArray> &names, qsizetype count)
{
    return names.first(std::min(count, names.size())).join(' ').toStdString();
}
} // namespace

TEST(MarkupContext, WritesEndTagsAsTagsAreTyped)
{
    // Keys that end a start tag ask whether the element lacks an end tag. In
    // second_section_gets_its_own two sections are open at the caret and one end tag follows, so
    // one is written. In end_tag_already_follows_on_the_line one is open and one follows, so none
    // is. In item_before_an_item the end tag below belongs to the later item and does not count
    // for the new one.
    const struct {
        const char *name;
        const char *picture;
        // A bracket and slash as keys ask for the innermost element still open. In
        // items_closed_implicitly the second item has ended the first, so one li is completed. In
        // paragraph_ended_by_a_block the div has ended the paragraph and is itself closed, so
        // nothing is open and the keys stay as typed. Script and style text still gets its end
        // tag, but a comment or a quoted value does not.
        const char *keys;
        const char *expected;
    } rows[] = {
        {"start_tag_gets_its_end_tag", "|", "<section>", "<section>|</section>"},
        {"in_the_case_it_was_typed_in", "|", "<SECTION>", "<SECTION>|</SECTION>"},
        {"mixed_case_kept", "|", "<Div>", "<Div>|</Div>"},
        {"with_attributes", "<a href=\"x\"|", ">", "<a href=\"x\">|</a>"},
        {"greater_than_in_a_value", "<a title=\"x > y\"|", ">", "<a title=\"x > y\">|</a>"},
        {"server_block_in_a_value", "<p title=\"<%= \"x\" %>\"|", ">", "<p title=\"<%= \"x\" %>\">|</p>"},
        {"prefixed_element", "<c:if test=\"x\"|", ">", "<c:if test=\"x\">|</c:if>"},
        {"script", "|", "<script>", "<script>|</script>"},
        {"void_element", "|", "<br>", "<br>|"},
        {"void_element_with_attributes", "|", "<img src=\"a.gif\">", "<img src=\"a.gif\">|"},
        {"older_void_element", "|", "<bgsound>", "<bgsound>|"},
        {"void_in_upper_case", "|", "<INPUT>", "<INPUT>|"},
        {"self_closed", "|", "<x/>", "<x/>|"},
        {"self_closed_after_attributes", "<jsp:include page=\"a.jsp\" /|", ">", "<jsp:include page=\"a.jsp\" />|"},
        {"end_tag_already_follows_on_the_line", "|</p>", "<p>", "<p>|</p>"},
        {"end_tag_in_other_case_follows", "|text</P>", "<p>", "<p>|text</P>"},
        {"end_tag_on_a_later_line", "|\r\n</p>", "<p>", "<p>|\r\n</p>"},
        {"longer_name_follows", "|</pre>", "<p>", "<p>|</p></pre>"},
        // By the balance of the page: the elements of the name open at the caret against the end
        // tags after it that close one of them.
        {"second_section_gets_its_own", "<section>X\r\n|</section>", "<section>",
         "<section>X\r\n<section>|</section></section>"},
        {"nested_same_name_inside_out", "|", "<div><div>", "<div><div>|</div></div>"},
        {"before_a_closed_element_of_the_name", "|<div>x</div>", "<div>", "<div>|</div><div>x</div>"},
        {"end_tag_far_below", "<body>\r\n<div>\r\n|\r\n<p>a</p>\r\n</div>\r\n</body>", "<div>",
         "<body>\r\n<div>\r\n<div>|</div>\r\n<p>a</p>\r\n</div>\r\n</body>"},
        {"end_tag_in_a_comment_does_not_count", "|<!-- </p> -->", "<p>", "<p>|</p><!-- </p> -->"},
        {"item_before_an_item", "<ul>\r\n|\r\n<li>b</li>\r\n</ul>", "<li>",
         "<ul>\r\n<li>|</li>\r\n<li>b</li>\r\n</ul>"},
        {"closed_by_the_end_tag_of_its_parent_below", "<ul>|</ul>", "<li>", "<ul><li>|</li></ul>"},
        {"inside_a_quoted_value", "<a title=\"|", "<b>", "<a title=\"<b>|"},
        {"inside_a_comment", "<!-- |", "<b>", "<!-- <b>|"},
        {"inside_a_script", "<script>if (a |", "<b>", "<script>if (a <b>|"},
        {"inside_a_server_block", "<% if (a |", "<b>", "<% if (a <b>|"},
        {"greater_than_in_text", "a |", ">", "a >|"},
        {"items_closed_implicitly", "<ul><li>a<li>b|", "</", "<ul><li>a<li>b</li>|"},
        {"the_list_after_its_item", "<ul><li>a</li>|", "</", "<ul><li>a</li></ul>|"},
        {"inner_list_closed", "<ul><li><ul><li>a</ul>|", "</", "<ul><li><ul><li>a</ul></li>|"},
        {"paragraph_ended_by_a_block", "<p>a<div>b</div>|", "</", "<p>a<div>b</div></|"},
        {"block_inside_a_paragraph", "<p>a<div>b|", "</", "<p>a<div>b</div>|"},
        {"cells", "<table><tr><td>a<td>b|", "</", "<table><tr><td>a<td>b</td>|"},
        {"row_after_its_cell", "<table><tr><td>a</td>|", "</", "<table><tr><td>a</td></tr>|"},
        {"row_ends_the_row_before", "<table><tr><td>a<tr>|", "</", "<table><tr><td>a<tr></tr>|"},
        {"options", "<select><option>a<option>b|", "</", "<select><option>a<option>b</option>|"},
        {"definitions", "<dl><dt>a<dd>b|", "</", "<dl><dt>a<dd>b</dd>|"},
        {"written_case_kept", "<DIV>x|", "</", "<DIV>x</DIV>|"},
        {"void_elements_skipped", "<p><br>a<img src=x/>|", "</", "<p><br>a<img src=x/></p>|"},
        {"server_block_skipped", "<p>a<% if (x) %>b|", "</", "<p>a<% if (x) %>b</p>|"},
        {"script_text", "<script>if (a |", "</", "<script>if (a </script>|"},
        {"style_sheet_text", "<style>p {}|", "</", "<style>p {}</style>|"},
        {"end_tag_in_a_comment", "<p><!-- a|", "</", "<p><!-- a</|"},
        {"end_tag_in_a_value", "<p><a title=\"|", "</", "<p><a title=\"</|"},
        {"nothing_open", "a|", "</", "a</|"},
    };
    for (const auto &row : rows) {
        // Adds the row's name to a failure, since the rows share one expectation and its line
        // alone would not tell which one failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Type(row.picture, row.keys).toStdString(), row.expected);
    }
}

TEST(MarkupContext, OffersWhatFitsWhereTheCaretStands)
{
    // The order of the names is part of what is checked. Inside a list li comes before the
    // alphabetical a and abbr, and current names come before older ones, so bgsound follows
    // button. Filtering ignores case, but names in the typed case come first: "Ou" gives Ouml,
    // then ouml.
    const struct {
        const char *name;
        // Ends at the bar in these rows, as the offer is made from the text before the caret
        // alone.
        const char *picture;
        // The kind can change within one value. In a link, "a?x=1" followed by an ampersand and
        // "am" asks for entities; once the entity is finished by its semicolon, the value is a
        // file again and is typed as a whole. An ampersand with a blank after it asks for nothing.
        Kind kind;
        // The part already written of what is offered, in the case it was typed in. For files it
        // is the value so far, such as "img/"; for a further word in a list of words it is empty
        // again.
        const char *typed = "";
        // Separated by blanks. Left empty, it does not skip the check but demands a list without
        // names, as for a prefix that nothing matches or for files, where the offer gives only the
        // typed path.
        const char *first = "";  // the names the list begins with
        // A single name, not a list. Left empty, nothing is checked. It shows, for example, that
        // an attribute already written in the tag is not offered again.
        const char *absent = ""; // a name it must not hold
        // HTML names are expected in lower case however they were typed, while jsp:useBean keeps
        // its capital. In a directive this is the directive's name, such as page or include.
        const char *element = "";
        // For a path inside a style sheet or a style attribute this is "url", as there the path
        // belongs to the url and not to an attribute.
        const char *attribute = "";
    } rows[] = {
        {"element_names_after_a_bracket", "<|", Kind::Elements, "", "a abbr address"},
        {"list_items_first_in_a_list", "<ul><|", Kind::Elements, "", "li a abbr"},
        {"list_items_first_after_an_open_item", "<ul><li>a<|", Kind::Elements, "", "li a"},
        {"rows_first_in_a_table", "<table><|", Kind::Elements, "", "tr tbody thead tfoot caption colgroup"},
        {"options_first_in_a_select", "<select><o|", Kind::Elements, "o", "option optgroup object ol output"},
        {"names_filtered_by_what_is_typed", "<l|", Kind::Elements, "l", "label legend li link listing"},
        {"older_names_after_current_ones", "<b|", Kind::Elements, "b",
         "b base bdi bdo blockquote body br button bgsound"},
        {"typed_in_upper_case", "<A|", Kind::Elements, "A", "a abbr address"},
        {"no_element_matches", "<qq|", Kind::Elements, "qq", ""},
        {"attributes_after_a_blank", "<a |", Kind::Attributes, "", "href target download", "", "a"},
        {"attributes_filtered", "<a href=\"x\" t|", Kind::Attributes, "t", "target type tabindex title translate",
         "href", "a"},
        {"written_attributes_left_out", "<a href=\"x\" |", Kind::Attributes, "", "target", "href", "a"},
        {"older_attributes_after_global_ones", "<body b|", Kind::Attributes, "b", "bgcolor background", "", "body"},
        {"after_an_unquoted_value", "<td width=5 |", Kind::Attributes, "", "colspan rowspan headers", "width", "td"},
        {"element_in_upper_case", "<TD |", Kind::Attributes, "", "colspan", "", "td"},
        {"input_types", "<input type=\"|", Kind::Values, "", "text hidden search", "", "input", "type"},
        {"values_filtered", "<input type=\"ch|", Kind::Values, "ch", "checkbox", "text", "input", "type"},
        {"single_quotes", "<button type='|", Kind::Values, "", "submit reset button", "", "button", "type"},
        {"targets", "<a href=\"x\" target=\"|", Kind::Values, "", "_blank _self _parent _top", "", "a", "target"},
        {"word_lists_offer_the_next_word", "<link rel=\"stylesheet |", Kind::Values, "", "stylesheet icon", "", "link",
         "rel"},
        {"methods", "<form method=\"|", Kind::Values, "", "get post dialog", "", "form", "method"},
        {"global_values", "<p dir=\"|", Kind::Values, "", "ltr rtl auto", "", "p", "dir"},
        {"values_keep_their_case", "<ol type=\"|", Kind::Values, "", "1 a A i I", "", "ol", "type"},
        {"files_of_a_link", "<a href=\"img/|", Kind::Files, "img/", "", "", "a", "href"},
        {"files_of_an_image", "<IMG SRC=\"|", Kind::Files, "", "", "", "img", "src"},
        {"files_of_a_form", "<form action=\"|", Kind::Files, "", "", "", "form", "action"},
        {"files_from_the_root", "<a href=\"/img/|", Kind::Files, "/img/", "", "", "a", "href"},
        {"files_of_a_style_attribute_url", "<p style=\"background: url(/img/|", Kind::Files, "/img/", "", "", "p",
         "url"},
        {"files_of_a_quoted_url", "<style>p { background: url('../|", Kind::Files, "../", "", "", "style", "url"},
        {"url_finished", "<style>p { background: url(a.gif) |", Kind::None},
        {"style_attribute_without_url", "<p style=\"color: |", Kind::None},
        {"files_of_an_include_from_the_root", "<!--#include virtual=\"/inc/|", Kind::Files, "/inc/", "", "", "include",
         "virtual"},
        {"files_of_a_jsp_include_action", "<jsp:include page=\"/|", Kind::Files, "/", "", "", "jsp:include", "page"},
        {"free_value", "<p class=\"|", Kind::None},
        {"free_value_title", "<p title=\"a|", Kind::None},
        {"entities_after_an_ampersand", "&|", Kind::Entities, "", "amp lt gt quot apos nbsp"},
        {"entities_filtered", "caf&eac|", Kind::Entities, "eac", "eacute Eacute"},
        {"entities_in_the_case_typed_first", "&Ou|", Kind::Entities, "Ou", "Ouml ouml"},
        {"ampersand_with_a_blank_after", "a & b|", Kind::None},
        {"entities_in_a_link", "<a href=\"a?x=1&am|", Kind::Entities, "am", "amp", "", "a", "href"},
        {"entities_in_a_free_value", "<p title='Tom &|", Kind::Entities, "", "amp lt gt", "", "p", "title"},
        {"entities_in_an_unquoted_value", "<A HREF=a?x=1&|", Kind::Entities, "", "amp lt", "", "a", "href"},
        {"entities_in_a_value_of_fixed_words", "<input type=\"&q|", Kind::Entities, "q", "quot", "", "input", "type"},
        {"ampersand_with_a_blank_after_in_a_value", "<p title=\"a & b|", Kind::None},
        {"files_again_after_an_entity", "<a href=\"a?x=1&amp;y=|", Kind::Files, "a?x=1&amp;y=", "", "", "a", "href"},
        {"no_entities_in_a_directive_value", "<!--#include virtual=\"a?x&|", Kind::Files, "a?x&", "", "", "include",
         "virtual"},
        {"text", "plain text|", Kind::None},
        {"text_after_a_tag", "<a href=\"x\">|", Kind::None},
        {"text_in_an_element", "<p>text|", Kind::None},
        {"slash_of_an_empty_tag", "<br /|", Kind::None},
        {"end_tag", "</l|", Kind::None},
        {"bracket_in_a_comment", "<!-- <|", Kind::None},
        {"ampersand_in_a_comment", "<!-- &|", Kind::None},
        {"bracket_in_a_script", "<script>if (a <|", Kind::None},
        {"ampersand_in_a_style_sheet", "<style>&|", Kind::None},
        {"ampersand_just_after_a_script_tag", "<script>&|", Kind::None},
        {"bracket_in_a_server_block", "<% x <|", Kind::None},
        {"server_block_in_a_tag", "<a href=<%= x |", Kind::None},
        {"jsp_directives", "<%@ |", Kind::JspDirectives, "", "page include taglib"},
        {"jsp_directive_typed", "<%@ pa|", Kind::JspDirectives, "pa", "page"},
        {"jsp_directive_attributes", "<%@ page |", Kind::DirectiveAttributes, "", "import contentType", "", "page"},
        {"jsp_directive_values", "<%@ page session=\"|", Kind::DirectiveValues, "", "true false", "", "page",
         "session"},
        {"jsp_include_file", "<%@ include file=\"|", Kind::Files, "", "", "", "include", "file"},
        {"jsp_actions", "<jsp:|", Kind::JspActions, "", "include forward param"},
        {"jsp_action_typed", "<jsp:use|", Kind::JspActions, "use", "useBean"},
        {"jsp_action_attributes", "<jsp:useBean |", Kind::Attributes, "", "id scope class", "lang", "jsp:useBean"},
        {"jsp_action_values", "<jsp:useBean scope=\"|", Kind::Values, "", "page request session application", "",
         "jsp:useBean", "scope"},
        {"include_directives", "<!--#|", Kind::SsiDirectives, "", "include echo config"},
        {"include_attributes", "<!--#include |", Kind::DirectiveAttributes, "", "virtual file", "", "include"},
        {"include_files", "<!--#include virtual=\"inc/|", Kind::Files, "inc/", "", "", "include", "virtual"},
        {"include_values", "<!--#config sizefmt=\"|", Kind::DirectiveValues, "", "bytes abbrev", "", "config",
         "sizefmt"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const MarkupContext::Offer offer = MarkupContext::OfferAt(Read(row.picture).before);
        // Compared as numbers, so that a failure prints something readable for the enum.
        EXPECT_EQ(int(offer.kind), int(row.kind));
        // Where nothing is offered, only the kind is laid down; the other fields are left open.
        if (row.kind == Kind::None)
            continue;
        EXPECT_EQ(offer.typed.toStdString(), row.typed);
        const QList<QByteArray> first = QByteArray(row.first).split(' ');
        // Three names in the row mean that the first three offered are compared and the rest
        // ignored. Splitting an empty text still gives one empty item, so its size would not serve
        // there; 99 joins up to 99 names instead, and the result is empty only if nothing is
        // offered.
        EXPECT_EQ(Joined(offer.names, QByteArrayView(row.first).isEmpty() ? 99 : first.size()), row.first);
        if (*row.absent) {
            EXPECT_FALSE(offer.names.contains(row.absent));
        }
        EXPECT_EQ(offer.element.toStdString(), row.element);
        EXPECT_EQ(offer.attribute.toStdString(), row.attribute);
    }
}

// The user's choice of upper or lower case may only reach names in which case has no meaning.
TEST(MarkupContext, OnlyElementAndAttributeNamesTakeTheTagCase)
{
    EXPECT_TRUE(MarkupContext::OfferAt("<t").followsTagCase());
    EXPECT_TRUE(MarkupContext::OfferAt("<td ").followsTagCase());
    // The same kind of offer as for td in the line before, so the answer has to look at the
    // element as well: names in JSP actions are case-sensitive.
    EXPECT_FALSE(MarkupContext::OfferAt("<jsp:useBean ").followsTagCase());
    EXPECT_FALSE(MarkupContext::OfferAt("<input type=\"").followsTagCase());
    // Case tells entities apart: eacute and Eacute are two different letters.
    EXPECT_FALSE(MarkupContext::OfferAt("&e").followsTagCase());
}

TEST(MarkupContext, EnterKeepsTheIndentation)
{
    // The indentation of the line left is kept, and a start tag still open adds one step. Void
    // elements, closed elements and a bracket in plain text add none, and neither does body,
    // although its end tag still moves down.
    const struct {
        const char *name;
        const char *picture; // the line left, "|" where Enter was pressed
        // Everything the new line starts with, the kept part included. Two blanks before an open
        // div give ten with the default unit: its step is a tab, which is written as eight blanks
        // after an indentation made of blanks.
        const char *indent;
        // What goes in behind the caret, so that a matching end tag gets a line of its own at the
        // old indentation: with one tab before the ul, the caret's line gets two tabs and the end
        // tag's line one. An end tag of another element stays where it is.
        const char *after = "";
        // Left out, it is the default unit, whose step is a tab after an indentation of tabs or
        // none.
        IndentUnit unit = {};
    } rows[] = {
        {"blanks_kept", "  <p>text|", "  "},
        {"tabs_kept", "\t\t<p>text|", "\t\t"},
        {"blank_line", "\t|", "\t"},
        {"no_indentation", "text|", ""},
        {"one_step_after_an_open_start_tag", "\t<ul>|", "\t\t"},
        {"end_tag_after_the_caret_goes_down", "\t<ul>|</ul>", "\t\t", "\r\n\t"},
        {"in_two_spaces", "  <div>|</div>", "    ", "\r\n  ", {false, 2, 8, false}},
        {"spaces_in_a_tab_page_stay_spaces", "  <div>|", "          ", "", {}},
        {"tab_page_that_mixes_already", "  <div>|", "  \t", "", {true, 1, 8, true}},
        {"other_end_tag_stays", "<ul>|</ol>", "\t"},
        {"void_element", "<br>|", ""},
        {"closed_element", "<p>a</p>|", ""},
        {"page_elements", "<body>|", ""},
        {"page_elements_end_tag_goes_down", "<body>|</body>", "", "\r\n"},
        {"bracket_in_text", "a > b|", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Picture p = Read(row.picture);
        // Takes both halves, unlike OfferAt, because only the text after the caret shows whether
        // the end tag has to move down.
        const MarkupContext::LineStart start = MarkupContext::NewLineAt(p.before, p.after, row.unit);
        EXPECT_EQ(start.indent.toStdString(), row.indent);
        EXPECT_EQ(start.after.toStdString(), row.after);
    }
}

TEST(HtmlFacts, EntitiesStandForTheirCharacters)
{
    // Picks the places where a table of codes easily slips. nbsp and yuml are the two ends of the
    // upper half of Latin-1. In the Greek capitals Unicode leaves 0x3A2 free, so Sigma, the 18th
    // letter, is 0x3A3 and not 0x391 + 17 = 0x3A2; among the small letters sigmaf fills that gap
    // at 0x3C2.
    const struct {
        const char *name;
        char32_t code;
    } rows[] = {{"amp", 0x26},    {"nbsp", 0xA0},     {"times", 0xD7},  {"eacute", 0xE9},  {"yuml", 0xFF},
                {"Alpha", 0x391}, {"Sigma", 0x3A3},   {"Omega", 0x3A9}, {"sigmaf", 0x3C2}, {"omega", 0x3C9},
                {"euro", 0x20AC}, {"hellip", 0x2026}, {"diams", 0x2666}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // One result is kept for both ends of the search, since iterators may only be compared
        // within the same container.
        const auto &all = HtmlFacts::Entities();
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const HtmlFacts::Entity &e) { return e.name == row.name; });
        // Must end the test here, because the next line reads through the iterator, which is not
        // allowed at the end of the list.
        ASSERT_NE(found, all.end());
        EXPECT_EQ(found->code, row.code);
    }
}

TEST(HtmlFacts, EachNameOnce)
{
    // The sets hold views and not copies, so the names must stay in place until the test ends.
    // They compare by case, which lets eacute and Eacute count as two names.
    QSet<QByteArrayView> entities, elements;
    for (const HtmlFacts::Entity &e : HtmlFacts::Entities()) {
        // Asked before the name goes in; the other way round each name would be reported as its
        // own duplicate.
        EXPECT_FALSE(entities.contains(e.name)) << e.name.toByteArray().toStdString();
        entities.insert(e.name);
    }
    for (QByteArrayView name : HtmlFacts::ElementNames()) {
        EXPECT_FALSE(elements.contains(name)) << name.toByteArray().toStdString();
        elements.insert(name);
    }
    // Counts distinct names, so an entity lost while another was entered twice shows up here as
    // well. Adding an entity means raising this number.
    EXPECT_EQ(entities.size(), 253);
}

TEST(HtmlFacts, VoidElements)
{
    // IMG shows that case is ignored, and bgsound that older elements are included.
    for (const char *name : {"br", "IMG", "input", "meta", "link", "hr", "bgsound", "param", "wbr"})
        EXPECT_TRUE(HtmlFacts::IsVoid(name)) << name;
    // "embedded" begins with the name of the void element embed, so a comparison of beginnings
    // would fail here; the empty name has to give false as well.
    for (const char *name : {"p", "section", "embedded", "applet", "script", ""})
        EXPECT_FALSE(HtmlFacts::IsVoid(name)) << name;
}
