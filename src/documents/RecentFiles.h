// The five most recent files: kept in the settings store (RecentFile1 the most recent) and shown
// at the end of the File menu of the main window and of every editor window.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
struct Program;

// The recent-file items of one File menu: item 0 a separator, items 1 to 5 the entries. An item's
// caption is "&", its position, a blank and the path; the path is the caption less three characters.
class RecentFileItems : public QObject
{
    Q_OBJECT
public:
    RecentFileItems(QMenu *fileMenu, std::function<void(const QString &path)> open);

    void hideAll();
    void showEntry(int position, const QString &path);
    // The caption of item 1 to 5, kept when the item is hidden.
    QString caption(int position) const;
    QAction *item(int index) const { return m_items[index]; }

private:
    QAction *m_items[6];
    QString m_captions[6];
};

void AddRecentFile(Program &program, const QString &path);
void RefreshRecentFileMenus(Program &program);
void HideRecentFileMenus(Program &program);
// Takes a path that failed to open out of the list; the entries after it move up one place.
void RemoveRecentFile(Program &program, const QString &path);
