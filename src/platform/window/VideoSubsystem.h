#pragma once
#include <memory>
#include <string>

namespace platform::window {

// Holds SDL's video subsystem (which counts its users) for as long as the object lives. Windows,
// cursors and the graphics device need one. Returns null when no video driver can start; the
// reason is then in Error().
class VideoSubsystem {
public:
    static std::unique_ptr<VideoSubsystem> Start();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    // Desktop size of the first display; false when it cannot be read.
    bool GetDesktopSize(int* width, int* height) const;

    static std::string Error();

private:
    VideoSubsystem() = default;
};

}  // namespace platform::window
