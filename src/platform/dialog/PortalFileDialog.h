#pragma once
#include "platform/dialog/IFileDialog.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::dialog {

// A file-open dialog shown by the desktop portal's file chooser (org.freedesktop.portal.FileChooser over
// the session bus): asks OpenFile with the filter, waits for the request's Response signal and takes the
// first chosen file:// URI as a path. When no bus or no portal answers, the fallback dialog is asked
// instead. Cancelling, a URI that is not a local file, or a path that is not an existing regular file give
// nothing. Nothing the user or the portal gives is ever read as a command.
class PortalFileDialog final : public IFileDialog {
public:
    // The session bus, with the dialog programs as the fallback.
    PortalFileDialog();
    // busAddress: a D-Bus address (empty: the session bus); fallback: asked when no portal answers (null:
    // nothing then).
    PortalFileDialog(std::string busAddress, std::unique_ptr<IFileDialog> fallback);
    ~PortalFileDialog() override;

    std::optional<std::string> ChooseFile(const std::string& title, const FileFilter& filter) override;
    // No portal answered and the fallback (if any) could show nothing either.
    bool ChooserMissing() const override { return m_missing; }

    // The local path of a file:// URI (empty or "localhost" host, %XX escapes decoded); nothing for another
    // scheme or host, a bad escape or an escaped NUL.
    static std::optional<std::string> PathFromFileUri(const std::string& uri);

    // The session bus's address as the environment gives it (DBUS_SESSION_BUS_ADDRESS, else the user's
    // runtime folder's bus socket when there is one); empty when there is none. No bus is started.
    static std::string SessionBusAddress();

private:
    enum class Outcome { Answered, NoPortal };
    Outcome AskPortal(const std::string& title, const FileFilter& filter, std::optional<std::string>& uri);

    std::string m_busAddress;
    std::unique_ptr<IFileDialog> m_fallback;
    unsigned m_requests = 0;
    bool m_missing = false;
};

}  // namespace platform::dialog
