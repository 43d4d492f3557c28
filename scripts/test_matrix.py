#!/usr/bin/env python3
"""The window and clipboard end-to-end tests against the deliverable under each
Windows version a Wine prefix can present, each at each DPI: one prefix per
version, one Wine session per case (scripts/matrix-case.sh), the screenshots of
a case in build/matrix/<version>-<dpi>/. Ends with a table version x DPI.
A failure listed in tests/e2e/matrix-wine-gaps.txt is marked as Wine's, with
its reason; any other failure makes the exit code 1.

usage: test_matrix.py BUILD_DIR     MATRIX=win7-120,win10-192 runs only those cases
"""
import fnmatch
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Each version, and the version number a program sees under it ("ver").
VERSIONS = {"winxp": "5.1.2600", "win7": "6.1.7601", "win8": "6.2.9200", "win81": "6.3.9600",
            "win10": "10.0.18362", "win11": "10.0.22000"}
DPIS = [96, 120, 144, 192]
# Room for the window at 192 DPI (about 1190 x 830 pixels at 602, 202) and the boxes it opens.
SCREEN = "2560x1600x24"
CASE_TIMEOUT_S = 1800
GAPS = ROOT / "tests" / "e2e" / "matrix-wine-gaps.txt"


@dataclass
class Case:
    version: str
    dpi: int
    passed: list = field(default_factory=list)
    failed: list = field(default_factory=list)  # (test, first line of the failure)
    wine: list = field(default_factory=list)  # (test, reason)
    presents: str = ""

    @property
    def name(self):
        return f"{self.version}-{self.dpi}"


def chosen_cases():
    named = [n.strip() for n in os.environ.get("MATRIX", "").split(",") if n.strip()]
    every = [Case(v, d) for v in VERSIONS for d in DPIS]
    if not named:
        return every
    known = {case.name: case for case in every}
    unknown = [n for n in named if n not in known]
    if unknown:
        sys.exit(f"test-matrix: no case {', '.join(unknown)}; cases are <version>-<dpi> with the versions "
                 f"{', '.join(VERSIONS)} and the DPIs {', '.join(map(str, DPIS))}")
    return [known[n] for n in dict.fromkeys(named)]


def deliverable(build):
    """The 32-bit Quibex.exe under Wine's 32-bit loader where this machine runs it, else the twin."""
    runs32 = subprocess.run([str(ROOT / "scripts" / "runs-32bit.sh")], capture_output=True, text=True)
    if runs32.returncode == 0 and os.access("/usr/lib/wine/wine", os.X_OK):
        return build / "win32" / "ui" / "Quibex.exe", "/usr/lib/wine/wine", "the 32-bit deliverable"
    reason = (runs32.stdout + runs32.stderr).strip() or "the 32-bit Wine loader /usr/lib/wine/wine is missing"
    return build / "win64" / "ui" / "Quibex.exe", "/usr/lib/wine/wine64", f"the 64-bit twin ({reason})"


def read_gaps():
    """(case pattern, test pattern, reason) for each failure known to be Wine's."""
    gaps = []
    if GAPS.is_file():
        for line in GAPS.read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                cases, test, reason = line.split(None, 2)
                gaps.append((cases, test, reason))
    return gaps


def first_line(message):
    """GoogleTest's failure message in one line: what failed, and in which file and line."""
    lines = [line.strip() for line in message.splitlines() if line.strip()]
    where = lines.pop(0) if lines and re.fullmatch(r"\S+:\d+", lines[0]) else ""
    what = lines[0] if lines else "failed"
    file_and_line = re.split(r"[\\/]", where)[-1]
    return f"{what} ({file_and_line})" if where else what


