#!/usr/bin/env python3
"""Checks every #include of the tree and every target's links against ARCHITECTURE.md.

Usage: check_dependencies.py SOURCE_DIR DEPENDENCIES_TSV

The pieces table of ARCHITECTURE.md gives each piece its folder (or, for a piece that is one
target of a folder, that target); the matrix gives what each piece may use. A file or target
belongs to the piece with the longest matching folder. Code in a tests/, bench/ or fuzz/ folder
may also use what its piece's uses may use, every test-support piece, and the pieces the matrix
gives its "(tests)" row. The run lists every dependency outside the matrix and exits 1 if there
is one.
"""
import re
import sys
from pathlib import Path

CODE_SUFFIXES = {".cpp", ".h"}
TEST_FOLDERS = {"tests", "bench", "fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
# Outside libraries by the name the matrix uses.
OUTSIDE = [
    ("Qt", re.compile(r"^Qt6::")),
]


def table_after(lines, heading):
    """The rows of the first table after `heading`, each a list of stripped cells."""
    start = lines.index(heading)
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows:
            break
    if len(rows) < 3:
        sys.exit(f"ARCHITECTURE.md: no table under {heading!r}")
    return rows[0], rows[2:]


def plain(cell):
    return cell.replace("`", "").replace("*", "").strip()


class Architecture:
    def __init__(self, text):
        lines = text.splitlines()
        _, piece_rows = table_after(lines, "## Pieces")
        self.folders = {}   # folder -> piece
        self.targets = {}   # target -> piece
        self.support = set()
        for row in piece_rows:
            name, where, kind = plain(row[0]), plain(row[1]), plain(row[2])
            if where.startswith("target "):
                self.targets[where.split()[1]] = name
            else:
                for folder in where.split(","):
                    self.folders[folder.strip().rstrip("/")] = name
            if kind == "test support":
                self.support.add(name)
        header, matrix_rows = table_after(lines, "## Allowed dependencies")
        columns = [plain(c) for c in header[1:]]
        self.uses = {}
        for row in matrix_rows:
            if len(row) != len(columns) + 1:
                sys.exit(f"ARCHITECTURE.md: matrix row {row[0]} has {len(row) - 1} cells, "
                         f"not {len(columns)}")
            allowed = {columns[i] for i, cell in enumerate(row[1:]) if cell}
            self.uses[plain(row[0])] = allowed
        known = set(self.folders.values()) | set(self.targets.values())
        for name in list(self.uses) + columns:
            base = name.removesuffix(" (tests)")
            if base not in known and base not in dict(OUTSIDE):
                sys.exit(f"ARCHITECTURE.md: matrix names {name!r}, which is not a piece")
        for name in known:
            if name not in self.uses:
                sys.exit(f"ARCHITECTURE.md: piece {name!r} has no row in the matrix")

    def piece_of(self, relative):
        """(piece, is test code) of a path relative to the source folder, or (None, False)."""
        parts = Path(relative).parts
        for length in range(len(parts), 0, -1):
            folder = "/".join(parts[:length])
            if folder in self.folders:
                rest = parts[length:]
                return self.folders[folder], any(p in TEST_FOLDERS for p in rest)
        return None, False

    def allowed(self, piece, test_code):
        allowed = {piece} | self.uses[piece]
        if test_code:
            pending = list(allowed)
            while pending:
                for used in self.uses.get(pending.pop(), set()):
                    if used not in allowed:
                        allowed.add(used)
                        pending.append(used)
            allowed |= self.support | self.uses.get(piece + " (tests)", set())
        return allowed


def code_files(source):
    # Build folders are left before they are walked: tests running beside this one make and
    # remove folders inside them.
    for top in sorted(source.iterdir()):
        if top.name == ".git" or top.name.startswith("build"):
            continue
        for path in top.rglob("*") if top.is_dir() else [top]:
            if path.suffix in CODE_SUFFIXES and path.is_file():
                yield path


def check_includes(source, arch, files, problems):
    by_name = {}
    for path in files:
        by_name.setdefault(path.name, []).append(path)
    for path in files:
        relative = path.relative_to(source)
        piece, test_code = arch.piece_of(relative)
        if piece is None:
            problems.append(f"{relative}: in no piece of ARCHITECTURE.md")
            continue
        allowed = arch.allowed(piece, test_code)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            where = f"{relative}:{number}: #include \"{name}\""
            if ".." in Path(name).parts:
                problems.append(f"{where} climbs out of its folder")
                continue
            if (path.parent / name).is_file():
                targets = [path.parent / name]
            else:
                targets = [c for c in by_name.get(Path(name).name, [])
                           if c.as_posix().endswith("/" + name)]
            owners = {arch.piece_of(t.relative_to(source))[0] for t in targets}
            if not owners:
                continue  # outside the tree: the standard library, Qt, GoogleTest, ...
            if piece in owners:
                continue
            if not owners <= allowed:
                problems.append(f"{where}: {piece}{' tests' if test_code else ''} may not "
                                f"use {', '.join(sorted(o or '?' for o in owners))}")


def read_dependencies(tsv):
    targets = {}
    for line in tsv.read_text().splitlines():
        kind, name, value = line.split("\t", 2)
        if kind == "target":
            type_, folder = value.split("\t")
            targets[name] = {"type": type_, "folder": folder, "links": [], "interface": [],
                             "includes": [], "sources": []}
        elif kind == "SOURCES":
            targets[name]["sources"].append(value)
        elif kind == "LINK_LIBRARIES":
            targets[name]["links"].append(value)
        elif kind == "INTERFACE_LINK_LIBRARIES":
            targets[name]["interface"].append(value)
        else:
            targets[name]["includes"].append((kind, value))
    return targets


def link_name(item):
    """The target or library a link item names: `$<LINK_ONLY:x>` and `::@(...)` stripped."""
    item = re.sub(r"::@\([^)]*\)", "", item)
    match = re.fullmatch(r"\$<LINK_ONLY:(.+)>", item)
    return (match.group(1), True) if match else (item, False)


def target_piece(source, arch, targets, name):
    """(piece, is test code) of a target: test code when one of its sources is."""
    folder = Path(targets[name]["folder"])
    piece, _ = arch.piece_of(folder.relative_to(source))
    test_code = False
    for item in targets[name]["sources"]:
        path = folder / item
        if path.is_relative_to(source):
            test_code |= arch.piece_of(path.relative_to(source))[1]
    return arch.targets.get(name, piece), test_code


def check_links(source, arch, targets, problems):
    def piece_of_target(name):
        return target_piece(source, arch, targets, name)

    def outside_uses(name, seen):
        """The outside libraries `name` brings along, through every link of the project's."""
        found = set()
        for item in targets[name]["links"] + targets[name]["interface"]:
            linked, _ = link_name(item)
            for label, pattern in OUTSIDE:
                if pattern.match(linked):
                    found.add(label)
            if linked in targets and linked not in seen:
                seen.add(linked)
                found |= outside_uses(linked, seen)
        return found

    for name, target in sorted(targets.items()):
        piece, test_code = piece_of_target(name)
        if piece is None:
            problems.append(f"target {name}: its folder is in no piece of ARCHITECTURE.md")
            continue
        allowed = arch.allowed(piece, test_code)
        for item in target["links"] + target["interface"]:
            linked, _ = link_name(item)
            if linked in targets:
                used = piece_of_target(linked)[0]
                if used != piece and used not in allowed:
                    problems.append(f"target {name} ({piece}) links {linked} ({used})")
        if not test_code:
            for label in outside_uses(name, {name}) - allowed:
                problems.append(f"target {name} ({piece}) brings in {label}, which its row lacks")
        for kind, folder in target["includes"]:
            if folder.startswith("$<") or not folder.startswith(str(source)):
                continue
            owner = arch.piece_of(Path(folder).relative_to(source))[0]
            home = arch.piece_of(Path(target["folder"]).relative_to(source))[0]
            if owner is None:
                continue  # a build folder inside the source folder: generated headers
            if owner not in (piece, home) and not test_code:
                problems.append(f"target {name} ({piece}): {kind} {folder} is {owner}'s")


def public_headers(source, target):
    """{include name: path} of the headers under a target's public include folders."""
    headers = {}
    for kind, folder in target["includes"]:
        folder = re.sub(r"^\$<BUILD_INTERFACE:(.+)>$", r"\1", folder)
        # Generated headers sit in the build folder, which exists once the tree is built.
        if kind == "INTERFACE_INCLUDE_DIRECTORIES" and Path(folder).is_dir():
            for path in Path(folder).rglob("*.h"):
                headers[path.relative_to(folder).as_posix()] = path
    return headers


def check_public_links(source, arch, targets, problems):
    """A library passes a link on only when one of its public headers includes from it."""
    for name, target in sorted(targets.items()):
        if target["type"] == "EXECUTABLE" or target_piece(source, arch, targets, name)[1]:
            continue
        included = set()
        for header in public_headers(source, target).values():
            for line in header.read_text(errors="replace").splitlines():
                match = INCLUDE.match(line)
                if match:
                    included.add(match.group(1))
        for item in target["interface"]:
            linked, link_only = link_name(item)
            if link_only or linked not in targets:
                continue
            if not included & public_headers(source, targets[linked]).keys():
                problems.append(f"target {name} passes {linked} on (PUBLIC), but no public "
                                f"header of it includes one of {linked}'s: make the link PRIVATE")


def main():
    source = Path(sys.argv[1]).resolve()
    arch = Architecture((source / "ARCHITECTURE.md").read_text())
    problems = []
    check_includes(source, arch, sorted(code_files(source)), problems)
    targets = read_dependencies(Path(sys.argv[2]))
    check_links(source, arch, targets, problems)
    check_public_links(source, arch, targets, problems)
    problems = list(dict.fromkeys(problems))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} dependencies outside the matrix of ARCHITECTURE.md")
        return 1
    print("every include and link is inside the matrix of ARCHITECTURE.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
