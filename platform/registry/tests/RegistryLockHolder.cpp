// Test helper: takes every lock it can on every file in FOLDER and keeps them until it is killed:
// each file opened for writing where it may be, else for reading, with an fcntl lock over the
// whole of it and another on each byte SQLite locks; each database it can open is held in a read
// transaction. Prints "held NAME" or "refused NAME" for each file there at the start, then
// "ready", and goes on trying every file that appears or that it was refused.
// Usage: registry_lock_holder FOLDER
#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// SQLite's lock bytes: those of a rollback-journal database from 1 GiB on, and the first of
// a shared-memory file.
constexpr off_t kDatabaseLocks = 0x40000000;
constexpr off_t kDatabaseLockBytes = 512 + 2;
constexpr off_t kShmLockBytes = 136;

bool Lock(int fd, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Opens `path` as far as this user may and locks what it can; false when it cannot open it.
bool HoldFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    short type = F_WRLCK;
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        type = F_RDLCK;
    }
    if (fd < 0) {
        return false;
    }
    // Byte by byte first, so that a byte another process holds does not cost the others.
    for (off_t byte = 0; byte < kShmLockBytes; ++byte) {
        Lock(fd, type, byte, 1);
    }
    for (off_t byte = 0; byte < kDatabaseLockBytes; ++byte) {
        Lock(fd, type, kDatabaseLocks + byte, 1);
    }
    Lock(fd, type, 0, 0);
    return true;  // the descriptor stays open, and with it the locks
}

void HoldDatabase(const std::string& path, std::vector<sqlite3*>* held) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
    }
    if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK) {
        held->push_back(db);
    } else {
        sqlite3_close(db);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: registry_lock_holder FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::set<std::string> held;
    std::vector<sqlite3*> databases;
    for (bool first = true;; first = false) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            std::perror(folder.c_str());
            return 1;
        }
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.' && !held.count(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        ::closedir(dir);
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name;
            HoldDatabase(path, &databases);
            bool holds = HoldFile(path);
            if (holds) {
                held.insert(name);
            }
            if (first || holds) {
                std::printf("%s %s\n", holds ? "held" : "refused", name.c_str());
            }
        }
        if (first) {
            std::printf("ready\n");
        }
        std::fflush(stdout);
        ::usleep(1000);
    }
}
