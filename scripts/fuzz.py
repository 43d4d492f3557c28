#!/usr/bin/env python3
"""Long fuzz runs of every fuzz target the native build declares (the list that
fuzz/CMakeLists.txt writes), each path of a target with several its own run,
as many runs at a time as there are jobs. Each run goes on from its corpus of
the last time and ends with a table. An input that breaks a target is kept
under fuzz/regressions/<target>/ with a one-line note, and the exit code is 1.

usage: fuzz.py NATIVE_BUILD_DIR MINUTES JOBS
"""
import os
import re
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PATH_LACKING = 69  # the exit code of a fuzz target for a path this processor lacks
FINDING = re.compile(r"^(crash|leak|timeout|oom)-")
# libFuzzer's own flags: a hang is an input that takes a minute.
FUZZER_FLAGS = ["-print_final_stats=1", "-timeout=60"]


@dataclass
class Run:
    target: str
    executable: str
    path: str  # "" for a target without paths
    seeds: list
    max_len: int  # the longest input the fuzzer makes
    home: Path  # where every run keeps its folder
    process: subprocess.Popen = None
    started: float = 0.0
    minutes: float = 0.0
    exit_code: int = 0
    findings: list = field(default_factory=list)  # (kept file, note)

    @property
    def name(self):
        return f"{self.target}-{self.path}" if self.path else self.target

    @property
    def folder(self):
        return self.home / self.name

    @property
    def corpus(self):
        return self.folder / "corpus"

    @property
    def artifacts(self):
        return self.folder / "findings"

    @property
    def log(self):
        return self.folder / "log.txt"


def read_targets(build):
    listing = build / "fuzz" / "fuzz-targets.tsv"
    if not listing.is_file():
        sys.exit(f"fuzz: no {listing}: configure the native build with -DQUIBEX_FUZZ=ON and clang")
    targets = []
    for line in listing.read_text().splitlines():
        if line.strip():
            name, executable, paths, seeds, max_len = line.split("\t")
            targets.append((name, executable, [p for p in paths.split(",") if p], [s for s in seeds.split(",") if s],
                            int(max_len)))
    return targets


def start(run, seconds):
    run.corpus.mkdir(parents=True, exist_ok=True)
    shutil.rmtree(run.artifacts, ignore_errors=True)
    run.artifacts.mkdir()
    env = dict(os.environ)
    if run.path:
        env["QUIBEX_FUZZ_PATH"] = run.path
    command = [run.executable, f"-max_total_time={seconds}", f"-max_len={run.max_len}",
               f"-artifact_prefix={run.artifacts}/", *FUZZER_FLAGS,
               str(run.corpus), *run.seeds]
    with open(run.log, "w") as log:
        run.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                       cwd=run.folder, env=env)
    run.started = time.monotonic()
    print(f"fuzz: {run.name} started for {seconds / 60:g} min (log {run.log})", flush=True)


def what_broke(text, target):
    """One line saying what the input broke, from the run's log."""
    lines = text.splitlines()
    report = next((i for i, line in enumerate(lines) if "ERROR:" in line), len(lines))
    own = [line for line in lines[:report] if line.startswith(f"{target}: ")]
    if own:
        return own[-1][len(target) + 2:]
    for pattern in (r"runtime error: .*", r"SUMMARY: .*", r"ERROR: .*"):
        for line in lines:
            found = re.search(pattern, line)
            if found:
                return found.group(0)
    return "no report in the log"


def keep_findings(run, text):
    """Copies each input that broke the target to fuzz/regressions/<target>/, with its note."""
    kept = ROOT / "fuzz" / "regressions" / run.target
    for artifact in sorted(run.artifacts.iterdir()):
        if not FINDING.match(artifact.name):
            continue
        kept.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(artifact, kept / artifact.name)
        note = f"{run.path or 'the target'}: {what_broke(text, run.target)}"
        (kept / f"{artifact.name}.note").write_text(note + "\n")
        run.findings.append((kept / artifact.name, note))


def last_int(pattern, text):
    found = re.findall(pattern, text)
    return int(found[-1]) if found else None


def summary_row(run):
    if run.exit_code == PATH_LACKING:
        return [run.target, run.path, "-", "-", "-", "-", "-", "not on this processor"]
    text = run.log.read_text(errors="replace")
    inputs = last_int(r"stat::number_of_executed_units: (\d+)", text)
    if inputs is None:
        inputs = last_int(r"^#(\d+)\s", text) or 0
    edges = sum(int(n) for n in re.findall(r"\((\d+) inline 8-bit counters\)", text))
    cov, features = last_int(r"cov: (\d+)", text), last_int(r"ft: (\d+)", text)
    coverage = f"{cov} of {edges} edges, {features} features" if cov is not None else "-"
    corpus = sum(1 for entry in run.corpus.iterdir() if entry.is_file())
    findings = "; ".join(f"{kept.relative_to(ROOT)}: {note}" for kept, note in run.findings)
    if not findings and run.exit_code != 0:
        findings = f"exit code {run.exit_code}, see {run.log}"
    rate = round(inputs / (run.minutes * 60)) if run.minutes else 0
    return [run.target, run.path or "-", f"{run.minutes:.1f}", f"{inputs:,}", f"{rate:,}", f"{corpus:,}", coverage,
            findings or "none"]


def table(rows):
    header = ["target", "path", "minutes", "inputs run", "inputs/s", "corpus files", "coverage", "findings"]
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build, minutes, jobs = Path(sys.argv[1]).resolve(), float(sys.argv[2]), max(1, int(sys.argv[3]))
    seconds = max(1, round(minutes * 60))
    targets = read_targets(build)
    subprocess.run(["cmake", "--build", str(build), "-j", str(jobs), "--target", *[t[0] for t in targets]],
                   check=True, stdout=subprocess.DEVNULL)
    home = build.parent / "fuzz"
    pending = [Run(name, executable, path, seeds, max_len, home)
               for name, executable, paths, seeds, max_len in targets for path in (paths or [""])]
    runs, running = list(pending), []
    print(f"fuzz: {len(runs)} runs of {minutes:g} min, {jobs} at a time; corpus and logs in {home}", flush=True)
    try:
        while pending or running:
            while pending and len(running) < jobs:
                run = pending.pop(0)
                run.folder.mkdir(parents=True, exist_ok=True)
                start(run, seconds)
                running.append(run)
            time.sleep(1)
            for run in [r for r in running if r.process.poll() is not None]:
                running.remove(run)
                run.minutes = (time.monotonic() - run.started) / 60
                run.exit_code = run.process.returncode
                if run.exit_code == PATH_LACKING:
                    print(f"fuzz: {run.name}: not on this processor", flush=True)
                    continue
                keep_findings(run, run.log.read_text(errors="replace"))
                print(f"fuzz: {run.name} ended after {run.minutes:.1f} min, exit code {run.exit_code}", flush=True)
    except KeyboardInterrupt:
        for run in running:
            run.process.terminate()
            run.process.wait()
        raise

    summary = table([summary_row(run) for run in runs])
    (home / "summary.md").write_text(summary + "\n")
    print(f"\n{summary}\n\n(the table is also in {home / 'summary.md'})")
    failed = [run for run in runs if run.exit_code not in (0, PATH_LACKING)]
    if failed:
        print("fuzz: each input that broke a target is kept under fuzz/regressions/<target>/ with a note, and "
              "ctest replays it (<target>_regressions): mend the program and commit the input with the fix")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
