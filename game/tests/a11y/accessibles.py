"""Reading a program's accessible tree over AT-SPI, as a screen reader does; shared by the
screen-reader checks."""
import time

import pyatspi


def wait_for(find, timeout=10.0):
    """The first true result of `find`, tried until `timeout` seconds have passed; else None."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def descendants(node, predicate, limit=4000):
    found, stack = [], [node]
    while stack and limit > 0:
        limit -= 1
        current = stack.pop()
        if current is None:
            continue
        try:
            if predicate(current):
                found.append(current)
            stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
        except Exception:  # noqa: BLE001 - objects vanish while windows close
            continue
    return found


def by_role(node, role, name=None):
    return descendants(node, lambda n: n.getRole() == role and (name is None or n.name == name))


def key_binding(node):
    if "Action" not in pyatspi.listInterfaces(node):
        return ""
    action = node.queryAction()
    return action.getKeyBinding(0) if action.nActions else ""


def text_of(node):
    if "Text" not in pyatspi.listInterfaces(node):
        return node.name
    t = node.queryText()
    return t.getText(0, t.characterCount)
