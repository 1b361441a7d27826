#pragma once
#include "data/ImageCheck.h"

class CRegisteredGeneralStore;
struct SScenarioSaveData;

// The editor's side of a user scenario save: what the save carries comes from the editor's scenario copy and
// working copy, and a loaded save goes back into them.

// Fills the save data from the editor: the scenario copy packed with the faces of its generals renumbered
// into the file's face blocks (the copy's own generals keep their faces), its 41 battlefields, its title
// picture when it has one, and one face block per face used: read from the user face file, or taken from
// the working copy for a custom face. False when a user face file cannot be read (the face would be lost
// from the saved scenario): the caller writes nothing then.
bool PrepareEditorScenarioStore(SScenarioSaveData& data, CRegisteredGeneralStore& store);

// Hands a loaded user scenario to the editor: the image is checked and unpacked into the scenario copy, then
// the battlefields, the title picture and the face blocks (into the working copy) follow. A refused image
// changes nothing.
EImageFault TakeLoadedScenarioIntoEditor(const SScenarioSaveData& data);
