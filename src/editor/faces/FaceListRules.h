#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CFaceCatalog;
class IContentPresence;
struct SFaceCatalogEntry;

// The face list's choices apart from its dialog: which catalogue entries the filters let through and in
// what order, which entry a face button stands for, and how the list scrolls.

// The filters of the face selection list. They outlive each run of the list (the next run starts with the
// last filters), so their owner is the editor session.
struct SFaceListFilter {
    static constexpr int32_t kSearchBytes = 20;
    int32_t category = 0;   // 0 all, else the only category listed
    int32_t nameHead = 0;   // 0 all, 1..10 the syllabary row the reading begins with
    char search[kSearchBytes + 1] = {};
    int32_t searchField = 2;  // 0 the name, 1 the reading, 2 no search
};

inline constexpr int32_t kFaceButtons = 18;
inline constexpr int32_t kFaceColumns = 6;
inline constexpr int32_t kFacePageLines = 3;
inline constexpr int32_t kFaceButtonFirstId = 0x10000051;
inline constexpr int32_t kFaceListDecideId = 0x10000065;
inline constexpr int32_t kFaceListCancelId = 0x10000066;
inline constexpr int32_t kFaceCatalogRows = 40000;
inline constexpr int32_t kUserFaceSlots = 9999;
// A scroll of this many lines or more drops the cached face textures.
inline constexpr int32_t kFaceCacheResetJump = 5;

// The catalogue entries the filter lets through, in catalogue order. hasUserFace(slot) tells whether the
// user face file of slot 0..9998 exists; content: the installed content (null: none).
std::vector<const SFaceCatalogEntry*> BuildFaceCatalogueList(const CFaceCatalog& catalog, const SFaceListFilter& filter,
                                                            const std::function<bool(uint32_t)>& hasUserFace,
                                                            const IContentPresence* content);
// Stable sort into ascending category: entries of one category keep their catalogue order.
void SortFacesByCategory(std::vector<const SFaceCatalogEntry*>& entries);
// Whether the search text occurs in the text, byte by byte from its first byte.
bool FaceTextMatches(std::string_view text, std::string_view search);

// The entry index of a face button at the top line; 9,999 for any other id or an index past 39,999.
int32_t FaceButtonToIndex(int32_t id, int32_t topLine);
// The scroll bar's line count: a count that fills its last line still gets one empty line after it.
inline int32_t FaceListLineCount(int32_t entries) { return entries / kFaceColumns + 1; }
// The largest top line of a list of that many lines.
inline int32_t FaceListLastTopLine(int32_t lines) { return lines > kFacePageLines ? lines - kFacePageLines : 0; }
bool FaceScrollDropsCache(int32_t fromLine, int32_t toLine);

// The search as the text entry leaves it: emptied first; on decide the first text searches the names, or,
// when empty, the second text the readings, or, when both are empty, nothing.
void ApplyFaceSearch(SFaceListFilter& filter, bool decided, std::string_view name, std::string_view reading);
