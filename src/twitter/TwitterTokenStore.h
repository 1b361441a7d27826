#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

// Where the access token pair is kept between runs. It is a secret: it goes to the desktop's keyring when
// a Secret Service answers, else to a file that only the user can read; never to the game folder, never
// to any debug output.
class ITwitterTokenStore {
public:
    virtual ~ITwitterTokenStore() = default;
    // The stored pair; false (both emptied) when there is none or it is not well formed.
    virtual bool Load(std::string* token, std::string* secret) = 0;
    // False when the pair could not be kept.
    virtual bool Save(const std::string& token, const std::string& secret) = 0;
    virtual void Delete() = 0;
};

// The file "<folder>/twitter_token": the token, a line feed and the secret. It is written atomically
// (temporary file of mode 0600, flushed, renamed over the old one) in a folder made with mode 0700; a folder
// that exists already must be the user's alone (no group or other permission), else nothing is kept in it
// or read from it. A file of kMaxFileBytes or more, or one that is not exactly two well-formed words, reads
// as no token.
class CFileTokenStore : public ITwitterTokenStore {
public:
    static constexpr const char* kFileName = "twitter_token";
    static constexpr size_t kMaxFileBytes = 2048;

    explicit CFileTokenStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::filesystem::path FilePath() const { return m_folder / kFileName; }

    bool Load(std::string* token, std::string* secret) override;
    bool Save(const std::string& token, const std::string& secret) override;
    void Delete() override;

private:
    std::filesystem::path m_folder;
};

// The desktop's keyring through libsecret, used only when a Secret Service is on the session bus (never
// by starting a bus); otherwise every call falls to the file, and so does a keyring call that fails or
// does not answer within the bound.
class CKeyringTokenStore : public ITwitterTokenStore {
public:
    static constexpr std::chrono::milliseconds kDefaultBound{5000};

    explicit CKeyringTokenStore(std::unique_ptr<ITwitterTokenStore> fallback,
                                std::chrono::milliseconds bound = kDefaultBound);

    bool KeyringAnswers() const { return m_keyring; }
    bool Load(std::string* token, std::string* secret) override;
    bool Save(const std::string& token, const std::string& secret) override;
    void Delete() override;

private:
    std::unique_ptr<ITwitterTokenStore> m_fallback;
    std::chrono::milliseconds m_bound;
    bool m_keyring = false;
};

// True when a Secret Service owns or can be started on the session bus; false at once when there is no
// session bus address, and within the bound when the bus does not answer.
bool SecretServiceAnswers(std::chrono::milliseconds bound);

// Splits "token<white space>secret" as the token file holds it; false unless exactly two well-formed words.
bool ParseTokenPairText(const std::string& text, std::string* token, std::string* secret);
