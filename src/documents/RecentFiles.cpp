/*
 * Keeps the recent files in the settings store and mirrors them in the File menus. Adding or
 * removing a path looks up its position in the main window's item captions, shifts the stored
 * entries to match, then calls RefreshRecentFileMenus, which hides the items and fills them again
 * from the store.
 */
#include "documents/RecentFiles.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/frmMDI.h"
#include "editor/frmNotePad.h"

#include <QAction>
#include <QMenu>

RecentFileItems::RecentFileItems(QMenu *fileMenu, std::function<void(const QString &)> open) : QObject(fileMenu)
{
    for (int i = 0; i <= 5; ++i) {
        QAction *a = i == 0 ? fileMenu->addSeparator() : fileMenu->addAction(QStringLiteral("RecentFile%1").arg(i));
        a->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i));
        a->setVisible(false);
        m_items[i] = a;
        // The caption is read on the click, so the item opens the path showEntry last gave it.
        if (i > 0)
            connect(a, &QAction::triggered, this, [this, i, open] { open(caption(i).mid(3)); });
    }
}

void RecentFileItems::hideAll()
{
    for (QAction *a : m_items)
        a->setVisible(false);
}

void RecentFileItems::showEntry(int position, const QString &path)
{
    m_captions[position] = QStringLiteral("&%1 ").arg(position) + path;
    // The menu shows "&" in a path as itself; the caption keeps the path as it is.
    m_items[position]->setText(QStringLiteral("&%1 ").arg(position) +
                               QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
    m_items[0]->setVisible(true);
    m_items[position]->setVisible(true);
}

QString RecentFileItems::caption(int position) const
{
    return m_captions[position];
}

namespace
{
// Paths are compared as the file system compares them: exactly.
bool samePath(const QString &a, const QString &b)
{
    return a == b;
}

RecentFileItems *mainItems(Program &program)
{
    return program.mdi ? program.mdi->recentFiles() : nullptr;
}
} // namespace

void AddRecentFile(Program &program, const QString &path)
{
    // Entries 1 to n move down one place. With 4, for a path not in the list, the old fourth
    // overwrites the fifth, which drops out.
    int n = 4;
    if (RecentFileItems *items = mainItems(program)) {
        for (int i = 1; i <= 5; ++i) {
            if (samePath(items->caption(i).mid(3), path)) {
                if (i == 1) {
                    RefreshRecentFileMenus(program);
                    return;
                }
                // Only the entries ahead of the path's old place move: found at 3, n is 2, so 2
                // goes to 3, 1 to 2 and the path to 1, leaving no duplicate.
                n = i - 1;
            }
        }
    }
    SettingsStore &store = program.settings;
    // Runs from the highest position down, so an entry is copied before its place is overwritten.
    for (int m = n; m >= 1; --m) {
        const QString entry = store.LoadSetting(Key::RecentFiles, Key::RecentFile(m));
        if (!entry.isEmpty())
            store.StoreSetting(Key::RecentFiles, Key::RecentFile(m + 1), entry);
    }
    store.StoreSetting(Key::RecentFiles, Key::RecentFile(1), path);
    RefreshRecentFileMenus(program);
}

void HideRecentFileMenus(Program &program)
{
    if (RecentFileItems *items = mainItems(program))
        items->hideAll();
    for (frmNotePad *w : program.documents.openWindows())
        w->recentFiles()->hideAll();
}

void RefreshRecentFileMenus(Program &program)
{
    HideRecentFileMenus(program);
    // An empty first entry counts as an empty list, and the menus stay hidden, separator included.
    if (program.settings.LoadSetting(Key::RecentFiles, Key::RecentFile(1)).isEmpty())
        return;
    // Menu positions follow the order LoadSection returns, not the numbers in the keys.
    const auto entries = program.settings.LoadSection(Key::RecentFiles).mid(0, 5);
    QList<RecentFileItems *> targets;
    if (RecentFileItems *items = mainItems(program))
        targets.append(items);
    for (frmNotePad *w : program.documents.openWindows())
        targets.append(w->recentFiles());
    for (RecentFileItems *items : targets)
        for (int k = 1; k <= entries.size(); ++k)
            items->showEntry(k, entries[k - 1].second);
}

void RemoveRecentFile(Program &program, const QString &path)
{
    RecentFileItems *items = mainItems(program);
    // Without a main window there are no captions to search, so the store is left alone.
    if (!items)
        return;
    int p = 0;
    for (int i = 1; i <= 5 && p == 0; ++i)
        if (samePath(items->caption(i).mid(3), path))
            p = i;
    if (p == 0)
        return;
    SettingsStore &store = program.settings;
    // With four entries and p = 2, entry 3 goes to 2, 4 goes to 3, and the empty fifth place makes
    // the last pass erase 4.
    for (int i = p; i <= 4; ++i) {
        const QString next = store.LoadSetting(Key::RecentFiles, Key::RecentFile(i + 1));
        if (!next.isEmpty())
            store.StoreSetting(Key::RecentFiles, Key::RecentFile(i), next);
        else
            store.EraseSetting(Key::RecentFiles, Key::RecentFile(i));
    }
    // In a full list the fifth entry has just been copied to 4 and would otherwise appear twice.
    store.EraseSetting(Key::RecentFiles, Key::RecentFile(5));
    RefreshRecentFileMenus(program);
}
