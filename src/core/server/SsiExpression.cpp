// SPDX-License-Identifier: GPL-3.0-or-later
// Variables and legacy expressions of server-side includes. The expression is
// built into a tree token by token as mod_include builds it, so that what it refuses (a "!" before
// a comparison, a regular expression with no operator) is refused here too, and evaluated as it
// evaluates it: "&&" and "||" stop early only once every regular expression has been tried.
#include "core/server/SsiExpression.h"

#include <QRegularExpression>

#include <vector>

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsNameChar(char c)
{
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

enum class Tok { String, Re, And, Or, Not, Eq, Ne, RBrace, LBrace, Group, Ge, Le, Gt, Lt, Access };

struct Token {
    Tok type = Tok::String;
    QByteArray value;
};

// The next token from pos; false at the end. previous is the type of the token before it.
bool NextToken(const QByteArray &s, qsizetype &pos, Token &token, std::optional<Tok> previous)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    if (pos >= s.size())
        return false;
    token = Token{};
    const char c = s[pos++];
    const char next = pos < s.size() ? s[pos] : '\0';
    char quote = '\0';
    switch (c) {
    case '(':
        token.type = Tok::LBrace;
        return true;
    case ')':
        token.type = Tok::RBrace;
        return true;
    case '=':
        if (next == '=')
            ++pos;
        token.type = Tok::Eq;
        return true;
    case '!':
        token.type = next == '=' ? Tok::Ne : Tok::Not;
        pos += next == '=' ? 1 : 0;
        return true;
    case '>':
    case '<':
        token.type = c == '>' ? (next == '=' ? Tok::Ge : Tok::Gt) : (next == '=' ? Tok::Le : Tok::Lt);
        pos += next == '=' ? 1 : 0;
        return true;
    case '|':
    case '&':
        if (next == c) {
            token.type = c == '|' ? Tok::Or : Tok::And;
            ++pos;
            return true;
        }
        break;
    case '\'':
        quote = '\'';
        break;
    case '/':
        // The path of an access test is a string, not a regular expression.
        if (previous == Tok::Access)
            break;
        quote = '/';
        token.type = Tok::Re;
        break;
    case '-':
        if (next == 'A') {
            token.type = Tok::Access;
            ++pos;
            return true;
        }
        break;
    }
    if (!quote)
        --pos; // the character starts the string
    bool closed = !quote;
    while (pos < s.size()) {
        const char d = s[pos];
        if (d == '\\') {
            if (pos + 1 >= s.size()) {
                token.value += d;
                ++pos;
                break;
            }
            token.value += s[pos + 1];
            pos += 2;
            continue;
        }
        if (quote) {
            if (d == quote) {
                ++pos;
                closed = true;
                break;
            }
        } else if (IsSpace(d) || d == '(' || d == ')' || d == '=' || d == '!' || d == '<' || d == '>' ||
                   ((d == '|' || d == '&') && pos + 1 < s.size() && s[pos + 1] == d)) {
            break;
        }
        token.value += d;
        ++pos;
    }
    if (!closed)
        token.value.clear();
    return true;
}

constexpr size_t MaxTokens = 4096;

struct Node {
    Token token;
    int parent = -1, left = -1, right = -1;
};

bool IsComparison(Tok t)
{
    return t == Tok::Eq || t == Tok::Ne || t == Tok::Ge || t == Tok::Gt || t == Tok::Le || t == Tok::Lt;
}

// Builds the tree of an expression token by token.
class TreeBuilder
{
public:
    explicit TreeBuilder(std::vector<Node> &nodes) : m_nodes(nodes) {}
    // Places the token's node (just added to the nodes); false when the expression is malformed there.
    bool add(int n);
    int root() const { return m_root; }

private:
    bool addOperator(int n, Tok t);
    // Hangs node n as current's right child and makes it current.
    void hangRight(int n)
    {
        m_nodes[n].parent = m_current;
        m_nodes[m_current].right = n;
        m_current = n;
    }
    // Puts node n above current's right child (or above the root) and makes it current.
    void insertAbove(int n)
    {
        if (m_current < 0) {
            m_nodes[n].left = m_root;
            m_nodes[m_root].parent = n;
            m_root = n;
        } else {
            m_nodes[n].left = m_nodes[m_current].right;
            m_nodes[m_nodes[n].left].parent = n;
            m_nodes[m_current].right = n;
            m_nodes[n].parent = m_current;
        }
        m_current = n;
    }

    std::vector<Node> &m_nodes;
    int m_root = -1, m_current = -1;
};

