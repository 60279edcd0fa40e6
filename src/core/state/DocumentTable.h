// SPDX-License-Identifier: GPL-3.0-or-later
// The table of document slots, numbered from 1, each with its two flags. A closed slot is handed
// out again, the lowest first; the table never shrinks while the program runs. It holds no
// windows: the main window keeps the editor window of each slot and listens to the two signals
// to bring its actions up to date.
#pragma once

#include <QList>
#include <QObject>
#include <QVector>

struct DocumentState {
    bool IsClosed = false;
    bool IsModified = false;
};

class DocumentTable : public QObject
{
    Q_OBJECT
public:
    // A slot ready for a new document, both flags False; 0 when the 16-bit slot numbers run out.
    int AllocateDocumentSlot();
    bool AnyDocumentOpen() const;

    int slotCount() const { return int(m_states.size()); }
    bool isOpen(int slot) const;
    // A slot's flags; a slot the table does not have reads as closed and unmodified.
    DocumentState state(int slot) const;
    void setModified(int slot, bool modified);
    void markClosed(int slot);
    // The open slots in slot order.
    QList<int> openSlots() const;

Q_SIGNALS:
    void slotOpened(int slot);
    void slotClosed(int slot);
    // A slot's IsModified flag changed.
    void modifiedChanged(int slot, bool modified);

private:
    bool valid(int slot) const { return slot >= 1 && slot <= slotCount(); }
    QVector<DocumentState> m_states; // DocumentStates, slot n at index n - 1
};
