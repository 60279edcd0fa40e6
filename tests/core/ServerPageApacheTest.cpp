// SPDX-License-Identifier: GPL-3.0-or-later
// The SSI processor against the real thing: Apache's own mod_include (legacy expressions, includes
// without exec, folders served by their index pages) serves a table of pages from a temporary site
// on a loopback port, and the processor must give the same page, compared as a browser reads it
// (markup and text, white space collapsed). Every file has one fixed time of change, so times of
// change compare exactly; the time of the request differs by the second, so a page puts it in a
// <time> element and only its form is compared. printenv is compared for the variables a preview
// can know: the host's and the client's are the server's alone.
#include "core/server/ServerPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const char *const Apache = "/usr/sbin/apache2";
const char *const Modules = "/usr/lib/apache2/modules";
const QByteArray Err = ServerPageErrorText;
// The time of change of every file of the site.
const QDateTime Changed(QDate(2022, 2, 3), QTime(10, 0, 0));

// A free loopback port, as the system hands one out.
int FreePort()
{
    // The socket serves only to ask for a number and is closed before returning, so that Apache
    // can bind the same port later.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The address was zero-initialised, so the port asked for is 0, which tells the system to
    // choose one; getsockname then reads back the choice. If either call fails, port stays 0 and
    // that is what the caller gets.
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The whole answer to a plain HTTP/1.0 GET, or empty when nothing listens.
QByteArray Get(int port, const QByteArray &path)
{
    // Makes one attempt with no retry, which lets start() use it as a probe: a refused connection
    // gives an empty answer at once and the caller decides whether to try again.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
        // With HTTP/1.0 and no keep-alive request the server closes the connection after the
        // answer, so the end of the stream marks the end of the body and no length header has to
        // be parsed.
        const QByteArray request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
        if (::write(s, request.constData(), size_t(request.size())) == request.size()) {
            char buffer[65536];
            ssize_t n;
            // Read gives 0 when the server closes and a negative number on an error. Both end the
            // loop, and whatever arrived until then is returned.
            while ((n = ::read(s, buffer, sizeof buffer)) > 0)
                answer.append(buffer, n);
        }
    }
    ::close(s);
    return answer;
}

// As a browser reads it: white space runs made one space, none beside a tag, tag names in lower case;
// the digits of a <time> element's text made 9s, so that two moments of one form compare equal.
QByteArray Normalised(const QByteArray &html)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression besideTags(QStringLiteral(" ?([<>]) ?"));
    static const QRegularExpression tagName(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)"));
    static const QRegularExpression time(QStringLiteral("<time>([^<]*)</time>"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QString s = QString::fromUtf8(html);
    for (QRegularExpressionMatchIterator it = time.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        s.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1).replace(digit, QStringLiteral("9")));
    }
    s.replace(space, QStringLiteral(" "));
    s.replace(besideTags, QStringLiteral("\\1"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = tagName.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart()) + QLatin1Char('<') + m.captured(1) + m.captured(2).toLower();
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out.trimmed().toUtf8();
}

