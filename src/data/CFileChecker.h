#pragma once
#include <cstdint>
#include <string>

// Asks whether a file exists and how large it is, by name.
class CFileChecker {
public:
    CFileChecker() = default;
    virtual ~CFileChecker() = default;

    virtual void SetPath(const std::string& path) { m_path = path; }
    virtual bool Exists() const;
    // The file's size, 0 when it is missing.
    virtual uint64_t GetSize() const;

protected:
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};