bool TreeBuilder::add(int n)
{
    const Token &token = m_nodes[n].token;
    const Tok t = token.type;
    const Tok ct = m_current >= 0 ? m_nodes[m_current].token.type : Tok::String;
    if (m_current < 0 && (t == Tok::String || t == Tok::Re || t == Tok::Not || t == Tok::Access || t == Tok::LBrace)) {
        m_root = m_current = n;
        return true;
    }
    switch (t) {
    case Tok::String:
        if (ct == Tok::String) {
            QByteArray &v = m_nodes[m_current].token.value;
            v += (v.isEmpty() ? "" : " ") + token.value;
        } else if (ct == Tok::Re || ct == Tok::RBrace || ct == Tok::Group) {
            return false;
        } else {
            hangRight(n);
        }
        return true;
    case Tok::Re:
        if (!(ct == Tok::Eq || ct == Tok::Ne || ct == Tok::And || ct == Tok::Or || ct == Tok::LBrace || ct == Tok::Not))
            return false;
        hangRight(n);
        return true;
    case Tok::And:
    case Tok::Or:
    case Tok::Eq:
    case Tok::Ne:
    case Tok::Ge:
    case Tok::Gt:
    case Tok::Le:
    case Tok::Lt:
        return addOperator(n, t);
    case Tok::Not:
    case Tok::Access:
    case Tok::LBrace:
        if (ct == Tok::String || ct == Tok::Re || ct == Tok::RBrace || ct == Tok::Group)
            return false;
        hangRight(n);
        return true;
    case Tok::RBrace:
        while (m_current >= 0 && m_nodes[m_current].token.type != Tok::LBrace)
            m_current = m_nodes[m_current].parent;
        if (m_current < 0)
            return false;
        m_nodes[m_current].token.type = Tok::Group;
        return true;
    case Tok::Group:
        return true;
    }
    return true;
}

bool TreeBuilder::addOperator(int n, Tok t)
{
    if (m_current < 0)
        return false;
    const bool logical = t == Tok::And || t == Tok::Or;
    // Climb to the node this operator binds under: an open parenthesis or a logical operator. So
    // "&&" and "||" share one priority and bind from the right: "a && b || c" is "a && (b || c)".
    while (m_current >= 0) {
        const Tok up = m_nodes[m_current].token.type;
        if (up == Tok::LBrace || up == Tok::And || up == Tok::Or)
            break;
        const bool passes = up == Tok::String || up == Tok::Re || up == Tok::Group ||
                            (logical && (up == Tok::Not || up == Tok::Access || IsComparison(up)));
        if (!passes)
            return false;
        m_current = m_nodes[m_current].parent;
    }
    insertAbove(n);
    return true;
}

// Builds the tree; -1 for an empty expression, nullopt when malformed.
std::optional<int> BuildTree(const QByteArray &expr, std::vector<Node> &nodes)
{
    TreeBuilder tree(nodes);
    qsizetype pos = 0;
    Token token;
    std::optional<Tok> previous;
    while (NextToken(expr, pos, token, previous)) {
        previous = token.type;
        // The tree is walked recursively: an expression of absurd length is refused rather than
        // allowed to exhaust a worker thread's stack.
        if (nodes.size() >= MaxTokens)
            return std::nullopt;
        nodes.push_back(Node{token});
        if (!tree.add(int(nodes.size()) - 1))
            return std::nullopt;
    }
    return tree.root();
}

// A pattern for QRegularExpression that means what it means to the server, whose patterns run over
// bytes (here each byte one Latin-1 character) with "." matching line breaks too and "$" only at the
// very end: a "$" outside brackets becomes "\z".
QString ServerPattern(const QByteArray &pattern)
{
    QByteArray out;
    out.reserve(pattern.size() + 8);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < n) {
            out += c;
            out += pattern[++i];
        } else if (c == '[') {
            // A class runs to the first "]" that is not its first character, past escapes and
            // [:name:] sets.
            const qsizetype from = i++;
            if (i < n && pattern[i] == '^')
                ++i;
            if (i < n && pattern[i] == ']')
                ++i;
            while (i < n && pattern[i] != ']') {
                if (pattern[i] == '\\')
                    ++i;
                else if (pattern[i] == '[' && i + 1 < n && pattern[i + 1] == ':') {
                    const qsizetype close = pattern.indexOf(":]", i + 2);
                    if (close > 0)
                        i = close + 1;
                }
                ++i;
            }
            out += pattern.mid(from, i - from + 1);
        } else if (c == '$') {
            out += "\\z";
        } else {
            out += c;
        }
    }
    return QString::fromLatin1(out);
}

struct Evaluator {
    std::vector<Node> &nodes;
    const SsiLookup &lookup;
    SsiCaptures &captures;
    const SsiAccess &access;
    QStringList *problems;
    int pendingRegexes = 0; // regular expressions not tried yet: no early stop while there are any
    bool error = false;

    QByteArray text(int n) { return SsiSubstitute(nodes[n].token.value, lookup); }

