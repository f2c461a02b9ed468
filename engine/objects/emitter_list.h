#pragma once
// The effect emitters of one scene, owned by the list: updated and drawn in list order, and
// deleted by the update once finished unless persistent. Holders that must reach an emitter
// later (the hint sparkle, a controller's win burst) keep its id and look it up each time: the
// lookup gives null once the list has deleted the emitter, never a dangling pointer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/base_emitter.h"

// 0 is no emitter. A list never hands out the same id twice.
using EmitterId = uint32_t;
inline constexpr EmitterId kNoEmitter = 0;

class CEmitterList {
public:
    CEmitterList() = default;
    ~CEmitterList();  // DeleteEmitters
    CEmitterList(const CEmitterList&) = delete;
    CEmitterList& operator=(const CEmitterList&) = delete;

    // Appends the emitter and takes it; kNoEmitter (and nothing appended) for none.
    EmitterId AddEmitter(std::unique_ptr<CBaseEmitter> emitter);
    // Every emitter's Update in list order, then every finished emitter that is not persistent
    // is deleted.
    void UpdateEmitters(float seconds);
    void DrawEmitters();
    void EmittersDeviceLost();
    void EmittersDeviceReset();
    // Deletes them all, from the last.
    void DeleteEmitters();

    // The emitter while the list holds it; null for kNoEmitter or once it was deleted.
    CBaseEmitter* Find(EmitterId id) const;
    // The same, as its own class (null when it is of another class).
    template <class T>
    T* FindAs(EmitterId id) const {
        return dynamic_cast<T*>(Find(id));
    }
    int Count() const { return int(m_entries.size()); }
    // In list order; for drawing order and tests.
    CBaseEmitter* At(int index) const;

private:
    struct Entry {
        EmitterId id = kNoEmitter;
        std::unique_ptr<CBaseEmitter> emitter;
    };
    std::vector<Entry> m_entries;
    EmitterId m_nextId = 1;
};
