#include "PosixError.h"

#include "sys/Errors.h"

#include <cerrno>
#include <cstring>

DWORD ErrorFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_INVALID_PARAMETER;
    }
}

bool FailWithErrno(int error, const std::string& operation, const std::string& path) {
    SetLastErrorText(ErrorFromErrno(error), operation + " \"" + path + "\": " + std::strerror(error));
    return false;
}

bool FailWith(DWORD code, const std::string& operation, const std::string& path) {
    SetLastError(code);
    SetLastErrorText(code, operation + " \"" + path + "\": " + GetLastErrorText());
    return false;
}
