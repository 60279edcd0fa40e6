// SPDX-License-Identifier: GPL-3.0-or-later
// The SSI processor against the real thing: Apache's own mod_include (legacy expressions, includes
// without exec) serves a table of pages from a temporary site on a loopback port, and the processor
// must give the same page, compared as a browser reads it (markup and text, white space collapsed).
// The dates and printenv are left out: they differ by the second and by the server's environment.
#include "core/server/ServerPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const char *const Apache = "/usr/sbin/apache2";
const char *const Modules = "/usr/lib/apache2/modules";
const QByteArray Err = ServerPageErrorText;

// A free loopback port, as the system hands one out.
int FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The whole answer to a plain HTTP/1.0 GET, or empty when nothing listens.
QByteArray Get(int port, const QByteArray &path)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
        const QByteArray request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
        if (::write(s, request.constData(), size_t(request.size())) == request.size()) {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(s, buffer, sizeof buffer)) > 0)
                answer.append(buffer, n);
        }
    }
    ::close(s);
    return answer;
}

// As a browser reads it: white space runs made one space, none beside a tag, tag names in lower case.
QByteArray Normalised(const QByteArray &html)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression besideTags(QStringLiteral(" ?([<>]) ?"));
    static const QRegularExpression tagName(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)"));
    QString s = QString::fromUtf8(html);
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
    const char *path;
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
};

class ApacheServer
{
public:
    QTemporaryDir base;
    QString www = base.path() + QStringLiteral("/www");
    int port = FreePort();
    QProcess process;

    void write(const QString &path, const QByteArray &bytes)
    {
        const QString full = www + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.setPermissions(f.permissions() | QFile::ReadOther | QFile::ReadGroup);
    }

    // Starts Apache on the site; false when it does not answer within ten seconds.
    bool start()
    {
        QByteArray conf;
        for (const char *module : {"mpm_prefork", "authz_core", "mime", "include"})
            conf += QByteArray("LoadModule ") + module + "_module " + Modules + "/mod_" + module + ".so\n";
        conf += "ServerName localhost\nServerRoot " + base.path().toUtf8() +
                "\nListen 127.0.0.1:" + QByteArray::number(port) + "\nPidFile " + base.path().toUtf8() +
                "/pid\nErrorLog " + base.path().toUtf8() + "/error.log\nTypesConfig /dev/null\nDocumentRoot " +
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
        for (const QString &dir : {base.path(), www, www + QStringLiteral("/inc")})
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

    QByteArray body(const QByteArray &path)
    {
        const QByteArray answer = Get(port, path);
        const qsizetype split = answer.indexOf("\r\n\r\n");
        return split < 0 ? QByteArray() : answer.mid(split + 4);
    }

    QString errorLog() const
    {
        QFile f(base.filePath(QStringLiteral("error.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ~ApacheServer()
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

ServerPageOutput Processed(const ApacheServer &server, const QString &name, const QByteArray &text)
{
    ServerPageInput in;
    in.text = text;
    in.documentPath = server.www + QLatin1Char('/') + name;
    in.documentFolder = server.www;
    in.boundaries = {server.base.path() + QStringLiteral("/home")};
    in.lastModified = QDateTime::currentDateTime();
    in.kind = ServerPageKind::Ssi;
    return ProcessServerPage(in);
}

// Apache with the site written, not started yet.
class ServerPageApache : public ::testing::Test
{
protected:
    std::optional<ApacheServer> apache;

    void SetUp() override
    {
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
    for (size_t i = 0; i < std::size(Pages); ++i)
        server.write(QStringLiteral("page%1.shtml").arg(i), Pages[i]);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    for (size_t i = 0; i < std::size(Pages); ++i) {
        const QString name = QStringLiteral("page%1.shtml").arg(i);
        const QByteArray served = server.body("/" + name.toUtf8());
        const QByteArray ours = Processed(server, name, Pages[i]).html;
        EXPECT_EQ(Normalised(ours), Normalised(served))
            << "page: " << Pages[i] << "\nserved: " << served.constData() << "\nours:   " << ours.constData();
    }
}

// An 8-bit include comes through byte for byte, as the server sends it.
TEST_F(ServerPageApache, LegacyEightBitIncludesKeepTheirBytes)
{
    ApacheServer &server = *apache;
    const QByteArray page = "<p><!--#include file=\"inc/latin1.txt\" --></p>";
    server.write(QStringLiteral("latin.shtml"), page);
    ASSERT_TRUE(server.start()) << qPrintable(server.errorLog());
    const QByteArray expected = "<p>Gr\xfc\xdf"
                                "e</p>";
    EXPECT_EQ(server.body("/latin.shtml"), expected);
    EXPECT_EQ(Processed(server, QStringLiteral("latin.shtml"), page).html, expected);
}
} // namespace
