/*
 * Hands out document slots numbered from 1 and keeps each slot's state and window in two vectors
 * at index slot - 1. AllocateDocumentSlot marks a slot open, while setWindow attaches the window
 * separately, so an open slot can be without one and openWindows leaves it out. A number outside
 * the table reads as closed, with a null window.
 */
#include "documents/DocumentTable.h"

#include "editor/frmNotePad.h"

int DocumentTable::AllocateDocumentSlot()
{
    for (int slot = 1; slot <= slotCount(); ++slot) {
        if (m_states[slot - 1].IsClosed) {
            m_states[slot - 1] = DocumentState{};
            return slot;
        }
    }
    // Slot numbers are 16-bit in the program's records.
    if (slotCount() >= 32767)
        return 0;
    // Both vectors grow together, so one bounds check serves both.
    m_states.append(DocumentState{});
    m_windows.append(nullptr);
    return slotCount();
}

bool DocumentTable::AnyDocumentOpen() const
{
    for (const DocumentState &s : m_states)
        if (!s.IsClosed)
            return true;
    return false;
}

bool DocumentTable::isOpen(int slot) const
{
    return valid(slot) && !m_states[slot - 1].IsClosed;
}

DocumentState &DocumentTable::state(int slot)
{
    // Shared by calls with an invalid slot and reset each time, so flags written to it don't carry
    // over.
    static DocumentState nowhere;
    if (!valid(slot)) {
        nowhere = DocumentState{true, false};
        return nowhere;
    }
    return m_states[slot - 1];
}

const DocumentState &DocumentTable::state(int slot) const
{
    return const_cast<DocumentTable *>(this)->state(slot);
}

frmNotePad *DocumentTable::window(int slot) const
{
    return valid(slot) ? m_windows[slot - 1].data() : nullptr;
}

void DocumentTable::setWindow(int slot, frmNotePad *window)
{
    if (valid(slot))
        m_windows[slot - 1] = window;
}

QVector<frmNotePad *> DocumentTable::openWindows() const
{
    QVector<frmNotePad *> result;
    for (int slot = 1; slot <= slotCount(); ++slot)
        if (isOpen(slot) && m_windows[slot - 1])
            result.append(m_windows[slot - 1].data());
    return result;
}
