// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the page check (core/PageCheck.h) in a helper process, so that a page that crashes or hangs
// the checker never takes the editor down, and the checker's memory goes with it. One check at a
// time: a page handed over while one runs is checked when it ends (only the latest such page). A
// check that takes longer than the time limit is ended; one that fails gives no problems.
#pragma once

#include "core/check/PageCheck.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <optional>

class QProcess;
class QTimer;

class ProblemChecker : public QObject
{
    Q_OBJECT
public:
    explicit ProblemChecker(QObject *parent = nullptr);
    ~ProblemChecker() override;

    // The helper: a program and the arguments before the check's own; no program, no checks.
    void setCommand(const QString &program, const QStringList &leading = {});
    // A check that takes longer is ended (by default far beyond what the largest page takes, so that
    // only a hung checker is ended).
    static constexpr int DefaultTimeLimit = 20000;
    void setTimeLimit(int ms);

    // Checks the page (UTF-8) of a document where the source says.
    void check(const QByteArray &page, const PageCheckSource &source);
    bool busy() const;

Q_SIGNALS:
    // A check ended: its problems, or none with completed false when the helper failed, crashed or
    // was ended for taking too long.
    void checked(const QList<PageProblem> &problems, bool completed);

private:
    void start(const QByteArray &page, const PageCheckSource &source);
    void finish(bool completed);

    QString m_program;
    QStringList m_leading;
    QProcess *m_process = nullptr;
    QTimer *m_limit = nullptr;
    struct Pending {
        QByteArray page;
        PageCheckSource source;
    };
    std::optional<Pending> m_pending;
};
