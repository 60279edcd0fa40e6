// SPDX-License-Identifier: GPL-3.0-or-later
// A web server on 127.0.0.1 inside the test process, served from the test's event loop: it answers
// the paths it was given with their bytes and type, 404 to the rest, and notes every path asked
// for. A server made to hang accepts connections and never answers.
#pragma once

#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LoopbackServer : public QObject
{
public:
    explicit LoopbackServer(bool hang = false) : m_hang(hang)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }
    void serve(const QString &path, const QByteArray &type, const QByteArray &body)
    {
        m_files.insert(path, {type, body});
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QStringList requested;   // paths, in the order they were asked for
    QList<QByteArray> heads; // each request's line and headers, in the same order

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        requested.append(QString::fromLatin1(line.value(1)));
        heads.append(request.left(request.indexOf("\r\n\r\n")));
        if (m_hang)
            return;
        const auto file = m_files.constFind(QString::fromLatin1(line.value(1)));
        const bool found = file != m_files.constEnd();
        const QByteArray body = found ? file->second : QByteArray("not here");
        socket->write(
            (found ? "HTTP/1.1 200 OK\r\nContent-Type: " + file->first : QByteArray("HTTP/1.1 404 Not Found")) +
            "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_hang;
    QHash<QString, std::pair<QByteArray, QByteArray>> m_files;
    QHash<QTcpSocket *, QByteArray> m_requests;
};
