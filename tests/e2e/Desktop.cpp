// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/Desktop.h"

#include "e2e/KeyboardHold.h"
#include "e2e/WindowHints.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace
{
// Whether a key sym is on the keymap xmodmap -pke printed ("keycode  38 = a A a A").
bool OnKeymap(const QString &table, const QString &sym)
{
    // The text must stand after the "= " and between word boundaries, so a number never matches
    // the key code at the line's start, and "a" matches "keycode  38 = a A a A" but not a line
    // that holds only "eacute".
    const QRegularExpression word(QStringLiteral("= .*\\b%1\\b").arg(QRegularExpression::escape(sym)));
    for (const QString &line : table.split(QLatin1Char('\n')))
        if (word.match(line).hasMatch())
            return true;
    return false;
}
} // namespace

// The virtual desktop's own messages go into the same log as the commands run here, so takeLog
// returns both in the order they came.
Desktop::Desktop() : m_desktop([this](const QString &line) { log(line); }) {}

Desktop::~Desktop() = default;

bool Desktop::start()
{
    if (!m_desktop.start())
        return false;
    // Has to be set before mapExtraKeys, because run passes it to xmodmap as DISPLAY.
    m_display = m_desktop.display();
    return mapExtraKeys();
}

const QStringList &Desktop::ExtraKeys()
{
    static const QStringList keys{QStringLiteral("eacute")};
    return keys;
}

bool Desktop::mapExtraKeys() const
{
    // Key codes that carry no key sym ("keycode  93 =") are spare.
    const QString table = run(QStringLiteral("xmodmap"), {QStringLiteral("-pke")}).output;
    QStringList spare;
    // MultilineOption lets ^ and $ match at every line of the table; "keycode  93 =" yields "93",
    // while a line with any sym after the equals sign does not match.
    static const QRegularExpression empty(QStringLiteral("^keycode\\s+(\\d+)\\s*=\\s*$"),
                                          QRegularExpression::MultilineOption);
    for (auto it = empty.globalMatch(table); it.hasNext();)
        spare.append(it.next().captured(1));
    QStringList expressions;
    for (const QString &key : ExtraKeys()) {
        if (OnKeymap(table, key))
            continue;
        if (spare.isEmpty()) {
            log(QStringLiteral("no spare key code left for ") + key);
            return false;
        }
        // takeLast also removes the code from the list, so two keys never share one. With 93 and
        // 97 spare, the first key gives "keycode 97 = eacute".
        expressions << QStringLiteral("-e") << QStringLiteral("keycode %1 = %2").arg(spare.takeLast(), key);
    }
    if (!expressions.isEmpty()) {
        log(QStringLiteral("keymap: ") + expressions.join(QLatin1Char(' ')));
        if (!run(QStringLiteral("xmodmap"), expressions).ok())
            return false;
    }
    // Read again because the table above predates the change; keys checks against this copy and
    // would refuse the extra keys otherwise.
    m_keymap = run(QStringLiteral("xmodmap"), {QStringLiteral("-pke")}).output;
    return true;
}

CommandResult Desktop::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    // Error messages end up in the output too, so a failed command's text can be read from the
    // result.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    CommandResult result;
    // Each wait has the full timeout, so with the default a call can block for 20 seconds, plus 2
    // more after the kill. The exit code is still -1 on this path, so ok() is false.
    if (!p.waitForStarted(timeoutMs) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        result.output = QStringLiteral("(did not finish)");
        return result;
    }
    // A crashed command counts as failed whatever exit code is reported for it.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.output = QString::fromLocal8Bit(p.readAll());
    return result;
}

QStringList Desktop::visibleWindows(const QStringList &criteria) const
{
    // xdotool prints one id per line; skipping empty parts drops the piece after the last line
    // break, and no output gives an empty list.
    QStringList ids = run(QStringLiteral("xdotool"),
                          QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria)
                          .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &id : ids)
        id = id.trimmed();
    return ids;
}