// The site both serve: the files the pages include.
const struct {
    // Relative to the served folder; a name with a slash, such as inc/leaf.txt, gets its folder
    // made by ApacheServer::write.
    const char *path;
    // Held as a byte array because the contents are written as they stand and need not be UTF-8,
    // as in latin1.txt.
    QByteArray bytes;
} SiteFiles[] = {
    {"part.txt", "part"},
    {"big.txt", QByteArray(5000, 'x')},
    {"inc/header.html", "<H1>Head</H1>\n"},
    {"inc/nested.shtml", "[<!--#include file=\"leaf.txt\" -->]"},
    {"inc/deeper.shtml", "{<!--#include virtual=\"nested.shtml\" -->}"},
    {"inc/leaf.txt", "leaf"},
    {"inc/raw.html", "<!--#echo var=\"x\" -->"},
    {"inc/vars.shtml", "<!--#set var=\"inner\" value=\"in\" --><!--#echo var=\"outer\" -->"},
    {"inc/self.shtml", "<!--#include virtual=\"/inc/self.shtml\" -->"},
    {"inc/errmsg.shtml", "<!--#config errmsg=\"E\" -->"},
    {"inc/utf8.html", "Grüße – ünïcödé €"},
    {"inc/latin1.txt", "Gr\xfc\xdf"
                       "e"},
    // The root's index page makes the root a site's, for the pages in folders below it.
    {"index.html", "<p>Home</p>"},
    {"inc/timefmt.shtml", "<!--#config timefmt=\"%Y\" --><!--#echo var=\"LAST_MODIFIED\" -->|"
                          "<!--#flastmod file=\"leaf.txt\" -->"},
    {"inc/modified.shtml", "<!--#echo var=\"LAST_MODIFIED\" -->|<!--#flastmod file=\"leaf.txt\" -->|"
                           "<!--#echo var=\"DOCUMENT_NAME\" -->|<!--#echo var=\"REQUEST_URI\" -->"},
    {"inc/query.shtml", "(<!--#echo var=\"QUERY_STRING\" -->|<!--#echo var=\"QUERY_STRING_UNESCAPED\" -->|"
                        "<!--#echo var=\"DOCUMENT_ARGS\" -->|<!--#echo var=\"DOCUMENT_URI\" -->)"},
    {"inc/count.shtml", "x<!--#include virtual=\"/inc/count.shtml\" -->"},
    {"inc/countfile.shtml", "f<!--#include file=\"countfile.shtml\" -->"},
    {"self.shtml", "y<!--#include virtual=\"/self.shtml\" -->"},
    {"inc/dir/index.shtml", "[index <!--#echo var=\"DOCUMENT_NAME\" -->]"},
    {"inc/both/index.html", "[html <!--#echo var=\"x\" -->]"},
    {"inc/both/index.shtml", "[shtml]"},
    {"inc/none/other.html", "other"},
    {"inc/header.ssi", "<b>ssi</b><!--#echo var=\"x\" -->"},
};

