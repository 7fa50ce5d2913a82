#!/usr/bin/python3
"""What installing a package adds to a machine that has a base Qt 6 widgets system: the
installed size of every package its Depends and Pre-Depends pull in, recursively, that
is not already in the closure of the base (the Essential and required packages and
libqt6widgets6). Alternatives take their first member that apt knows, virtual packages
their first provider. Reads apt's package lists only; installs nothing.

    depends_size.py PACKAGE-OR-DEB-FILE...
"""

import subprocess
import sys

import apt

BASE = ("libqt6widgets6",)


def first_known(cache, group):
    for alternative in group:
        name = alternative.name.split(":")[0]
        if name in cache:
            return name
        providers = cache.get_providing_packages(name)
        if providers:
            return providers[0].name
    return None


def closure(cache, names):
    seen, todo = set(), list(names)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        version = cache[name].candidate
        for group in version.get_dependencies("Depends", "PreDepends"):
            found = first_known(cache, group)
            if found:
                todo.append(found)
    return seen


def deb_depends(cache, path):
    """The first known member of each of a .deb file's Depends groups, and its own size."""
    fields = subprocess.run(["dpkg-deb", "-f", path, "Depends", "Installed-Size"], check=True,
                            capture_output=True, text=True).stdout
    values = dict(line.split(": ", 1) for line in fields.splitlines())
    names = []
    for group in values.get("Depends", "").split(","):
        for alternative in group.split("|"):
            name = alternative.strip().split(" ")[0]
            if name in cache or cache.get_providing_packages(name):
                names.append(name if name in cache else
                             cache.get_providing_packages(name)[0].name)
                break
    return names, int(values["Installed-Size"])


def main():
    cache = apt.Cache()
    base_names = [p.name for p in cache if p.candidate and
                  (p.essential or p.candidate.priority == "required")]
    base = closure(cache, base_names + list(BASE))
    for target in sys.argv[1:]:
        if target.endswith(".deb"):
            names, own_kib = deb_depends(cache, target)
        else:
            names, own_kib = [target], 0
        added = closure(cache, names) - base
        kib = own_kib + sum(cache[n].candidate.installed_size // 1024 for n in added)
        print(f"{target}\t{kib / 1024:.1f} MiB\t{len(added) + bool(own_kib)} packages")


if __name__ == "__main__":
    main()