    // Whether subject matches; a pattern that does not compile counts as matching, as mod_include
    // counts it, and leaves the groups of the last match as they were.
    bool matches(const QByteArray &subject, const QByteArray &pattern)
    {
        --pendingRegexes;
        auto known = captures.compiled.constFind(pattern);
        if (known == captures.compiled.constEnd()) {
            if (captures.compiled.size() >= 256)
                captures.compiled.clear();
            known = captures.compiled.insert(
                pattern, QRegularExpression(ServerPattern(pattern), QRegularExpression::DotMatchesEverythingOption));
        }
        const QRegularExpression re = *known;
        if (!re.isValid()) {
            if (problems)
                *problems << QStringLiteral("The regular expression /%1/ is not valid (%2); the server takes it as "
                                            "matching.")
                                 .arg(QString::fromUtf8(pattern), re.errorString());
            return true;
        }
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(subject));
        captures.groups = {};
        captures.any = true;
        if (!m.hasMatch())
            return false;
        for (int i = 0; i <= m.lastCapturedIndex() && i < 10; ++i)
            if (m.capturedStart(i) >= 0)
                captures.groups[size_t(i)] = m.captured(i).toLatin1();
        return true;
    }

    bool eval(int n)
    {
        if (error)
            return false;
        const Node node = nodes[n];
        const Tok t = node.token.type;
        switch (t) {
        case Tok::String:
            return !text(n).isEmpty();
        case Tok::And:
        case Tok::Or: {
            if (node.left < 0 || node.right < 0)
                return error = true, false;
            const bool left = eval(node.left);
            if (error || (!pendingRegexes && ((t == Tok::And && !left) || (t == Tok::Or && left))))
                return left;
            const bool right = eval(node.right);
            return t == Tok::And ? left && right : left || right;
        }
        case Tok::Not:
            return node.right >= 0 ? !eval(node.right) : false;
        case Tok::Group:
            return node.right >= 0 ? eval(node.right) : true;
        case Tok::Access: {
            if (node.left >= 0 || node.right < 0 ||
                (nodes[node.right].token.type != Tok::String && nodes[node.right].token.type != Tok::Re))
                return error = true, false;
            return access && access(text(node.right));
        }
        default:
            break;
        }
        if (!IsComparison(t) || node.left < 0 || node.right < 0 || nodes[node.left].token.type != Tok::String)
            return error = true, false;
        const Tok rt = nodes[node.right].token.type;
        const bool equality = t == Tok::Eq || t == Tok::Ne;
        if (rt != Tok::String && !(equality && rt == Tok::Re))
            return error = true, false;
        const QByteArray left = text(node.left);
        const QByteArray right = text(node.right);
        if (equality) {
            const bool same = rt == Tok::Re ? matches(left, right) : left == right;
            return (t == Tok::Eq) == same;
        }
        const int order = left.compare(right);
        return t == Tok::Ge ? order >= 0 : t == Tok::Gt ? order > 0 : t == Tok::Le ? order <= 0 : order < 0;
    }
};

} // namespace

QByteArray SsiSubstitute(const QByteArray &text, const SsiLookup &lookup)
{
    if (!text.contains('$') && !text.contains('\\'))
        return text.left(SsiMaxValue);
    QByteArray out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && out.size() < SsiMaxValue;) {
        const char c = text[i];
        if (c == '\\') {
            const bool dollar = i + 1 < n && text[i + 1] == '$';
            out += dollar ? '$' : '\\';
            i += dollar ? 2 : 1;
            continue;
        }
        if (c != '$') {
            out += c;
            ++i;
            continue;
        }
        QByteArray name;
        qsizetype after = i + 1;
        if (i + 1 < n && text[i + 1] == '{') {
            const qsizetype close = text.indexOf('}', i + 2);
            if (close < 0)
                break; // an unclosed "${" ends the string
            name = text.mid(i + 2, close - i - 2);
            after = close + 1;
        } else {
            while (after < n && IsNameChar(text[after]))
                ++after;
            name = text.mid(i + 1, after - i - 1);
        }
        if (name.isEmpty()) {
            out += '$';
            ++i;
            continue;
        }
        if (const std::optional<QByteArray> value = lookup(name))
            out += value->left(SsiMaxValue);
        i = after;
    }
    out.truncate(SsiMaxValue);
    return out;
}

std::optional<bool> SsiEvaluate(const QByteArray &expr, const SsiLookup &lookup, SsiCaptures &captures,
                                const SsiAccess &access, QStringList *problems)
{
    std::vector<Node> nodes;
    const std::optional<int> root = BuildTree(expr, nodes);
    if (!root)
        return std::nullopt;
    if (*root < 0)
        return false;
    // Unclosed parentheses and lone regular expressions anywhere in the tree are errors.
    for (const Node &node : nodes)
        if (node.token.type == Tok::LBrace)
            return std::nullopt;
    if (nodes[size_t(*root)].token.type == Tok::Re)
        return std::nullopt;
    Evaluator evaluator{nodes, lookup, captures, access, problems};
    for (const Node &node : nodes)
        if (node.token.type == Tok::Re && node.parent >= 0 &&
            (nodes[size_t(node.parent)].token.type == Tok::Eq || nodes[size_t(node.parent)].token.type == Tok::Ne))
            ++evaluator.pendingRegexes;
    const bool value = evaluator.eval(*root);
    if (evaluator.error)
        return std::nullopt;
    return value;
}