// Each page as written; each runs through both.
const char *const Pages[] = {
    "<p>a<!--#include file=\"part.txt\" -->b</p>",
    "<!--#include virtual=\"/inc/header.html\" -->",
    "<!--#include virtual=\"inc/h%65ader.html?x=1\" -->",
    "<!--#include virtual=\"inc/../part.txt\" -->",
    "<!--#include virtual=\"/inc/nested.shtml\" --> and <!--#include virtual=\"/inc/deeper.shtml\" -->",
    "<!--#include virtual=\"/inc/raw.html\" -->",
    "<!--#include file=\"part.txt\" virtual=\"/inc/leaf.txt\" -->",
    "<!--#include virtual=\"/nope.html\" onerror=\"/part.txt\" -->",
    "<!--#include virtual=\"/nope.html\" file=\"part.txt\" -->|<!--#include virtual=\"/nope\" virtual=\"/part.txt\" "
    "-->",
    "<!--#include file=\"nope\" onerror=\"/part.txt\" -->|<!--#include virtual=\"/part.txt\" onerror=\"/part.txt\" -->",
    "<!--#include virtual=\"/part.txt\" file=\"nope\" -->",
    "<!--#set var=\"outer\" value=\"out\" --><!--#include virtual=\"/inc/vars.shtml\" -->/<!--#echo var=\"inner\" -->",
    "<p>Grüße: <!--#include virtual=\"/inc/utf8.html\" --></p>",
    "<!--#echo var=\"nothing\" -->",
    "<!--#set var=\"v\" value=\"a<b&c\" --><!--#echo var=\"v\" --> <!--#echo encoding=\"none\" var=\"v\" -->",
    "<!--#set var=\"v\" value=\"a b/c?é\" --><!--#echo encoding=\"url\" var=\"v\" -->",
    "<!--#set var=\"v\" value=\"aGk=\" --><!--#echo decoding=\"base64\" var=\"v\" -->",
    "<!--#set var=\"v\" decoding=\"url\" value=\"a%41\" --><!--#echo var=\"v\" -->",
    "<!--#set var=\"v\" encoding=\"entity\" value=\"<ü>\" --><!--#echo encoding=\"none\" var=\"v\" -->",
    "<!--#set var=\"a\" value=\"x\" --><!--#set var=\"b\" value=\"$a-${a}-\\$a-$\" --><!--#echo var=\"b\" -->",
    "<!--#set var=\"b\" value=\"q${a\" --><!--#echo var=\"b\" -->",
    "<!--#echo var=\"DOCUMENT_NAME\" --> <!--#echo var=\"DOCUMENT_URI\" -->",
    "<!--#echo var=\"QUERY_STRING_UNESCAPED\" -->",
    "<!--#config errmsg=\"oops\" --><!--#include file=\"missing.html\" -->",
    "<!--#include virtual=\"/inc/errmsg.shtml\" --><!--#include file=\"no.html\" -->",
    "<!--#config echomsg=\"?\" --><!--#echo var=\"nothing\" -->",
    "<!--#fsize file=\"big.txt\" -->|<!--#fsize virtual=\"/part.txt\" -->",
    "<!--#config sizefmt=\"bytes\" --><!--#fsize file=\"big.txt\" -->",
    "<!--#set var=\"c\" value=\"green\" --><!--#if expr=\"$c = green\" -->G<!--#else -->N<!--#endif -->",
    "<!--#if expr=\"$c = green\" -->G<!--#else -->N<!--#endif -->",
    "<!--#if expr=\"a = b\" -->1<!--#elif expr=\"b = b\" -->2<!--#elif expr=\"c\" -->3<!--#else -->4<!--#endif -->",
    "<!--#if expr=\"\" -->A<!--#if expr=\"x\" -->B<!--#endif -->C<!--#else -->D<!--#endif -->",
    "<!--#if expr=\"x\" -->A<!--#if expr=\"\" -->B<!--#else -->C<!--#endif -->D<!--#else -->E<!--#endif -->",
    "<!--#set var=\"p\" value=\"ab12\" --><!--#if expr=\"$p = /([a-z]+)([0-9]+)/\" --><!--#echo var=\"2\" "
    "--><!--#endif -->",
    "<!--#if expr=\"a = b && c || d\" -->T<!--#else -->F<!--#endif -->",
    "<!--#if expr=\"a = b && (c || d)\" -->T<!--#else -->F<!--#endif -->",
    "<!--#if expr=\"!($n = 1) && 'x y' = 'x y'\" -->T<!--#else -->F<!--#endif -->",
    "<!--#if expr=\"10 < 9\" -->T<!--#else -->F<!--#endif -->",
    "<!--#ECHO VAR=\"DOCUMENT_NAME\" --><!--#echo var=\"DOCUMENT_NAME\"-->",
    "<!--#set var='v' value='it\\'s' --><!--#echo var='v' encoding='none' -->",
    "<!-- #echo --><!--#echo var=\"x\" -->",
    "<!--#echo var=a-->]\n<!--#echo var=\"b\" -->",
    // Errors.
    "<<!--#include file=\"missing.html\" -->>",
    "<<!--#frob a=\"b\" -->>",
    "<<!--#exec cmd=\"true\" -->>",
    "<<!--#include -->>",
    "<<!--#echo \"x\" -->>",
    "<<!--# -->>",
    "<<!--#echo size=\"1\" -->>",
    "<<!--#echo encoding=\"rot13\" var=\"x\" -->>",
    "<!--#set var=\"x\" value=\"1\" --><<!--#echo encoding=\"rot13\" var=\"x\" -->>",
    "<!--#set var=\"x\" value=\"<1>\" --><!--#echo encoding=\"entity,url\" var=\"x\" -->",
    "<<!--#set var=\"x\" decoding=\"rot13\" value=\"1\" -->>",
    "<!--#if expr=\"(\" -->a<!--#else -->b<!--#endif -->c",
    "<!--#if expr=\"\" -->a<!--#elif expr=\"(\" -->b<!--#else -->c<!--#endif -->d",
    "<!--#if expr=\"a || b = c && d\" -->T<!--#else -->F<!--#endif -->",
    "<<!--#set value=\"1\" var=\"x\" -->>",
    "<<!--#set var=\"x\" -->>",
    "<<!--#config sizefmt=\"huge\" -->>",
    "<<!--#printenv x=\"1\" -->>",
    "<<!--#if expr=\"! $a = b\" -->>",
    "<<!--#if expr=\"= b\" -->>",
    "<<!--#if expr=\"(a\" -->>",
    "<<!--#if expr=\"/a/\" -->>",
    "<<!--#if test=\"a\" -->>",
    "<<!--#if expr=\"a\" -->1<!--#else x=\"y\" -->2<!--#endif -->>",
    "<!--#if expr=\"\" --><!--#frob --><!--#include file=\"no\" --><!--#endif -->ok",
    "<<!--#include virtual=\"/inc/self.shtml\" -->>",
    "<<!--#include virtual=\"/inc\" -->>",
    "<<!--#include virtual=\"/inc%2fheader.html\" -->>",
    "<<!--#include virtual=\"/../part.txt\" -->>",
    "<<!--#include file=\"/etc/hostname\" -->>",
    "x<!--#echo var=\"a\" and more",
    // Variable names without regard to case.
    "<!--#set var=\"Title\" value=\"T\" --><!--#echo var=\"title\" -->|<!--#if expr=\"$TITLE = T\" -->yes<!--#else "
    "-->no<!--#endif -->|<!--#echo var=\"document_name\" -->|<!--#set var=\"TITLE\" value=\"U\" --><!--#echo "
    "var=\"Title\" -->",
    "<!--#set var=\"v\" value=\"${Document_Name}\" --><!--#echo var=\"V\" -->",
    // The request's times: timefmt rewrites them for the rest of the request, files included.
    "<!--#config timefmt=\"%d %B %Y\" --><p>Text</p><footer><!--#echo var=\"LAST_MODIFIED\" --></footer>",
    "<!--#echo var=\"LAST_MODIFIED\" -->|<!--#config timefmt=\"%Y\" --><!--#echo var=\"LAST_MODIFIED\" -->",
    "<!--#include virtual=\"/inc/timefmt.shtml\" -->|<!--#echo var=\"LAST_MODIFIED\" -->|<!--#flastmod "
    "file=\"part.txt\" -->",
    "<!--#config timefmt=\"%d %B %Y\" --><!--#include virtual=\"/inc/modified.shtml\" -->",
    "<time><!--#echo var=\"DATE_LOCAL\" --></time><time><!--#echo var=\"date_gmt\" --></time><!--#config "
    "timefmt=\"%Y-%m-%d %H:%M\" --><time><!--#echo var=\"DATE_LOCAL\" --></time><time><!--#echo "
    "var=\"DATE_GMT\" --></time><!--#flastmod file=\"big.txt\" -->",
    // Request variables a preview can know; the path info a page has none of.
    "<!--#echo var=\"REQUEST_URI\" -->|<!--#echo var=\"SCRIPT_NAME\" -->|[<!--#echo var=\"QUERY_STRING\" -->]|"
    "[<!--#echo var=\"DOCUMENT_ARGS\" -->]|<!--#echo var=\"REQUEST_METHOD\" -->|<!--#echo var=\"USER_NAME\" -->|"
    "<!--#echo var=\"DOCUMENT_PATH_INFO\" -->",
    // A query reaches the page it includes, and stays for the rest of the request.
    "<!--#include virtual=\"/inc/query.shtml?x=1&y=a%20b\" -->|<!--#echo var=\"QUERY_STRING\" -->|<!--#include "
    "virtual=\"/inc/query.shtml\" -->",
    "<!--#include virtual=\"/inc/query.shtml?a=%3b%27%22*~%3C%3E^()[]{}$%7c%60?%0a%23!+%2b%c3%a9\" -->",
    "<!--#include virtual=\"/inc/query.shtml?\" -->|<!--#include virtual=\"/inc/leaf.txt?x=1\" --><!--#echo "
    "var=\"QUERY_STRING\" -->",
    // Ten levels of includes, then the error text, a page that includes itself too.
    "<!--#include virtual=\"/inc/count.shtml\" -->",
    "<!--#include file=\"inc/countfile.shtml\" -->",
    "<!--#include virtual=\"/self.shtml\" -->",
    // A folder is its index page.
    "1<!--#include virtual=\"/inc/dir/\" -->2<!--#include virtual=\"/inc/both/\" -->3<!--#include "
    "virtual=\"/inc/dir\" -->4<!--#include virtual=\"/inc/none/\" -->5<!--#include file=\"inc/dir/\" -->6<!--#include "
    "virtual=\"inc/dir/?q=1\" -->7<!--#include virtual=\"/\" -->",
    "<!--#config sizefmt=\"bytes\" --><!--#fsize virtual=\"/inc/dir/\" -->|<!--#flastmod virtual=\"/inc/both/\" "
    "-->|<!--#fsize file=\"inc/dir/\" -->",
    // The access test.
    "<!--#set var=\"p\" value=\"/part.txt\" --><!--#if expr=\"-A /part.txt\" -->1<!--#endif --><!--#if expr=\"-A "
    "/nope.txt\" -->2<!--#endif --><!--#if expr=\"-A /inc/\" -->3<!--#endif --><!--#if expr=\"-A part.txt\" "
    "-->4<!--#endif --><!--#if expr=\"-A /../x\" -->5<!--#endif --><!--#if expr=\"! -A /part.txt\" "
    "-->6<!--#endif --><!--#if expr=\"-A /part.txt && -A /x\" -->7<!--#endif --><!--#if expr=\"-A $p\" "
    "-->8<!--#endif --><!--#if expr=\"-A/../x\" -->9<!--#endif --><!--#if expr=\"-Ab\" -->10<!--#endif --><!--#if "
    "expr=\"-A /inc%2fheader.html\" -->11<!--#endif --><!--#if expr=\"a || -A\" -->12<!--#endif -->",
    "<<!--#if expr=\"-A\" -->>",
    "<<!--#if expr=\"-A /part.txt = x\" -->>",
    "<<!--#if expr=\"x = -A /part.txt\" -->>",
    "<<!--#if expr=\"a -A /part.txt\" -->>",
    // A regular expression that does not compile counts as matching.
    "<!--#if expr=\"a = /(/\" -->T<!--#else -->F<!--#endif -->|<!--#if expr=\"a != /(/\" -->T<!--#else "
    "-->F<!--#endif -->|<!--#if expr=\"!(a = /(/)\" -->T<!--#else -->F<!--#endif -->|<!--#if expr=\"a = "
    "/a{2,1}/\" -->T<!--#endif -->",
    "<!--#if expr=\"abc = /(b)/\" --><!--#endif --><!--#if expr=\"a = /[/\" -->T<!--#echo var=\"1\" "
    "--><!--#endif -->|<!--#if expr=\"a = /(/ || -A\" -->T<!--#endif -->",
    // No early stop while a regular expression is still to be tried; patterns match bytes.
    "<!--#set var=\"p\" value=\"ab\" --><!--#if expr=\"$p = /(a)/ || $p = /(b)/\" -->[<!--#echo var=\"1\" "
    "-->]<!--#endif --><!--#if expr=\"$p = /(b)/ && $p = /(a)/ || x\" -->[<!--#echo var=\"1\" -->]<!--#endif -->",
    "<!--#set var=\"v\" value=\"é\" --><!--#if expr=\"$v = /^.$/\" -->1<!--#endif --><!--#if expr=\"$v = /^..$/\" "
    "-->2<!--#endif --><!--#if expr=\"$v = /^(.)/\" --><!--#echo encoding=\"url\" var=\"1\" --><!--#endif -->",
    // .ssi files are web text, included as they are.
    "<!--#include virtual=\"/inc/header.ssi\" -->|<!--#include file=\"inc/header.ssi\" -->",
};

