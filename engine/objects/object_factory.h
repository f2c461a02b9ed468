#pragma once
// The object list of one scene and the place where scene objects are made from their class ids.
// The scene reader hands every record tag that is no scene chunk to CreateObject, then lets the
// new object read its record. A record the full list refuses is skipped whole (SkipObject), so
// the reader never takes record bytes for tags.

#include <cstddef>
#include <cstdint>

#include "engine/objects/game_object.h"
#include "engine/objects/object_list.h"
#include "shell/mem_file.h"

class CObjectFactory {
public:
    static constexpr size_t kMaxObjects = 1000;

    CObjectFactory();
    virtual ~CObjectFactory();
    CObjectFactory(const CObjectFactory&) = delete;
    CObjectFactory& operator=(const CObjectFactory&) = delete;

    // The new object, appended to the list; null when the list is full (with a debug log line),
    // for an id of no class, and for a class that is not built yet.
    CGameObject* CreateObject(uint32_t classId);
    // Takes the objects off from the front, the script engine forgetting each, and deletes them.
    void DeleteAll();
    // The script engine's this object becomes none when it is this object.
    static void ForgetEventObject(const CGameObject* object);

    // One of the seven class tags, built or not.
    static bool IsObjectClass(uint32_t classId);
    // Reads past the object record and the class blocks of a record of this class without
    // making an object (a class not built yet, or an object refused by a full list); data that
    // ends inside the record is used up. False for an id of no class.
    static bool SkipObject(MemFile* file, uint32_t classId);

    const ObjectList& Objects() const { return m_objects; }
    size_t Count() const { return m_objects.size(); }

    ObjectList m_objects;
};
