#pragma once
// Removes the control-panel applet of "Vox Brava 1024": its files in the system
// directory, its autostart value and its uninstall entry. A file that cannot be
// deleted now is left to a silent run of this program at the next start of
// Windows.
#include <string>

class Uninstaller {
public:
    enum ExitCode {
        kDone = 0,
        kNoDescription = -1,  // DROPKIT.INI cannot be opened
        kNoSource = -2,       // "Source" missing or empty
        kUnknownSource = -3,  // "Source" is none of "BOOT", "WIN", "WINSYS"
    };

    // The arguments after the program name; "-s" or "/s" runs silently.
    explicit Uninstaller(std::string arguments);

    // All steps in their order; returns the process exit code.
    int Run();

    // The steps that read the description file at this path: "Source" and the
    // install root chosen from it, then "PATH". kDone when the run may go on,
    // else the exit code. Touches nothing outside the file.
    int ReadDescription(const std::string& file);
    // The silent retry's command built from what ReadDescription found; false
    // when a part did not fit its buffer (nothing is scheduled then).
    bool RetryCommand(std::string& command) const;

private:
    bool OpenDescription();
    bool ReadSource();
    bool ChooseInstallRoot();
    void ReadInstallPath();
    void RemoveAutostart();
    void NotifyRunningPanel();
    bool FetchSystemDirectory();
    // True when every file is gone, or there was nothing to remove.
    bool RemoveAppletFiles();
    void ScheduleRetry();
    void RemoveUninstallEntry();
    bool IsSilent() const;
    void ReportSuccess();

    std::string arguments_;
    std::string descriptionFile_;
    std::string source_;
    std::string installRoot_;
    bool sourceTooLong_ = false;
    std::string installPath_;
    // The install root or path did not fit its buffer: no retry command can be built.
    bool retryRefused_ = false;
    std::string systemDirectory_;
};
