"""Prints the accessibility tree of one program as a screen reader reads it, as JSON.

Run with the system's Python, which has pyatspi, on the session bus given in the
environment: `atspi_tree.py PID`. Each node is {"role", "name", "description", "states",
"children"}, the roles and states named as AT-SPI names them ("push button", "checked");
the root is the program's application object. Exits 3 when no application of that
process is on the bus (yet).
"""

import json
import sys

import pyatspi


def node(accessible):
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "states": sorted(pyatspi.stateToString(state)
                         for state in accessible.getState().getStates()),
        "children": [node(accessible.getChildAtIndex(i)) for i in range(accessible.childCount)],
    }


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.get_process_id() == pid:
            json.dump(node(application), sys.stdout)
            return 0
    return 3


if __name__ == "__main__":
    sys.exit(main())
