#!/usr/bin/python3
"""What a screen reader finds of Harlune on the desktop's accessibility bus
(AT-SPI): the window's controls named for what they are, the live values read
with their channel once the simulated instrument answers, and the read-range
dialog's fields named after their labels.

    atspi_names.py HARLUNE HARLUNE_SIM

Runs on a display and a session bus with the accessibility bus (see
tests/under_x11.sh). Prints what it checked; exits 1 on the first thing that
is wrong."""

import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

WAIT_S = 30
LIVE_VALUE = re.compile(r"^I([123]) (\S+)$")


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    """Every accessible below node, node first."""
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # a child that went while we looked
            continue
        yield from walk(child, depth + 1)


def wait_for(what, find):
    return wait_for_quietly(find) or fail("no " + what + " after %d s" % WAIT_S)


def wait_for_quietly(find):
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def names(app):
    return [(n.name, n.getRoleName()) for n in walk(app)]


def main():
    harlune, sim = sys.argv[1], sys.argv[2]
    ports = tempfile.mkdtemp(prefix="harlune-atspi-")
    env = dict(os.environ, HARLUNE_LANGUAGE="zh", QT_ACCESSIBILITY="1")
    simulator = subprocess.Popen([sim, "--port-dir", ports, "--port", "3"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    try:
        wait_for("COM3 of the simulator", lambda: os.path.islink(os.path.join(ports, "COM3")))
        window = subprocess.Popen([harlune, "--port-dir", ports, "--port", "3"], env=env)
        app = wait_for("Harlune on the accessibility bus", lambda: application(window.pid))

        # The live values, each with its channel, once the instrument answers.
        def live():
            values = {}
            for name, role in names(app):
                m = LIVE_VALUE.match(name or "")
                if m and m.group(2) != "-" and role == "label":
                    values[m.group(1)] = name
            return values if len(values) == 3 else None
        values = wait_for("live values named I1, I2 and I3", live)
        print("live values: " + ", ".join(values[c] for c in "123"))

        found = names(app)
        for wanted, role in [("串口号", "combo box"), ("串口", "text"), ("串口状态", "text"),
                             ("通信状态", "text"), ("活动", "text"), ("数据记录", None)]:
            if not any(n == wanted and (role is None or r == role) for n, r in found):
                fail("nothing named %r%s; found %r" % (wanted, " (%s)" % role if role else "",
                                                       sorted(set(found))))
            print("named: " + wanted)
        if any(n == "3" and r == "combo box" for n, r in found):
            fail("the port box is named after its value")

        # The read-range dialog, opened as a user would: the Read button.
        read = next((n for n in walk(app) if n.name == "读  取" and
                     n.getRoleName() == "push button"), None)
        if read is None:
            fail("no Read button")
        read.queryAction().doAction(0)
        wanted = {("读取:", "radio button"), ("全部", "radio button"),
                  ("读取: 第一组", "text"), ("读取: 最后一组", "text")}
        def dialog():
            return wanted <= set(names(app))
        if not wait_for_quietly(dialog):
            fail("the read-range dialog's fields are not named after their labels: %r"
                 % sorted(set(names(app))))
        print("dialog fields: " + ", ".join(sorted(n for n, _ in wanted)))
    finally:
        for process in (window, simulator):
            if process is not None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
