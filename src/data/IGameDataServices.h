#pragma once
#include <array>
#include <cstdint>
#include <vector>

// What the application shell uses of game data and persistence: the resource archive, the file jobs, the
// save/load worker, the content scan and the data stores. The program hands the shell one implementation;
// CUnavailableGameDataServices stands in for whatever is not built yet and answers "not available".
class IGameDataServices {
public:
    // File job operations and data kinds.
    enum EFileJob : int { JOB_LOAD_USER_SCENARIO = 1, JOB_WRITE = 4, JOB_READ = 5, JOB_LIST_SCENARIOS = 6, JOB_READ_SLOT_HEADERS = 7 };
    enum EDataKind : int {
        KIND_OPTIONS = 0,
        KIND_REGISTERED_GENERALS = 1,
        KIND_BATTLE_FIELDS = 2,
        KIND_SCENARIOS = 3,
        KIND_GAME_SAVES = 4,
        KIND_OLD_GENERALS_AND_FACES = 5,
    };
    static constexpr uint32_t kMessageFileResource = 135;
    static constexpr int kOldFaceBlocks = 1000;

    virtual ~IGameDataServices() = default;

    virtual bool StartResourceArchive() = 0;
    virtual void ShutdownResourceArchive() = 0;
    // The resource's bytes; false (out empty) when it is missing or cannot be read.
    virtual bool LoadArchiveResource(uint32_t resource, std::vector<uint8_t>& out) = 0;
    // Fills the face catalogue from the archive's catalogue table (resource 0) and the program's own rows.
    // False when the table is missing or damaged: the rows it could read are kept, and a general whose face
    // it does not name shows the default face.
    virtual bool LoadFaceCatalog() = 0;
    // Fills the titles of the built-in music (archive resource 134) once; rows stay empty when it is missing.
    virtual void LoadBgmTitleTable() = 0;

    virtual void CreateSaveLoadWorker() = 0;
    virtual void DestroySaveLoadWorker() = 0;
    virtual bool CreateScreenshotFolder() = 0;
    virtual bool CreateFaceFolder(bool backup) = 0;

    virtual void InitFileJobManager() = 0;
    virtual void DestroyFileJobManager() = 0;
    // False when no manager exists or a job runs.
    virtual bool StartFileJob(int operation, int kind) = 0;
    // Advances the current job one step; true while it still runs.
    virtual bool IsFileJobBusy() = 0;
    virtual bool GetFileJobResult() = 0;

    virtual void StartContentScan() = 0;
    virtual void StopContentScan() = 0;

    virtual void CreateSaveDataManager() = 0;
    virtual void DestroyGameDataStores() = 0;
    virtual void LoadDefaultBattleFieldsAndFaceCategories() = 0;

    // The settings bytes of the option data: the flag byte (bit 0 effects on, bit 1 music on, bit 3 the
    // display switch), the message speed (0-7) and the horse speed.
    virtual uint8_t GetOptionFlags() = 0;
    virtual void SetOptionFlags(uint8_t flags) = 0;
    virtual uint8_t GetMessageSpeed() = 0;
    virtual void SetMessageSpeed(uint8_t speed) = 0;
    virtual uint8_t GetHorseSpeed() = 0;
    virtual void SetHorseSpeed(uint8_t speed) = 0;

    // Face block i (< 1,000) of the older data read by a kind-5 job, null when there is none; a block
    // begins with its in-use flag.
    virtual const uint8_t* GetOldFaceBlock(int index) = 0;
    // Writes the face block as user face file slot + 1; false when it cannot.
    virtual bool StoreUserFace(int slot, const uint8_t* faceBlock) = 0;
};

// The option flags of a new game: sound effects and music on (bits 0x04 and 0x10 are set too; no rule reads
// them).
inline constexpr uint8_t INITIAL_OPTION_FLAGS = 0x5f;

// Stands in while the data subsystem's services are not built: nothing is available. The option bytes
// start as a new game's (the flags INITIAL_OPTION_FLAGS, both speeds 0).
class CUnavailableGameDataServices : public IGameDataServices {
public:
    bool StartResourceArchive() override { return false; }
    void ShutdownResourceArchive() override {}
    bool LoadArchiveResource(uint32_t, std::vector<uint8_t>& out) override {
        out.clear();
        return false;
    }
    bool LoadFaceCatalog() override { return false; }
    void LoadBgmTitleTable() override {}
    void CreateSaveLoadWorker() override {}
    void DestroySaveLoadWorker() override {}
    bool CreateScreenshotFolder() override { return false; }
    bool CreateFaceFolder(bool) override { return false; }
    void InitFileJobManager() override {}
    void DestroyFileJobManager() override {}
    bool StartFileJob(int, int) override { return false; }
    bool IsFileJobBusy() override { return false; }
    bool GetFileJobResult() override { return false; }
    void StartContentScan() override {}
    void StopContentScan() override {}
    void CreateSaveDataManager() override {}
    void DestroyGameDataStores() override {}
    void LoadDefaultBattleFieldsAndFaceCategories() override {}
    uint8_t GetOptionFlags() override { return m_options[0]; }
    void SetOptionFlags(uint8_t flags) override { m_options[0] = flags; }
    uint8_t GetMessageSpeed() override { return m_options[1]; }
    void SetMessageSpeed(uint8_t speed) override { m_options[1] = speed; }
    uint8_t GetHorseSpeed() override { return m_options[2]; }
    void SetHorseSpeed(uint8_t speed) override { m_options[2] = speed; }
    const uint8_t* GetOldFaceBlock(int) override { return nullptr; }
    bool StoreUserFace(int, const uint8_t*) override { return false; }

private:
    std::array<uint8_t, 3> m_options{INITIAL_OPTION_FLAGS, 0, 0};
};
