#pragma once
// The folders of absolute paths, opened one part after another from the root without following
// a symbolic link (openat with O_NOFOLLOW and O_DIRECTORY), so that a link planted inside an
// install never redirects a deletion out of it. The folders opened for one path stay open for
// the next: entries of one folder, listed together, cost one open, not one per part.
#include "uninstall/UniqueFd.h"

#include <string>
#include <string_view>
#include <vector>

class FolderChain {
public:
    // The open folder `folder` (absolute, no empty, "." or ".." part; a trailing "/" allowed),
    // or -1 with errno set when a part is missing (ENOENT), is a link (ELOOP) or is not a
    // folder (ENOTDIR). The descriptor stays valid until the next call.
    int Open(std::string_view folder);

    // Forgets the open folders from `folder` down, after `folder` itself was removed or renamed.
    void Forget(std::string_view folder);

private:
    struct Part {
        std::string name;
        UniqueFd fd;
    };
    UniqueFd m_root;
    std::vector<Part> m_parts;  // m_parts[i] lies in m_parts[i - 1], the first in the root
};
