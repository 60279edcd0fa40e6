// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/DocumentTable.h"

// Tracks the flags of numbered slots and signals their changes. A slot is taken here, flagged
// through setModified and released by markClosed, which only sets IsClosed; the search here then
// finds it for reuse. Each signal goes out after the table is updated, so listeners read the new
// state.
int DocumentTable::AllocateDocumentSlot()
{
    int slot = 0;
    for (int s = 1; s <= slotCount() && slot == 0; ++s)
        if (m_states[s - 1].IsClosed)
            slot = s;
    if (slot != 0) {
        // Clears the closed and modified flags left by the slot's last document.
        m_states[slot - 1] = DocumentState{};
    } else {
        // Slot numbers are 16-bit in the program's records.
        if (slotCount() >= 32767)
            return 0;
        m_states.append(DocumentState{});
        slot = slotCount();
    }
    Q_EMIT slotOpened(slot);
    return slot;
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

DocumentState DocumentTable::state(int slot) const
{
    return valid(slot) ? m_states[slot - 1] : DocumentState{true, false};
}

void DocumentTable::setModified(int slot, bool modified)
{
    // Setting the same value again sends no signal.
    if (!valid(slot) || m_states[slot - 1].IsModified == modified)
        return;
    m_states[slot - 1].IsModified = modified;
    Q_EMIT modifiedChanged(slot, modified);
}

void DocumentTable::markClosed(int slot)
{
    // Closing twice signals once.
    if (!isOpen(slot))
        return;
    m_states[slot - 1].IsClosed = true;
    Q_EMIT slotClosed(slot);
}

QList<int> DocumentTable::openSlots() const
{
    QList<int> result;
    for (int slot = 1; slot <= slotCount(); ++slot)
        if (isOpen(slot))
            result.append(slot);
    return result;
}
