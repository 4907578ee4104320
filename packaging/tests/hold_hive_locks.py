#!/usr/bin/python3
"""Holds every lock an ordinary reader can take on a hive: an open read transaction through
SQLite, and fcntl read locks over the whole of the database and of its -shm and -wal files.
Writes READY_FILE once they are all held, then waits to be killed.

    hold_hive_locks.py HIVE READY_FILE
"""
import fcntl
import os
import sqlite3
import sys
import time


def read_transaction(hive):
    """An open read transaction, when SQLite lets this user have one (a hive in WAL mode whose
    -shm file the user cannot write refuses it)."""
    try:
        connection = sqlite3.connect("file:%s?mode=ro" % hive, uri=True, isolation_level=None)
        connection.execute("BEGIN")
        connection.execute("SELECT count(*) FROM sqlite_master").fetchall()
        return connection
    except sqlite3.Error:
        return None


def main(hive, ready):
    connection = read_transaction(hive)  # noqa: F841 (held open until the end)
    held = []
    for path in (hive, hive + "-shm", hive + "-wal"):
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            fcntl.lockf(fd, fcntl.LOCK_SH | fcntl.LOCK_NB, 0, 0)
        except OSError:
            pass
        held.append(fd)
    open(ready, "w").close()
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
