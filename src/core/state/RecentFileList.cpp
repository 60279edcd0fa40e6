// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/RecentFileList.h"

#include "core/state/SettingsStore.h"

// Keeps the recent files as numbered settings and holds no copy in memory: methods read the store
// and write changed slots back one by one. Both add and remove rely on positionOf, which takes a
// path's index in paths() as its slot number, so the slots must run from 1 without gaps.
QString RecentFileList::entry(int position) const
{
    return m_store.LoadSetting(Key::RecentFiles, Key::RecentFile(position));
}

int RecentFileList::positionOf(const QString &path) const
{
    const QStringList listed = paths();
    const qsizetype index = listed.indexOf(path);
    return index < 0 ? 0 : int(index) + 1;
}

QStringList RecentFileList::paths() const
{
    QStringList result;
    if (entry(1).isEmpty())
        return result;
    const auto entries = m_store.LoadSection(Key::RecentFiles);
    for (qsizetype i = 0; i < entries.size() && i < Size; ++i)
        result.append(entries[i].second);
    return result;
}

void RecentFileList::add(const QString &path)
{
    const int found = positionOf(path);
    if (found == 1)
        return;
    // A path found at 3 shifts only 2 and 1; a new one shifts 4 to 1, overwriting 5.
    const int last = found > 1 ? found - 1 : Size - 1;
    // Downwards, so that each entry is copied on before its own slot is overwritten.
    for (int m = last; m >= 1; --m) {
        const QString moved = entry(m);
        if (!moved.isEmpty())
            m_store.StoreSetting(Key::RecentFiles, Key::RecentFile(m + 1), moved);
    }
    m_store.StoreSetting(Key::RecentFiles, Key::RecentFile(1), path);
}

void RecentFileList::remove(const QString &path)
{
    const int p = positionOf(path);
    if (p == 0)
        return;
    // Taking 2 out of three entries copies 3 into 2, then erases 3 and 4.
    for (int i = p; i < Size; ++i) {
        const QString next = entry(i + 1);
        if (!next.isEmpty())
            m_store.StoreSetting(Key::RecentFiles, Key::RecentFile(i), next);
        else
            m_store.EraseSetting(Key::RecentFiles, Key::RecentFile(i));
    }
    m_store.EraseSetting(Key::RecentFiles, Key::RecentFile(Size));
}