std::vector<Window> Desktop::windows(qint64 pid) const
{
    // Without a process id the search is by name, where "." is a pattern that any non-empty name
    // matches.
    const QStringList criteria = pid ? QStringList{QStringLiteral("--pid"), QString::number(pid)}
                                     : QStringList{QStringLiteral("--name"), QStringLiteral(".")};
    std::vector<Window> found;
    for (const QString &id : visibleWindows(criteria)) {
        const QString name = windowName(id);
        // A window can close between the search and this query; its name is then empty and it is
        // left out, just like an unnamed one.
        if (!name.isEmpty())
            found.push_back({id, name});
    }
    return found;
}

QStringList Desktop::windowIds(const QString &windowClass) const
{
    return visibleWindows({QStringLiteral("--class"), windowClass});
}

bool Desktop::keyboardHeld() const
{
    return KeyboardHeld(m_display.toLocal8Bit());
}

QString Desktop::windowName(const QString &id) const
{
    const CommandResult r = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
    // A failed query and a window without a name both give an empty string.
    return r.ok() ? r.output.trimmed() : QString();
}

bool Desktop::activate(const QString &id) const
{
    log(QStringLiteral("activate window %1 \"%2\"").arg(id, windowName(id)));
    // With --sync xdotool returns only once the window is active, so keys sent next do not go to
    // the one before.
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}).ok();
}

bool Desktop::keys(const QStringList &keys) const
{
    log(QStringLiteral("keys ") + keys.join(QLatin1Char(' ')));
    for (const QString &key : keys) {
        // A key that is not on the keymap would be typed by a remap.
        const QString sym = key.section(QLatin1Char('+'), -1);
        // Only the part after the last plus is checked, "Tab" for "ctrl+Tab". The whole list is
        // checked before anything is sent, so a refused list types nothing. Before start the
        // stored keymap is empty and every key is refused.
        if (!OnKeymap(m_keymap, sym)) {
            log(QStringLiteral("key %1 is not on the keymap: add it to Desktop::ExtraKeys").arg(sym));
            return false;
        }
    }
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys)
        .ok();
}

bool Desktop::resize(const QString &id, int width, int height) const
{
    log(QStringLiteral("resize window %1 to %2x%3").arg(id).arg(width).arg(height));
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), id,
                                           QString::number(width), QString::number(height)})
        .ok();
}

bool Desktop::move(const QString &id, int x, int y) const
{
    log(QStringLiteral("move window %1 to %2,%3").arg(id).arg(x).arg(y));
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QString::number(x), QString::number(y)})
        .ok();
}

QList<int> Desktop::geometry(const QString &id) const
{
    // Prints "WINDOW=…", "X=…", "Y=…", "WIDTH=…", "HEIGHT=…", "SCREEN=…".
    const QString out =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).output;
    QList<int> values;
    for (const char *key : {"X", "Y", "WIDTH", "HEIGHT"}) {
        // The anchors keep "X" from matching inside another line, and the optional minus admits
        // windows partly off the screen: "X=-5" gives -5. A missing line gives 0, so the list
        // always has four values in the order asked.
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(key)),
                                      QRegularExpression::MultilineOption);
        values.append(line.match(out).captured(1).toInt());
    }
    return values;
}

QString Desktop::wmState(const QString &id) const
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")}).output.trimmed();
}

QString Desktop::windowType(const QString &id) const
{
    // "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_SPLASH, ..., _NET_WM_WINDOW_TYPE_NORMAL": the
    // first is the kind, the rest are fallbacks for window managers that do not know it.
    const QString out =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")}).output;
    // Output without " = ", as when the property is not set, gives an empty string.
    return out.section(QStringLiteral(" = "), 1).section(QLatin1Char(','), 0, 0).trimmed();
}

bool Desktop::attention(const QString &id) const
{
    // The id is read as a decimal number, the form xdotool prints; anything else becomes 0.
    return AsksForAttention(m_display, id.toULong());
}

bool Desktop::screenshot(const QString &path) const
{
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 20000).ok();
}

void Desktop::log(const QString &line) const
{
    m_log.append(line);
}

QString Desktop::takeLog() const
{
    // Taking the log empties it, so a second call returns only lines written since.
    const QString text = m_log.join(QLatin1Char('\n'));
    m_log.clear();
    return text;
}