// Pages in folders below the root, each run through both.
const struct {
    const char *path;
    const char *text;
} PagesInFolders[] = {
    {"sub/menu.shtml", "<a<!--#if expr=\"$REQUEST_URI = '/sub/menu.shtml'\" --> class=\"active\"<!--#endif "
                       "-->>Menu</a>|<!--#echo var=\"REQUEST_URI\" -->|<!--#echo var=\"SCRIPT_NAME\" -->|<!--#echo "
                       "var=\"DOCUMENT_URI\" -->|<!--#echo var=\"DOCUMENT_NAME\" -->"},
    {"sub/deeper/page.shtml",
     "<!--#include virtual=\"../../part.txt\" -->|<!--#include virtual=\"/inc/modified.shtml\" "
     "-->|<!--#if expr=\"-A ../../part.txt\" -->A<!--#endif --><!--#if expr=\"-A ../../../x\" "
     "-->B<!--#endif -->"},
    {"sub/here.shtml", "<!--#include virtual=\"/self.shtml\" -->"},
};

class ApacheServer
{
public:
    // Being declared first it is also destroyed last, so the folder with the site, the log and the
    // pid file is removed after the process object is gone.
    QTemporaryDir base;
    // A subfolder, so that the configuration, log and pid file in base lie outside the document
    // root and cannot be served.
    QString www = base.path() + QStringLiteral("/www");
    // Chosen once at construction; start() writes it to the configuration and body() connects to
    // it.
    int port = FreePort();
    QProcess process;

