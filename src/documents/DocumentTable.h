// The table of document slots: every editor window ever created, numbered from 1, with its state.
// A closed slot is handed out again, the lowest first; the table never shrinks while the program runs.
#pragma once

#include <QPointer>
#include <QVector>

class frmNotePad;

struct DocumentState {
    bool IsClosed = false;
    bool IsModified = false;
};

class DocumentTable
{
public:
    // A slot ready for a new document, both flags False.
    int AllocateDocumentSlot();
    bool AnyDocumentOpen() const;

    int slotCount() const { return int(m_states.size()); }
    bool isOpen(int slot) const;
    DocumentState &state(int slot);
    const DocumentState &state(int slot) const;
    frmNotePad *window(int slot) const;
    void setWindow(int slot, frmNotePad *window);
    // The open slots' windows in slot order.
    QVector<frmNotePad *> openWindows() const;

private:
    bool valid(int slot) const { return slot >= 1 && slot <= slotCount(); }
    QVector<DocumentState> m_states;         // DocumentStates, slot n at index n - 1
    QVector<QPointer<frmNotePad>> m_windows; // DocumentWindows, the same bounds
};
