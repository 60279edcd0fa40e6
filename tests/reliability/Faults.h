// SPDX-License-Identifier: GPL-3.0-or-later
// What the fault, load and fuzz tests share: mounts made for one test, the line-break rules written
// out independently of the program's own code, and counts of the process's memory and open files.
#pragma once

#include "support/Files.h"
#include "support/Within.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <random>

#include <sys/mount.h>
#include <unistd.h>

namespace Faults
{

// A tmpfs mounted for one test and detached when it ends. Mounting needs root; a test that cannot
// mount skips.
class Mount
{
public:
    ~Mount()
    {
        if (!m_path.isEmpty())
            ::umount2(qPrintable(m_path), MNT_DETACH);
    }
    bool mountTmpfs(const QString &path, const char *options)
    {
        QDir().mkpath(path);
        if (::geteuid() != 0 || ::mount("tmpfs", qPrintable(path), "tmpfs", 0, options) != 0)
            return false;
        m_path = path;
        return true;
    }
    bool makeReadOnly() { return ::mount(nullptr, qPrintable(m_path), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// A file's bytes as the document's text: one trailing line break dropped (CR LF, or LF in a file
// whose breaks are all LF), then every CR LF kept and every other CR or LF made CR LF.
inline QByteArray DocumentTextOf(QByteArray file, const QByteArray &trailingBreak = "\r\n")
{
    if (file.endsWith(trailingBreak))
        file.chop(trailingBreak.size());
    QByteArray text;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

using ::ReadAll;
using ::WriteAll;

// Resident memory in KiB and the number of open file descriptors of this process.
inline long ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}
inline int OpenDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// A random run's seed and length: from the environment to replay one, else a fresh seed. Both are
// printed first, so a failure can be replayed.
struct RandomRun {
    quint64 seed;
    quint64 length;
    std::mt19937_64 random;
    RandomRun(const char *what, const char *seedVariable, const char *lengthVariable, quint64 defaultLength)
    {
        bool ok = false;
        seed = qEnvironmentVariable(seedVariable).toULongLong(&ok);
        if (!ok)
            seed = std::random_device{}();
        length = qEnvironmentVariable(lengthVariable).toULongLong(&ok);
        if (!ok)
            length = defaultLength;
        std::printf("%s: %s=%llu %s=%llu\n", what, seedVariable, (unsigned long long)seed, lengthVariable,
                    (unsigned long long)length);
        std::fflush(stdout);
        ::testing::Test::RecordProperty("seed", std::to_string(seed));
        random.seed(seed);
    }
};

} // namespace Faults
