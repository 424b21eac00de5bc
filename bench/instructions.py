#!/usr/bin/python3
"""CompareNumbers beside two raw fast_float calls on the same texts, in
instructions (callgrind: the same count every run) and in time (medians of
interleaved repetitions in the same benchmark binary), as ratios.
    bench/instructions.py build-all/bench/compare_bench
Needs valgrind."""
import json
import re
import subprocess
import sys

SETS = {"short": "short/17digits:0", "17digits": "short/17digits:1", "maximum": "length/100000",
        "long": "length/10000000"}


def instructions(bench, call, name):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=/dev/null",
                             bench, "--instructions", call, name], capture_output=True, text=True, check=True)
    collected = int(re.search(r"Collected : (\d+)", result.stderr).group(1))
    return collected / int(result.stdout.strip())


def nanoseconds(bench):
    names = "|".join(f"{call}Call/{case}$" for call in ("CompareNumbers", "FastFloat") for case in SETS.values())
    result = subprocess.run([bench, f"--benchmark_filter={names}", "--benchmark_repetitions=15",
                             "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
                             "--benchmark_format=json"], capture_output=True, text=True, check=True)
    medians = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            medians[run["run_name"]] = run["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[run["time_unit"]]
    return medians


def main():
    bench = sys.argv[1]
    times = nanoseconds(bench)
    print("| texts | CompareNumbers instr | two fast_float instr | ratio | CompareNumbers ns | two fast_float ns | ratio |")
    print("|---|---|---|---|---|---|---|")
    for name, case in SETS.items():
        ours, limit = instructions(bench, "CompareNumbers", name), instructions(bench, "FastFloat", name)
        ours_ns, limit_ns = times[f"CompareNumbersCall/{case}"], times[f"FastFloatCall/{case}"]
        print(f"| {name} | {ours:.0f} | {limit:.0f} | {ours / limit:.2f}x | {ours_ns:.1f} | {limit_ns:.1f} | "
              f"{ours_ns / limit_ns:.2f}x |")


if __name__ == "__main__":
    main()
