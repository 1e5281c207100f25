#pragma once
// Texts that tell the user why something failed: the system's own words for a
// Windows error code, and a message that names a file and the reason.
#include <windows.h>

#include <string>

namespace fw {

class ResourceChain;

// The system's text for the error in the user's language, without the line
// end; the number when the system has no text for it.
std::string SystemErrorText(DWORD error);

// The string `formatId` ("%s" the file, then "%s" the reason) filled in; the
// file and the reason alone when no module has the string.
std::string FileMessageText(const ResourceChain& resources, UINT formatId, const std::string& path,
                            const std::string& reason);

// The Windows error that opening `path` for reading gives, 0 when it opens.
DWORD OpenForReadingError(const std::string& path);

}  // namespace fw