    void write(const QString &path, const QByteArray &bytes)
    {
        const QString full = www + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush());
        ASSERT_TRUE(f.setFileTime(Changed, QFileDevice::FileModificationTime));
        f.setPermissions(f.permissions() | QFile::ReadOther | QFile::ReadGroup);
    }

    // Starts Apache on the site; false when it does not answer within ten seconds.
    bool start()
    {
        QByteArray conf;
        for (const char *module : {"mpm_prefork", "authz_core", "mime", "include", "dir"})
            conf += QByteArray("LoadModule ") + module + "_module " + Modules + "/mod_" + module + ".so\n";
        conf += "ServerName localhost\nServerRoot " + base.path().toUtf8() +
                "\nListen 127.0.0.1:" + QByteArray::number(port) + "\nPidFile " + base.path().toUtf8() +
                "/pid\nErrorLog " + base.path().toUtf8() +
                "/error.log\nTypesConfig /dev/null\nDirectoryIndex index.html index.shtml\nDocumentRoot " +
                www.toUtf8() + "\n<Directory " + www.toUtf8() +
                ">\n  Options +IncludesNOEXEC\n  Require all granted\n  SSILegacyExprParser on\n</Directory>\n"
                "AddType text/html .shtml .shtm .stm .html\nAddType text/plain .txt .inc\n"
                "AddOutputFilter INCLUDES .shtml .shtm .stm\n";
        // As root Apache serves as an unprivileged user, who must be able to read the site.
        if (::geteuid() == 0)
            conf += "User nobody\nGroup nogroup\n";
        QFile f(base.filePath(QStringLiteral("apache.conf")));
        if (!f.open(QIODevice::WriteOnly) || f.write(conf) != conf.size())
            return false;
        f.close();
        QStringList folders{base.path()};
        for (QDirIterator it(www, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
            folders << it.next();
        folders << www;
        for (const QString &dir : folders)
            QFile::setPermissions(dir, QFile::Permissions(0x7755));
        process.start(QLatin1String(Apache), {QStringLiteral("-f"), f.fileName(), QStringLiteral("-X")});
        for (int i = 0; i < 200; ++i) {
            if (!Get(port, "/part.txt").isEmpty())
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    // The headers end at the first empty line and the 4 skips its two line breaks. A failed
    // request and an answer without that empty line both give an empty body, so the status code is
    // not seen by the caller.
    QByteArray body(const QByteArray &path)
    {
        const QByteArray answer = Get(port, path);
        const qsizetype split = answer.indexOf("\r\n\r\n");
        return split < 0 ? QByteArray() : answer.mid(split + 4);
    }

    // Used in the message of a failed start, where Apache's own complaint is the useful part. It
    // is empty when Apache gave up before creating the log.
    QString errorLog() const
    {
        QFile f(base.filePath(QStringLiteral("error.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The body of a destructor runs before the members are destroyed, so Apache has stopped using
    // the folder by the time base removes it. A polite stop gets five seconds before the process
    // is killed. If nothing was started, waitForFinished returns false at once and kill has
    // nothing to act on.
    ~ApacheServer()
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// The page at name (from the root), its text as given, processed as the preview does.
ServerPageOutput Processed(const ApacheServer &server, const QString &name, const QByteArray &text,
                           bool lineFeedsOnly = false)
{
    ServerPageInput in;
    in.text = text;
    in.documentPath = server.www + QLatin1Char('/') + name;
    in.documentFolder = QFileInfo(in.documentPath).path();
    in.boundaries = {server.base.path() + QStringLiteral("/home")};
    in.lastModified = QFileInfo(in.documentPath).lastModified();
    in.kind = ServerPageKind::Ssi;
    in.lineFeedsOnly = lineFeedsOnly;
    return ProcessServerPage(in);
}

// Apache with the site written, not started yet.
class ServerPageApache : public ::testing::Test
{
protected:
    // Optional because constructing the server already makes a folder and takes a port, which a
    // skipped test does not need.
    std::optional<ApacheServer> apache;

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies may
        // use apache without checking it.
        if (!QFileInfo::exists(QLatin1String(Apache)))
            GTEST_SKIP() << Apache << " is absent: install the Debian package apache2-bin";
        apache.emplace();
        for (const auto &file : SiteFiles)
            apache->write(QLatin1String(file.path), file.bytes);
    }
};

TEST_F(ServerPageApache, PagesAsApacheServesThem)
{
    ApacheServer &server = *apache;
    QList<std::pair<QString, QByteArray>> pages;
    for (size_t i = 0; i < std::size(Pages); ++i)
        pages.append({QStringLiteral("page%1.shtml").arg(i), Pages[i]});
    for (const auto &page : PagesInFolders)
        pages.append({QLatin1String(page.path), page.text});
    for (const auto &[name, text] : pages)
        server.write(name, text);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    for (const auto &[name, text] : pages) {
        const QByteArray served = server.body("/" + name.toUtf8());
        const QByteArray ours = Processed(server, name, text).html;
        EXPECT_EQ(Normalised(ours), Normalised(served))
            << "page: " << qPrintable(name) << " " << text.constData() << "\nserved: " << served.constData()
            << "\nours:   " << ours.constData();
    }
}

// printenv lists the request's variables in the server's order: those a preview can know, and the
// page's own whatever the case of their names, HTML-escaped.
TEST_F(ServerPageApache, PrintenvListsWhatAPreviewCanKnowInTheServersOrder)
{
    ApacheServer &server = *apache;
    const QByteArray page = "<!--#set var=\"Mine\" value=\"a<b\" --><!--#echo var=\"user_name\" --><!--#set "
                            "var=\"MINE\" value=\"c\" --><!--#set var=\"date_local\" value=\"now\" "
                            "--><!--#include virtual=\"/inc/query.shtml?q=1\" -->\n<!--#printenv -->";
    server.write(QStringLiteral("env.shtml"), page);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    const QList<QByteArray> known = {
        "REQUEST_METHOD", "QUERY_STRING",  "REQUEST_URI",           "SCRIPT_NAME",   "DATE_LOCAL",
        "DATE_GMT",       "LAST_MODIFIED", "DOCUMENT_URI",          "DOCUMENT_ARGS", "USER_NAME",
        "DOCUMENT_NAME",  "Mine",          "QUERY_STRING_UNESCAPED"};
    // The known lines, the request's own time in its form.
    auto listed = [&](const QByteArray &html) {
        QByteArray lines;
        for (const QByteArray &line : html.split('\n'))
            if (known.contains(line.left(line.indexOf('='))))
                lines += (line.startsWith("DATE_GMT=") ? Normalised("<time>" + line + "</time>") : line) + '\n';
        return lines;
    };
    const QByteArray served = listed(server.body("/env.shtml"));
    EXPECT_EQ(served.count('\n'), known.size()) << server.body("/env.shtml").constData();
    EXPECT_EQ(listed(Processed(server, QStringLiteral("env.shtml"), page).html), served);
}

// The values of a directive have the line breaks of the file it stands in: the text box's CR LF
// are LF in a page whose file breaks its lines with LF alone.
TEST_F(ServerPageApache, ValuesKeepTheLineBreaksOfTheirFile)
{
    ApacheServer &server = *apache;
    const QByteArray page = "<!--#set var=\"v\" value=\"a\nb\" --><!--#echo encoding=\"url\" var=\"v\" "
                            "-->|<!--#if expr=\"$v = /^a.b$/\" -->one<!--#else -->two<!--#endif -->|<!--#if "
                            "expr=\"$v = /^a[^x]b$/\" -->one<!--#endif -->\n";
    QByteArray crLf = page;
    crLf.replace("\n", "\r\n");
    server.write(QStringLiteral("lf.shtml"), page);
    server.write(QStringLiteral("crlf.shtml"), crLf);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    const QByteArray lf = server.body("/lf.shtml");
    ASSERT_TRUE(lf.contains("a%0ab|one|one")) << lf.constData();
    EXPECT_EQ(Normalised(Processed(server, QStringLiteral("lf.shtml"), crLf, true).html), Normalised(lf));
    const QByteArray crLfServed = server.body("/crlf.shtml");
    ASSERT_TRUE(crLfServed.contains("a%0d%0ab|two|")) << crLfServed.constData();
    EXPECT_EQ(Normalised(Processed(server, QStringLiteral("crlf.shtml"), crLf).html), Normalised(crLfServed));
}

// An 8-bit include comes through byte for byte, as the server sends it.
TEST_F(ServerPageApache, LegacyEightBitIncludesKeepTheirBytes)
{
    ApacheServer &server = *apache;
    const QByteArray page = "<p><!--#include file=\"inc/latin1.txt\" --></p>";
    server.write(QStringLiteral("latin.shtml"), page);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    // The literal is split because a hex escape takes in every hex digit that follows: "\xdfe"
    // would be read as one escape and the letter e would be lost.
    const QByteArray expected = "<p>Gr\xfc\xdf"
                                "e</p>";
    EXPECT_EQ(server.body("/latin.shtml"), expected);
    EXPECT_EQ(Processed(server, QStringLiteral("latin.shtml"), page).html, expected);
}
} // namespace
