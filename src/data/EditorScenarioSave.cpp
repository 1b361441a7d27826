/*
 * Moves a user scenario between the editor's copies and the save data. Storing gathers the face
 * blocks, packs the image under temporary face numbers, then adds battlefields and title. Loading
 * unpacks the image first and lets the other parts follow only if it was accepted.
 */
#include "data/EditorScenarioSave.h"

#include "data/CEditWorkingData.h"
#include "data/CFaceRenumbering.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"

#include <algorithm>
#include <cstring>

static_assert(TITLE_IMAGE_BYTES == TITLE_PICTURE_BYTES);

bool PrepareEditorScenarioStore(SScenarioSaveData& data, CRegisteredGeneralStore& store) {
    SGameRecordTables& tables = GetScenarioTables();
    CFaceRenumbering renumbering;
    const uint32_t count = std::min<uint32_t>(renumbering.Build(tables), FACE_BLOCK_COUNT);

    // Faces are gathered in a local list, so a failed read returns before data has been changed.
    std::vector<SFaceBlock> faces(count);
    for (uint32_t i = 0; i < count; ++i) {
        SFaceBlock& block = faces[i];
        uint32_t slot = 0;
        switch (renumbering.FindBlockSource(i, slot)) {
        case CFaceRenumbering::ESource::UserFace:
            if (!store.ReadUserFace(slot, block))
                return false;
            break;
        case CFaceRenumbering::ESource::CustomBlock:
            if (const SFaceBlock* own = GetEditWorkingData().GetFaceBlock(slot))
                block = *own;
            break;
        case CFaceRenumbering::ESource::None: break;
        }
        // Numbered even when no source filled the block, so each position in the list keeps its
        // number.
        block.faceNumber = StoredFaceBlockNumber(i);
    }

    // The image carries the renumbered faces; the editor's generals keep theirs.
    uint16_t kept[GENERAL_COUNT];
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        kept[i] = tables.generals[i].faceId;
    // Apply changes the live tables, and the pack must happen before the old face numbers are put
    // back. Leaving out the restore would leave the editor's generals with file numbering.
    renumbering.Apply(tables);
    PackScenarioCopy(data.image);
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        tables.generals[i].faceId = kept[i];

    std::copy_n(GetScenarioBattleFields(), SCENARIO_BATTLE_FIELD_COUNT, data.battleFields);
    const SScenarioCopy& copy = GetScenarioCopy();
    if (copy.hasTitleImage != 0)
        data.title.assign(copy.titleImage, copy.titleImage + TITLE_IMAGE_BYTES);
    else
        data.title.clear();
    data.faces = std::move(faces);
    return true;
}

EImageFault TakeLoadedScenarioIntoEditor(const SScenarioSaveData& data) {
    // Must come first: a refused image returns before the battlefields, title or faces are
    // overwritten.
    if (const EImageFault fault = UnpackIntoScenarioCopy(data.image); fault != EImageFault::None)
        return fault;
    std::copy_n(data.battleFields, SCENARIO_BATTLE_FIELD_COUNT, GetScenarioBattleFields());
    SScenarioCopy& copy = GetScenarioCopy();
    // Both the flag and the exact size are required, because the copy below always reads
    // TITLE_IMAGE_BYTES.
    copy.hasTitleImage = data.header.titleFlag != 0 && data.title.size() == TITLE_IMAGE_BYTES ? 1 : 0;
    if (copy.hasTitleImage != 0)
        std::memcpy(copy.titleImage, data.title.data(), TITLE_IMAGE_BYTES);
    CEditWorkingData& working = GetEditWorkingData();
    for (uint32_t i = 0; i < data.faces.size() && i < FACE_BLOCK_COUNT; ++i)
        *working.GetFaceBlock(i) = data.faces[i];
    return EImageFault::None;
}
