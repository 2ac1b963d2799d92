#!/usr/bin/env python3
"""Runs every test program that uses the database whole, in shuffled order, three times.

ctest runs each case in a process of its own; this entry proves that the cases
of a program also pass together in any order (none depends on what another left
in or took out of a database). The programs are those of the build's own test
list (ctest --show-only=json-v1) that can make a test database: they carry the
test support's TestDatabase, recognised by its skip message.

    db_programs_shuffled.py BUILD_DIR [--ctest CTEST] [--jobs N] [--repeat N] [PROGRAM...]

PROGRAM names (e.g. registers_cidade_test) narrow the run. FX_SHUFFLE_JOBS sets
the programs run at once (default: twice the cores, since they spend most of
their time waiting on the database server and on their peers). Prints one line
per program and, for a failure, the seed and the failed cases with the
assertions that failed and its last output.
"""
import argparse
import json
import mmap
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

# TestDatabase::SkipReason: present in a program exactly when it links the part
# of the test support that makes databases.
MARKER = b"no test PostgreSQL server: PGHOST is not set"


def programs_of(build, ctest):
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = []
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or []
        # A GoogleTest case: its program and a filter naming the case.
        if len(command) < 2 or not any(a.startswith("--gtest_filter=") for a in command[1:]):
            continue
        if command[0] not in found:
            found.append(command[0])
    return found


def uses_database(program):
    try:
        with open(program, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
            return m.find(MARKER) >= 0
    except (OSError, ValueError):
        return False


def failed_cases(output):
    cases = []
    for line in output.splitlines():
        if line.startswith("[  FAILED  ] ") and " ms)" in line:
            name = line[len("[  FAILED  ] "):].split(" (")[0]
            if name not in cases:
                cases.append(name)
    return cases


def what_failed(output):
    """The lines that tell why: each assertion's failure with what follows it,
    then the program's last lines; the window system's notes left out, since
    they drown the rest."""
    lines = [l for l in output.splitlines() if "This plugin does not support" not in l]
    shown = []
    for i, line in enumerate(lines):
        if ": Failure" in line or "C++ exception" in line or "(stopped after" in line:
            shown.append("--- " + line)
            shown.extend(lines[i + 1:i + 16])
            if len(shown) > 300:
                break
    return shown + ["--- last output ---"] + lines[-40:]


def run(program, repeat, timeout):
    start = time.monotonic()
    try:
        p = subprocess.run([program, "--gtest_shuffle", f"--gtest_repeat={repeat}"], capture_output=True,
                           text=True, errors="replace", timeout=timeout)
        output, code = p.stdout + p.stderr, p.returncode
    except subprocess.TimeoutExpired as e:
        output = (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        output += f"\n(stopped after {timeout} s)"
        code = -1
    return program, code, output, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--ctest", default="ctest")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("FX_SHUFFLE_JOBS", "0")))
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--timeout", type=int, default=3000, help="seconds per program")
    ap.add_argument("only", nargs="*")
    a = ap.parse_args()
    if not os.environ.get("PGHOST"):
        print("db_programs_shuffled: PGHOST is not set: start the test cluster first (scripts/pg-cluster)")
        return 1
    programs = [p for p in programs_of(a.build, a.ctest) if uses_database(p)]
    if a.only:
        programs = [p for p in programs if os.path.basename(p) in a.only]
    if not programs:
        print("db_programs_shuffled: no test program that uses the database in " + a.build)
        return 1
    jobs = a.jobs if a.jobs > 0 else 2 * len(os.sched_getaffinity(0))
    # The longest first, so that a long one does not start last: a program's size
    # is a fair guess of its length.
    programs.sort(key=lambda p: -os.path.getsize(p))
    passed, failed = 0, 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        running = [pool.submit(run, p, a.repeat, a.timeout) for p in programs]
        for done in as_completed(running):
            program, code, output, seconds = done.result()
            name = os.path.basename(program)
            if code == 0:
                passed += 1
                print(f"passed  {name} ({seconds:.0f} s)", flush=True)
                continue
            failed += 1
            seeds = [l.split("seed of")[1].strip(" .") for l in output.splitlines() if "orders with a seed of" in l]
            again = (f"again: {name} --gtest_shuffle --gtest_repeat={a.repeat} --gtest_random_seed={seeds[0]}"
                     if seeds else "no seed printed")
            print(f"FAILED  {name} ({seconds:.0f} s, exit {code}); {again}")
            for case in failed_cases(output):
                print(f"        {case}")
            for line in what_failed(output):
                print("        " + line)
            sys.stdout.flush()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
