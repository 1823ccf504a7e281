"""Prints a gcovr summary as line and function coverage per folder (each
folder's own files; a root's row sums everything under it), then the source
files whose lines no run reached and those no object was built from."""
import json
import os
import sys


def percent(hit, total):
    return f"{100.0 * hit / total:5.1f}%" if total else "    -"


def main():
    summary_path, roots = sys.argv[1], sys.argv[2:]
    with open(summary_path, encoding="utf-8") as f:
        files = json.load(f)["files"]

    folders = {}
    unreached = []
    seen = set()
    for entry in files:
        path = entry["filename"]
        seen.add(path)
        for key in (path.split("/")[0], os.path.dirname(path)):
            totals = folders.setdefault(key, [0, 0, 0, 0])
            totals[0] += entry["line_covered"]
            totals[1] += entry["line_total"]
            totals[2] += entry["function_covered"]
            totals[3] += entry["function_total"]
        if entry["line_total"] and not entry["line_covered"]:
            unreached.append(path)

    print(f"{'folder':<44} {'lines':>20} {'functions':>20}")
    for root in roots:
        for key in sorted(k for k in folders if k == root or k.startswith(root + "/")):
            lc, lt, fc, ft = folders[key]
            label = key + " (whole)" if key == root else key
            print(f"{label:<44} {percent(lc, lt)} {lc:6}/{lt:<6} {percent(fc, ft)} {fc:6}/{ft:<6}")

    print("\nSource files no run reached:")
    for path in sorted(unreached):
        print(f"  {path}")
    # Sources compiled into no object the program is linked from.
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                path = os.path.join(folder, name)
                if name.endswith((".cpp", ".c")) and path not in seen:
                    print(f"  {path} (no counts)")


if __name__ == "__main__":
    main()
