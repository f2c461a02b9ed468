/*
 * Owns a scene's emitters and passes the frame, drawing and device calls on to each in turn.
 * AddEmitter hands out an id that Find resolves by a linear search, so a holder can ask for an
 * emitter that UpdateEmitters may since have deleted.
 */
#include "engine/objects/emitter_list.h"

#include <utility>

CEmitterList::~CEmitterList() { DeleteEmitters(); }

EmitterId CEmitterList::AddEmitter(std::unique_ptr<CBaseEmitter> emitter) {
    if (!emitter) return kNoEmitter;
    const EmitterId id = m_nextId++;
    // When the counter wraps round it skips 0, which stands for no emitter.
    if (m_nextId == kNoEmitter) m_nextId = 1;
    m_entries.push_back(Entry{id, std::move(emitter)});
    return id;
}

void CEmitterList::UpdateEmitters(float seconds) {
    for (Entry& entry : m_entries) entry.emitter->Update(seconds);
    // Deleting waits for a second pass because erasing inside the loop above would invalidate its
    // iterators.
    std::erase_if(m_entries, [](const Entry& entry) {
        return entry.emitter->IsFinished() && !entry.emitter->m_persistent;
    });
}

void CEmitterList::DrawEmitters() {
    for (Entry& entry : m_entries) entry.emitter->Draw();
}

void CEmitterList::EmittersDeviceLost() {
    for (Entry& entry : m_entries) entry.emitter->OnDeviceLost();
}

void CEmitterList::EmittersDeviceReset() {
    for (Entry& entry : m_entries) entry.emitter->OnDeviceReset();
}

void CEmitterList::DeleteEmitters() {
    while (!m_entries.empty()) m_entries.pop_back();
}

CBaseEmitter* CEmitterList::Find(EmitterId id) const {
    if (id == kNoEmitter) return nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.id == id) return entry.emitter.get();
    }
    return nullptr;
}

CBaseEmitter* CEmitterList::At(int index) const {
    if (index < 0 || size_t(index) >= m_entries.size()) return nullptr;
    return m_entries[size_t(index)].emitter.get();
}