def read_results(case, folder, gaps):
    for program in ("e2e_window_test", "e2e_clipboard_test"):
        report = folder / f"{program}.xml"
        if not report.is_file():
            case.failed.append((program, f"no results; see {folder / (program + '.log')}"))
            continue
        for test in ElementTree.parse(report).getroot().iter("testcase"):
            name = f"{test.get('classname')}.{test.get('name')}"
            if test.get("status") == "notrun" or test.find("skipped") is not None:
                continue
            failure = test.find("failure")
            if failure is None:
                case.passed.append(name)
                continue
            gap = next((reason for cases, pattern, reason in gaps
                        if fnmatch.fnmatch(case.name, cases) and fnmatch.fnmatch(name, pattern)), None)
            if gap:
                case.wine.append((name, gap))
            else:
                case.failed.append((name, first_line(failure.get("message") or "")))


def run_case(case, build, exe, loader, gaps):
    folder = build / "matrix" / case.name
    subprocess.run(["rm", "-rf", str(folder)], check=True)
    folder.mkdir(parents=True)
    env = dict(os.environ, QUIBEX_WINEPREFIX=str(build / "matrix" / f"prefix-{case.version}"), QUIBEX_SCREEN=SCREEN)
    command = ["bash", str(ROOT / "scripts" / "with-wine.sh"), "bash", str(ROOT / "scripts" / "matrix-case.sh"),
               case.version, str(case.dpi), str(folder), str(exe), str(build / "win64" / "tests"), loader]
    print(f"test-matrix: {case.name} ...", flush=True)
    with open(folder / "case.log", "w") as log:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   env=env, start_new_session=True)
        try:
            code = process.wait(timeout=CASE_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 15)
            process.wait()
            code = None
    presents = folder / "presents.txt"
    case.presents = presents.read_text().strip().split()[-1] if presents.is_file() and presents.read_text().strip() else "?"
    if code == 3:
        case.failed.append(("prefix", f"cannot present {case.version}; see {folder / 'case.log'}"))
        return
    if case.presents != VERSIONS[case.version]:
        case.failed.append(("prefix", f"presents {case.presents}, not {VERSIONS[case.version]}"))
    if code is None:
        case.failed.append(("case", f"still running after {CASE_TIMEOUT_S} s; see {folder}"))
    read_results(case, folder, gaps)
    print(f"test-matrix: {case.name}: {cell(case)}", flush=True)


def cell(case):
    total = len(case.passed) + len(case.failed) + len(case.wine)
    text = f"{len(case.passed)}/{total} passed"
    if case.wine:
        text += f", {len(case.wine)} Wine"
    if case.failed:
        return f"FAILED: {text}, {len(case.failed)} failed"
    return text


def summary(cases, which):
    dpis = [d for d in DPIS if any(c.dpi == d for c in cases)]
    lines = [f"Tests: e2e_window_test and e2e_clipboard_test against {which}.", "",
             "| version (as programs see it) | " + " | ".join(f"{d} DPI" for d in dpis) + " |",
             "|---|" + "---|" * len(dpis)]
    for version in VERSIONS:
        row = {c.dpi: c for c in cases if c.version == version}
        if not row:
            continue
        seen = sorted({c.presents for c in row.values()})
        lines.append(f"| {version} ({', '.join(seen)}) | " +
                     " | ".join(cell(row[d]) if d in row else "-" for d in dpis) + " |")
    notes = [f"- {c.name} {test}: Wine: {reason}" for c in cases for test, reason in c.wine]
    notes += [f"- {c.name} {test}: FAILED: {message}" for c in cases for test, message in c.failed]
    if notes:
        lines += ["", *notes]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    cases = chosen_cases()
    exe, loader, which = deliverable(build)
    print(f"test-matrix: {len(cases)} cases against {which}, {exe}", flush=True)
    gaps = read_gaps()
    for case in cases:
        run_case(case, build, exe, loader, gaps)
    table = summary(cases, which)
    (build / "matrix" / "summary.md").write_text(table + "\n")
    print(f"\n{table}\n\n(the table is also in {build / 'matrix' / 'summary.md'})")
    return 1 if any(c.failed for c in cases) else 0


if __name__ == "__main__":
    sys.exit(main())
