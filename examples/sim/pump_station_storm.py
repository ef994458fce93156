#!/usr/bin/env python3
"""Drives a running z7sim through its control socket and checks the River Road pump station
through the afternoon storm: both pumps take turns, the wet well rises past the high-high level
and the horn sounds.

    z7sim --image Intermed.Obj --plant examples/projects/PUMPSTN.plant.toml &
    python3 examples/sim/pump_station_storm.py

Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import json
import os
import socket
import sys
import time


def default_socket():
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    if runtime.startswith("/"):
        return os.path.join(runtime, "z7sim.sock")
    return "/tmp/z7sim-%d.sock" % os.getuid()


class Simulator:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.file = self.sock.makefile("rw", encoding="utf-8", newline="\n")

    def ask(self, **request):
        self.file.write(json.dumps(request) + "\n")
        self.file.flush()
        reply = json.loads(self.file.readline())
        if not reply["ok"]:
            raise RuntimeError("%s: %s" % (request["op"], reply["error"]))
        return reply


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--control", default=default_socket(), help="z7sim's control socket")
    parser.add_argument("--timeout", type=float, default=120, help="seconds of wall time to wait for the alarm")
    args = parser.parse_args()

    sim = Simulator(args.control)
    sim.ask(op="clock", value="2027-01-01T13:30:00")
    sim.ask(op="speed", value=100)
    starts = {"1.5.1": 0, "1.5.2": 0}
    last = dict.fromkeys(starts, 0.0)
    horn = False
    highest = 0.0
    deadline = time.monotonic() + args.timeout
    while time.monotonic() < deadline and not horn:
        for point in starts:
            value = sim.ask(op="get", point=point)["value"]
            starts[point] += value != 0 and last[point] == 0
            last[point] = value
        horn = horn or sim.ask(op="get", point="1.5.3")["value"] != 0
        level = {e["name"]: e["value"] for e in sim.ask(op="plant")["elements"]}["wetwell"]
        highest = max(highest, level)
        time.sleep(0.05)
    clock = sim.ask(op="status")["time"]
    sim.ask(op="speed", value=1)

    checks = [
        ("pump 1 started", starts["1.5.1"] > 0),
        ("pump 2 started", starts["1.5.2"] > 0),
        ("the wet well rose above 17 ft", highest > 17),
        ("the horn sounded", horn),
    ]
    for text, ok in checks:
        print("%-32s %s" % (text, "yes" if ok else "NO"))
    print("at %s, highest level %.1f ft, pump starts %d and %d" % (clock, highest, starts["1.5.1"], starts["1.5.2"]))
    return 0 if all(ok for _, ok in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
