// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/HtmlFacts.h"

#include "core/html/HtmlElementTable.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace
{
// Words of a table cell, as views of the literal (so they live as long as the program).
QList<QByteArrayView> Words(const char *text)
{
    // Splits on spaces only and copies no text, so the argument has to outlive the returned views.
    // An empty or null text gives an empty list.
    QList<QByteArrayView> words;
    const QByteArrayView all(text);
    qsizetype at = 0;
    while (at < all.size()) {
        // Runs of spaces are skipped, so the gaps left where literal pieces are joined can hold
        // more than one space without producing empty words.
        while (at < all.size() && all[at] == ' ')
            ++at;
        qsizetype end = at;
        while (end < all.size() && all[end] != ' ')
            ++end;
        // With spaces at the end of the text, the skip above reaches the end and leaves end equal
        // to at. Without this test the list would close with an empty word.
        if (end > at)
            words.append(all.sliced(at, end - at));
        at = end;
    }
    return words;
}

bool Same(QByteArrayView a, QByteArrayView b)
{
    // Qt folds only the ASCII letters here, which is enough for tag and attribute names. Bytes of
    // other letters have to match exactly.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the word is one of the list's, in any letter case. The scans ask this for every tag, so
// each list is made a set once.
bool Among(QByteArrayView word, const char *list)
{
    // The key is the address of the list, not its text, so callers must pass a string that lives
    // as long as the program and never changes. A reused buffer would be answered from the set
    // made for its earlier content. Each thread builds sets of its own, so no lock is needed.
    thread_local QHash<const char *, QSet<QByteArray>> sets;
    auto set = sets.constFind(list);
    if (set == sets.constEnd()) {
        QSet<QByteArray> words;
        // The table words are lowered as they go in, because the lookup below compares in lower
        // case. A list with camel case such as "errorPage" would otherwise never match.
        for (QByteArrayView w : Words(list))
            words.insert(w.toByteArray().toLower());
        set = sets.insert(list, words);
    }
    // Tags are mostly typed in lower case, so the common path looks up the caller's bytes without
    // copying them. Only a word with an ASCII capital pays for a lowered copy: "tbody" is wrapped
    // as it is, "TBODY" is converted first.
    const bool lower = std::none_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    // The raw wrapper borrows the word's bytes and lasts only for this lookup. It must not be
    // stored in a set, which would then point at text the caller may free.
    return set->contains(lower ? QByteArray::fromRawData(word.data(), word.size()) : word.toByteArray().toLower());
}

// Attribute lists mark the attributes that stand alone with a trailing "!".
QByteArrayView Bare(QByteArrayView attribute)
{
    // "hidden!" gives "hidden" and "class" comes back unchanged. The result still views the same
    // literal, one byte shorter.
    return attribute.endsWith('!') ? attribute.chopped(1) : attribute;
}

// Adjacent literals are joined without a separator, so each piece but the last needs its closing
// space. Dropping the one after "wbr" would make the single word "wbrbasefont" and lose both
// names.
constexpr const char *VoidElements = "area base br col embed hr img input link meta source track wbr "
                                     "basefont bgsound frame isindex keygen param";

// Joined to the row of every element except the jsp: actions. The "!" must touch its attribute,
// since a mark set apart by a space would become a word of its own.
constexpr const char *GlobalAttributes =
    "accesskey autocapitalize autocorrect autofocus! class contenteditable dir draggable enterkeyhint hidden! id "
    "inert! "
    "inputmode is itemid itemprop itemref itemscope! itemtype lang nonce popover slot spellcheck style tabindex title "
    "translate writingsuggestions onclick ondblclick onmousedown onmouseup onmouseover onmouseout onmousemove "
    "onkeydown onkeyup onkeypress onfocus onblur onchange oninput onsubmit onreset onselect onerror";

// Parents whose children are fixed, with those children.
const struct {
    // Looked up from the top in any letter case, and the first row with the parent's name is used,
    // so a parent's children all have to stand in one row.
    const char *parent;
    const char *children;
} Children[] = {
    {"ul", "li"},
    {"ol", "li"},
    {"menu", "li"},
    {"dir", "li"},
    {"dl", "dt dd div"},
    {"table", "tr tbody thead tfoot caption colgroup"},
    {"thead", "tr"},
    {"tbody", "tr"},
    {"tfoot", "tr"},
    {"tr", "td th"},
    {"colgroup", "col"},
    {"select", "option optgroup hr"},
    {"optgroup", "option"},
    {"datalist", "option"},
    {"html", "head body"},
    {"head", "title meta link style script base noscript template"},
    {"picture", "source img"},
    {"audio", "source track"},
    {"video", "source track"},
    {"ruby", "rt rp"},
    {"details", "summary"},
    {"fieldset", "legend"},
    {"figure", "figcaption"},
    {"hgroup", "h1 h2 h3 h4 h5 h6 p"},
    {"map", "area"},
    {"object", "param"},
    {"applet", "param"},
    {"frameset", "frame frameset noframes"},
};

// The elements that act as walls when a start tag looks down the open elements for one it ends.
constexpr const char *Special =
    "address applet area article aside base basefont bgsound blockquote body br button caption center col colgroup "
    "dd details dir div dl dt embed fieldset figcaption figure footer form frame frameset h1 h2 h3 h4 h5 h6 head "
    "header hgroup hr html iframe img input keygen li link listing main marquee menu meta nav noembed noframes "
    "noscript object ol p param plaintext pre script search section select source style summary table tbody td "
    "template textarea tfoot th thead title tr track ul wbr xmp";
// The walls for a start tag that would end an open p: a p outside a table cell or a button stays
// open when a block element starts inside it.
constexpr const char *ButtonScope = "applet caption html table td th marquee object template button";
// The walls for table parts. A td typed in an inner table stops at that table and does not end the
// cell that holds it.
constexpr const char *TableScope = "html table template";
// Start tags that end an open p.
constexpr const char *EndsParagraph =
    "address article aside blockquote center details dialog dir div dl fieldset figcaption figure footer form h1 h2 "
    "h3 h4 h5 h6 header hgroup hr main menu nav ol p pre search section summary table ul listing xmp plaintext li "
    "dd dt";

// Attributes with fixed values: the elements they belong to ("*" for any), the attribute, the values.
const struct {
    // Order matters, because ValuesOf takes the first row that fits. Rows for named elements have
    // to stand above the "*" row of the same attribute: align on an img gives "top middle bottom"
    // and so on, while align on a td falls through to "left center right justify". Put above them,
    // the "*" row would hide the others.
    const char *elements;
    const char *attribute;
    const char *values;
} Values[] = {
    {"input", "type",
     "text hidden search tel url email password date month week time datetime-local number range color checkbox "
     "radio file submit image reset button"},
    {"button", "type", "submit reset button"},
    {"ol", "type", "1 a A i I"},
    {"li", "type", "1 a A i I disc circle square"},
    {"ul", "type", "disc circle square"},
    {"script", "type", "module importmap text/javascript"},
    {"style link", "type", "text/css"},
    {"a area base form", "target", "_blank _self _parent _top"},
    {"button input", "formtarget", "_blank _self _parent _top"},
    {"a area", "rel",
     "alternate author bookmark external help license next nofollow noopener noreferrer opener prev search tag"},
    {"form", "rel", "external help license next nofollow noopener noreferrer opener prev search"},
    {"link", "rel",
     "stylesheet icon alternate canonical author dns-prefetch expect help manifest modulepreload license next "
     "pingback preconnect prefetch preload prev privacy-policy search terms-of-service"},
    {"link", "as", "audio document embed fetch font image object script style track video worker"},
    {"form", "method", "get post dialog"},
    {"button input", "formmethod", "get post dialog"},
    {"form", "enctype", "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"button input", "formenctype", "application/x-www-form-urlencoded multipart/form-data text/plain"},
    {"form", "autocomplete", "on off"},
    {"input select textarea", "autocomplete",
     "on off name given-name family-name email username new-password current-password one-time-code organization "
     "street-address postal-code country tel url bday"},
    {"area", "shape", "rect circle poly default"},
    {"img", "decoding", "sync async auto"},
    {"img iframe", "loading", "lazy eager"},
    {"img link script", "fetchpriority", "high low auto"},
    {"audio video", "preload", "none metadata auto"},
    {"track", "kind", "subtitles captions descriptions chapters metadata"},
    {"textarea", "wrap", "soft hard"},
    {"th td", "scope", "row col rowgroup colgroup"},
    {"meta", "name",
     "viewport description keywords author generator application-name referrer theme-color color-scheme robots"},
    {"meta", "http-equiv",
     "content-type content-language default-style refresh set-cookie x-ua-compatible content-security-policy"},
    {"meta", "charset", "utf-8"},
    {"iframe", "sandbox",
     "allow-downloads allow-forms allow-modals allow-orientation-lock allow-pointer-lock allow-popups "
     "allow-popups-to-escape-sandbox allow-presentation allow-same-origin allow-scripts allow-top-navigation "
     "allow-top-navigation-by-user-activation allow-top-navigation-to-custom-protocols"},
    {"button input", "popovertargetaction", "toggle show hide"},
    {"template", "shadowrootmode", "open closed"},
    {"iframe frame", "scrolling", "auto yes no"},
    {"iframe frame", "frameborder", "0 1"},
    {"embed", "autostart", "true false"},
    {"embed bgsound marquee", "loop", "infinite"},
    {"marquee", "behavior", "scroll slide alternate"},
    {"marquee", "direction", "left right up down"},
    {"img applet embed iframe object input", "align",
     "top middle bottom left right baseline absmiddle absbottom texttop"},
    {"*", "align", "left center right justify"},
    {"*", "valign", "top middle bottom baseline"},
    {"*", "crossorigin", "anonymous use-credentials"},
    {"*", "referrerpolicy",
     "no-referrer no-referrer-when-downgrade same-origin origin strict-origin origin-when-cross-origin "
     "strict-origin-when-cross-origin unsafe-url"},
    {"*", "dir", "ltr rtl auto"},
    {"*", "translate", "yes no"},
    {"*", "contenteditable", "true false plaintext-only"},
    {"*", "draggable", "true false"},
    {"*", "spellcheck", "true false"},
    {"*", "autocapitalize", "on off none sentences words characters"},
    {"*", "autocorrect", "on off"},
    {"*", "inputmode", "none text tel url email numeric decimal search"},
    {"*", "enterkeyhint", "enter done go next previous search send"},
    {"*", "popover", "auto manual hint"},
    {"*", "writingsuggestions", "true false"},
    {"jsp:useBean", "scope", "page request session application"},
    {"jsp:include", "flush", "true false"},
};

// Matched by attribute name alone, whatever the element, and in any letter case. It serves HTML
// attributes as well as those of server directives, such as virtual and errorPage.
constexpr const char *FileAttributes = "href src action formaction background poster data file virtual page errorPage";
constexpr const char *WordListAttributes = "rel class sandbox headers ping";

// The Latin-1 letters and signs, from U+00A0 on, one name each.
constexpr const char *Latin1 =
    "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn sup2 sup3 acute "
    "micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde Auml Aring AElig "
    "Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash "
    "Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute "
    "ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc "
    "uuml yacute thorn yuml";
// The Greek capitals from U+0391 (U+03A2 has none) and small letters from U+03B1.
constexpr const char *GreekCapitals =
    "Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu Nu Xi Omicron Pi Rho - Sigma Tau Upsilon "
    "Phi Chi Psi Omega";
// Here every code has a name, so no "-" is needed: rho falls on U+03C1, sigmaf on U+03C2 and sigma
// on U+03C3. Inserting or dropping a name would shift the code of each one after it.
constexpr const char *GreekSmall = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
                                   "pi rho sigmaf sigma tau upsilon phi chi psi omega";

// These two tables give each code explicitly, so their rows can be reordered or added to without
// changing any other entity, unlike the lists above whose codes come from position.
const struct {
    const char *name;
    char32_t code;
} Markup[] = {{"amp", 0x26}, {"lt", 0x3C}, {"gt", 0x3E}, {"quot", 0x22}, {"apos", 0x27}},
  Others[] = {
      {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},   {"scaron", 0x161},   {"Yuml", 0x178},
      {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},    {"thetasym", 0x3D1}, {"upsih", 0x3D2},
      {"piv", 0x3D6},     {"ensp", 0x2002},   {"emsp", 0x2003},    {"thinsp", 0x2009},  {"zwnj", 0x200C},
      {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},     {"ndash", 0x2013},   {"mdash", 0x2014},
      {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},   {"ldquo", 0x201C},   {"rdquo", 0x201D},
      {"bdquo", 0x201E},  {"dagger", 0x2020}, {"Dagger", 0x2021},  {"bull", 0x2022},    {"hellip", 0x2026},
      {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},   {"lsaquo", 0x2039},  {"rsaquo", 0x203A},
      {"oline", 0x203E},  {"frasl", 0x2044},  {"euro", 0x20AC},    {"image", 0x2111},   {"weierp", 0x2118},
      {"real", 0x211C},   {"trade", 0x2122},  {"alefsym", 0x2135}, {"larr", 0x2190},    {"uarr", 0x2191},
      {"rarr", 0x2192},   {"darr", 0x2193},   {"harr", 0x2194},    {"crarr", 0x21B5},   {"lArr", 0x21D0},
      {"uArr", 0x21D1},   {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},    {"forall", 0x2200},
      {"part", 0x2202},   {"exist", 0x2203},  {"empty", 0x2205},   {"nabla", 0x2207},   {"isin", 0x2208},
      {"notin", 0x2209},  {"ni", 0x220B},     {"prod", 0x220F},    {"sum", 0x2211},     {"minus", 0x2212},
      {"lowast", 0x2217}, {"radic", 0x221A},  {"prop", 0x221D},    {"infin", 0x221E},   {"ang", 0x2220},
      {"and", 0x2227},    {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},     {"int", 0x222B},
      {"there4", 0x2234}, {"sim", 0x223C},    {"cong", 0x2245},    {"asymp", 0x2248},   {"ne", 0x2260},
      {"equiv", 0x2261},  {"le", 0x2264},     {"ge", 0x2265},      {"sub", 0x2282},     {"sup", 0x2283},
      {"nsub", 0x2284},   {"sube", 0x2286},   {"supe", 0x2287},    {"oplus", 0x2295},   {"otimes", 0x2297},
      {"perp", 0x22A5},   {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},   {"lfloor", 0x230A},
      {"rfloor", 0x230B}, {"lang", 0x27E8},   {"rang", 0x27E9},    {"loz", 0x25CA},     {"spades", 0x2660},
      {"clubs", 0x2663},  {"hearts", 0x2665}, {"diams", 0x2666},
};

// Both tables share this row type, so the same lookups serve JSP and server-side includes. An
// empty attribute string marks a directive that is known but takes no attributes.
const struct {
    const char *directive;
    const char *attributes;
} JspDirectiveRows[] =
    {
        {"page",
         "import contentType pageEncoding language session buffer autoFlush isThreadSafe info errorPage isErrorPage "
         "isELIgnored trimDirectiveWhitespaces extends"},
        {"include", "file"},
        {"taglib", "prefix uri tagdir"},
},
  SsiDirectiveRows[] = {
      {"include", "virtual file"},
      {"echo", "var encoding"},
      {"config", "errmsg sizefmt timefmt echomsg"},
      {"exec", "cmd cgi"},
      {"fsize", "virtual file"},
      {"flastmod", "virtual file"},
      {"printenv", ""},
      {"set", "var value encoding"},
      {"if", "expr"},
      {"elif", "expr"},
      {"else", ""},
      {"endif", ""},
};

// A row applies only when kind, directive and attribute all agree in exact letter case. The same
// attribute can therefore have different values, or none, under another directive.
const struct {
    const char *kind;
    const char *directive;
    const char *attribute;
    const char *values;
} DirectiveValueRows[] = {
    {"jsp", "page", "language", "java"},
    {"jsp", "page", "session", "true false"},
    {"jsp", "page", "autoFlush", "true false"},
    {"jsp", "page", "isThreadSafe", "true false"},
    {"jsp", "page", "isErrorPage", "true false"},
    {"jsp", "page", "isELIgnored", "true false"},
    {"jsp", "page", "trimDirectiveWhitespaces", "true false"},
    {"jsp", "page", "buffer", "none 8kb"},
    {"jsp", "page", "contentType", "text/html;charset=UTF-8"},
    {"jsp", "page", "pageEncoding", "UTF-8"},
    {"ssi", "config", "sizefmt", "bytes abbrev"},
    {"ssi", "echo", "encoding", "none url entity"},
    {"ssi", "set", "encoding", "none url entity"},
    {"ssi", "echo", "var", "DATE_LOCAL DATE_GMT DOCUMENT_NAME DOCUMENT_URI LAST_MODIFIED QUERY_STRING_UNESCAPED"},
};

// Finds an element's table row in any letter case, or null when the table has none, so callers
// must test the result.
const ElementRow *RowOf(QByteArrayView element)
{
    // Built on the first call and only read afterwards. C++ makes that first build safe when
    // several threads arrive together. The values point into the table itself, so no row is
    // copied.
    static const QHash<QByteArray, const ElementRow *> rows = [] {
        QHash<QByteArray, const ElementRow *> byName;
        for (const ElementRow &row : Elements)
            byName.insert(QByteArray(row.name).toLower(), &row);
        return byName;
    }();
    return rows.value(element.toByteArray().toLower(), nullptr);
}

// The attributes of the element as written in the tables, with their "!" marks.
QList<QByteArrayView> MarkedAttributes(QByteArrayView element)
{
    // An element without a row is not an error: a custom tag such as "my-box" still gets the
    // global attributes.
    const ElementRow *row = RowOf(element);
    QList<QByteArrayView> all = row ? Words(row->attributes) : QList<QByteArrayView>();
    // The jsp: actions are server tags and not page elements, so attributes such as onclick or
    // tabindex are not offered for them.
    if (!element.startsWith("jsp:"))
        all += Words(GlobalAttributes);
    // The older attributes are added last, which puts them after the element's own and the global
    // ones. The lists are joined as they are, without looking for an attribute named twice.
    if (row)
        all += Words(row->older);
    return all;
}

// Taking the rows as auto by reference keeps them an array of known length, which the loop needs
// and a plain pointer would lose.
QList<QByteArrayView> AttributesOfDirective(QByteArrayView directive, const auto &rows)
{
    // Directive names are compared byte for byte, so "Page" does not find "page". An unknown
    // directive gives the same empty result as one listed without attributes, such as "endif".
    for (const auto &row : rows)
        if (directive == QByteArrayView(row.directive))
            return Words(row.attributes);
    return {};
}

// Names come back in table order, as views of the literals.
template <typename Rows> QList<QByteArrayView> DirectiveNames(const Rows &rows)
{
    QList<QByteArrayView> names;
    for (const auto &row : rows)
        names.append(QByteArrayView(row.directive));
    return names;
}
} // namespace

// The list is made once and handed out by reference, in table order. The jsp: rows share the
// element table but are left out here; JspActions returns those.
const QList<QByteArrayView> &HtmlFacts::ElementNames()
{
    static const QList<QByteArrayView> names = [] {
        QList<QByteArrayView> all;
        for (const ElementRow &row : Elements)
            if (!QByteArrayView(row.name).startsWith("jsp:"))
                all.append(QByteArrayView(row.name));
        return all;
    }();
    return names;
}

// Goes by the name alone, in any letter case. A tag written with a closing slash is not treated
// differently here.
bool HtmlFacts::IsVoid(QByteArrayView name)
{
    return Among(name, VoidElements);
}

// An empty list means that the parent has no fixed children, not that it may have none: "div"
// gives an empty list, "ul" gives "li".
QList<QByteArrayView> HtmlFacts::ChildrenOf(QByteArrayView parent)
{
    for (const auto &row : Children)
        if (Same(parent, row.parent))
            return Words(row.children);
    return {};
}

// Answers for one open element at a time. The incoming tag picks the rule, and the first group it
// belongs to decides, so a later rule is not tried after an earlier one says no. StopsSearch is
// its partner: an li is both ended by a new li and a wall to it, so a search has to ask this
// question before that one.
bool HtmlFacts::EndsImplicitly(QByteArrayView open, QByteArrayView incoming)
{
    if (Same(incoming, "li"))
        return Same(open, "li");
    if (Among(incoming, "dt dd"))
        return Among(open, "dt dd");
    // A cell ends only a cell, while a row ends a cell or a row. With table, tr, td open, a new td
    // ends the td and leaves the tr, but a new tr ends both in turn.
    if (Among(incoming, "td th") || Same(incoming, "tr"))
        return Among(open, "td th") || (Same(incoming, "tr") && Same(open, "tr"));
    // A new section ends whatever is open of the one before it, from the cell through the row to
    // the section itself.
    if (Among(incoming, "thead tbody tfoot"))
        return Among(open, "td th tr thead tbody tfoot");
    if (Same(incoming, "option"))
        return Same(open, "option");
    // A group also ends an option left open, whereas an option leaves the group around it open and
    // becomes its child.
    if (Same(incoming, "optgroup"))
        return Among(open, "option optgroup");
    if (Among(incoming, "rt rp"))
        return Among(open, "rt rp");
    if (Same(incoming, "body"))
        return Same(open, "head");
    // What remains is the paragraph rule: "div" ends an open p, "span" does not, and nothing but a
    // p is ended this way.
    return Same(open, "p") && Among(incoming, EndsParagraph);
}

// Tells whether the search for an element to end must give up at this open one. Its groups follow
// those of EndsImplicitly, so a name added to one usually needs a place in the other.
bool HtmlFacts::StopsSearch(QByteArrayView open, QByteArrayView incoming)
{
    // address, div and p are in the special list but do not hold the search back. With li, p open,
    // a new li looks past the p and ends the li; with li, ul open, the ul stops it, so a nested
    // list stays inside its item.
    if (Among(incoming, "li dt dd"))
        return Among(open, Special) && !Among(open, "address div p");
    if (Among(incoming, "td th tr thead tbody tfoot"))
        return Among(open, TableScope);
    if (Among(incoming, "option optgroup"))
        return true; // only the element last opened
    // Only the surrounding ruby is a wall, so an inline element left open inside an rt does not
    // hide that rt from the next rp.
    if (Among(incoming, "rt rp"))
        return Same(open, "ruby");
    // Nothing stops the search for head, however many elements are open above it.
    if (Same(incoming, "body"))
        return false;
    return Among(open, ButtonScope);
}

// The names without their marks, for callers that show or compare them. Whether one stands alone
// is asked through IsBoolean.
QList<QByteArrayView> HtmlFacts::AttributesOf(QByteArrayView element)
{
    QList<QByteArrayView> names = MarkedAttributes(element);
    // Only the views in this list are shortened, by reference; the literals keep their marks for
    // the next IsBoolean call.
    for (QByteArrayView &name : names)
        name = Bare(name);
    return names;
}

// Depends on the element as well as the attribute: "hidden" is boolean on a div through the global
// list, but on a jsp: action only that action's own row could make it so.
bool HtmlFacts::IsBoolean(QByteArrayView element, QByteArrayView attribute)
{
    const QList<QByteArrayView> marked = MarkedAttributes(element);
    return std::any_of(marked.begin(), marked.end(),
                       [&](QByteArrayView a) { return a.endsWith('!') && Same(Bare(a), attribute); });
}

QList<QByteArrayView> HtmlFacts::ValuesOf(QByteArrayView element, QByteArrayView attribute)
{
    // The "*" is compared on its own, before the word lookup, because it stands for any element
    // and is not a name. An empty result means that no fixed values are known, so any value may be
    // right.
    for (const auto &row : Values)
        if (Same(attribute, row.attribute) && (QByteArrayView(row.elements) == "*" || Among(element, row.elements)))
            return Words(row.values);
    return {};
}

bool HtmlFacts::NamesAFile(QByteArrayView attribute)
{
    return Among(attribute, FileAttributes);
}

bool HtmlFacts::TakesWordList(QByteArrayView attribute)
{
    return Among(attribute, WordListAttributes);
}

const QList<HtmlFacts::Entity> &HtmlFacts::Entities()
{
    // Built once and shared by reference. The five markup characters come first, then Latin-1, the
    // symbols and the Greek letters.
    static const QList<Entity> entities = [] {
        QList<Entity> all;
        for (const auto &e : Markup)
            all.append({QByteArrayView(e.name), e.code});
        // The code is counted along with the names: nbsp is U+00A0, copy, the tenth, is U+00A9,
        // and the 96th, yuml, is U+00FF.
        char32_t code = 0xA0;
        for (QByteArrayView name : Words(Latin1))
            all.append({name, code++});
        for (const auto &e : Others)
            all.append({QByteArrayView(e.name), e.code});
        code = 0x391;
        for (QByteArrayView name : Words(GreekCapitals)) {
            // The placeholder uses up a code without adding an entity, so the count has to go on
            // outside the test. Rho is U+03A1, "-" skips U+03A2 and Sigma lands on U+03A3.
            if (name != "-")
                all.append({name, code});
            ++code;
        }
        code = 0x3B1;
        for (QByteArrayView name : Words(GreekSmall))
            all.append({name, code++});
        return all;
    }();
    return entities;
}

QList<QByteArrayView> HtmlFacts::JspDirectives()
{
    return DirectiveNames(JspDirectiveRows);
}

// The actions are rows of the element table, so one added there appears here as well. Slicing off
// four bytes drops the "jsp:" prefix: "jsp:include" gives "include".
QList<QByteArrayView> HtmlFacts::JspActions()
{
    QList<QByteArrayView> names;
    for (const ElementRow &row : Elements)
        if (QByteArrayView(row.name).startsWith("jsp:"))
            names.append(QByteArrayView(row.name).sliced(4));
    return names;
}

QList<QByteArrayView> HtmlFacts::SsiDirectives()
{
    return DirectiveNames(SsiDirectiveRows);
}

QList<QByteArrayView> HtmlFacts::DirectiveAttributes(QByteArrayView kind, QByteArrayView directive)
{
    // Any kind other than exactly "jsp" is looked up among the server-side includes. The kind
    // matters because both have an "include": the JSP one takes only file, the other virtual and
    // file.
    return kind == "jsp" ? AttributesOfDirective(directive, JspDirectiveRows)
                         : AttributesOfDirective(directive, SsiDirectiveRows);
}

// Unlike ValuesOf, this compares in exact case and has no row for any directive. An empty list
// means that no values are suggested, as for the JSP page attribute "import".
QList<QByteArrayView> HtmlFacts::DirectiveValues(QByteArrayView kind, QByteArrayView directive,
                                                 QByteArrayView attribute)
{
    for (const auto &row : DirectiveValueRows)
        if (kind == QByteArrayView(row.kind) && directive == QByteArrayView(row.directive) &&
            attribute == QByteArrayView(row.attribute))
            return Words(row.values);
    return {};
}
