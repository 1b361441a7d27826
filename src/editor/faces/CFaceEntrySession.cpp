#include "editor/faces/CFaceEntrySession.h"

#include "data/CRegisteredGeneralStore.h"
#include "data/SFaceBlock.h"
#include "data/UserDocuments.h"

bool CFaceEntrySession::StoreFace(uint32_t slot, const SFaceBlock& block) {
    if (slot >= REGISTERED_GENERAL_SLOTS)
        return false;
    if (!m_store.StoreUserFace(slot, block))
        return false;
    m_facesWritten = true;
    return true;
}

bool CFaceEntrySession::RollBack() {
    const std::filesystem::path faces = GetFaceFolderPath(false);
    const std::filesystem::path backups = GetFaceFolderPath(true);
    m_unrestored.clear();
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot) {
        const bool backedUp = m_store.IsFaceBackedUp(slot);
        const bool changed = m_store.IsFaceChanged(slot);
        if (!backedUp && !changed)
            continue;
        const std::string name = UserFaceFileName(slot + 1);
        if (backedUp) {
            std::vector<uint8_t> old;
            const bool restored = ReadDocumentFile(backups, name, old, FACE_PIXEL_BYTES) &&
                                  old.size() == FACE_PIXEL_BYTES &&
                                  WriteDocumentFile(faces, name, old.data(), old.size());
            if (!restored) {
                m_unrestored.push_back(slot);
                continue;
            }
            DeleteDocumentFile(backups, name);
        } else {
            DeleteDocumentFile(faces, name);
        }
        m_store.SetFaceChanged(slot, false);
        m_store.SetFaceBackedUp(slot, false);
    }
    if (m_unrestored.empty())
        DeleteFaceBackupFolder(true);
    // The scan finds which files are there now (and clears the visit's marks): the slots whose old face
    // is still only in the backup folder keep theirs.
    m_store.ScanUserFaceFiles();
    for (uint32_t slot : m_unrestored)
        m_store.SetFaceBackedUp(slot, true);
    return m_unrestored.empty();
}

void CFaceEntrySession::Leave() {
    if (m_unrestored.empty())
        DeleteFaceBackupFolder(true);
    m_store.ClearFaceEditFlags();
    // A backup that could not be put back is still the only copy of the user's old face: a later visit
    // must not take the current face for the original and copy it over that backup.
    for (uint32_t slot : m_unrestored)
        m_store.SetFaceBackedUp(slot, true);
}
