#!/usr/bin/python3
"""Another user of the machine, watching a shared temporary folder: the moment a name appears
there it records what the name is (type, mode, owner) in LOG and plants links from that name
with each suffix given to VICTIM, so that a program that writes beside its temporary file writes
VICTIM instead. Runs until killed; writes "watching" to LOG once it watches.

    claim_temporary_names.py FOLDER VICTIM LOG SUFFIX...
"""
import ctypes
import os
import stat
import struct
import sys

IN_CREATE = 0x100
IN_MOVED_TO = 0x80


def main(folder, victim, log_path, suffixes):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init()
    if fd < 0 or libc.inotify_add_watch(fd, folder.encode(), IN_CREATE | IN_MOVED_TO) < 0:
        raise OSError(ctypes.get_errno(), "cannot watch " + folder)
    log = open(log_path, "a", buffering=1)
    log.write("watching\n")
    planted = set()
    while True:
        data = os.read(fd, 65536)
        at = 0
        while at < len(data):
            _, _, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
            at += 16 + length
            if name in planted:
                continue
            for suffix in suffixes:
                try:
                    os.symlink(victim, os.path.join(folder, name + suffix))
                    planted.add(name + suffix)
                except OSError:
                    pass
            try:
                info = os.lstat(os.path.join(folder, name))
                kind = "folder" if stat.S_ISDIR(info.st_mode) else "file"
                log.write("%s %s %o %d\n" % (name, kind, stat.S_IMODE(info.st_mode), info.st_uid))
            except OSError:
                log.write("%s gone\n" % name)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
