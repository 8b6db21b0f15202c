#!/usr/bin/env python3
"""Load for quibo-server over loopback: simulated players sign up and in, then read the leaderboards
and submit replays, each phase for a set time; prints each request kind's throughput and p50/p99.

  tools/games_load.py --url http://127.0.0.1:PORT [--players 200] [--seconds 10] [--procs 4]
                      [--threads 16] [--replays DIR] [--phases reads,submissions]
                      [--players-file FILE]
  tools/games_load.py --start-server build/quibo-server [--store sqlite|postgres]
                      [--server-cpus 0-3] [--verifiers N] ...

With --start-server the tool runs the server itself on a free loopback port, pinned to --server-cpus
(taskset), with its data in a temporary folder: SQLite there, or (--store postgres) a PostgreSQL 15
cluster it makes there, pinned to the same cores (as the `postgres` user when run as root), and
stops both at the end. The verifiers default to one per server core, minus one.

Run the server with --address-rate 0 --player-rate 0 (every simulated player comes from 127.0.0.1).
Replays: the files of DIR (*.json, as `quibo --record-runs DIR` writes them) are submitted as offline
runs, each with a fresh runId, so the server verifies real runs; without DIR a replay-shaped document
is sent (refused by the checker, so this measures the intake). Run tickets are asked for beside each
submission. --players-file keeps the players made (id and secret, JSON) in FILE and signs them in
again on the next run that names it, so that a board filled between runs holds them. After the
submissions the tool waits for the verifiers to finish and reports how much game time they verified
per verifier core and minute (given --verifiers), and the verdicts of a sample of the runs submitted.
Only loopback addresses are accepted.
"""
import argparse
import http.client
import json
import multiprocessing
import os
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import uuid
from threading import Thread

BOARD = "/v1/leaderboards/leaderboard_quibo"


class Api:
    """One kept-alive connection to the server."""

    def __init__(self, host, port):
        self.host, self.port = host, port
        self.conn = http.client.HTTPConnection(host, port, timeout=30)

    def call(self, method, path, body=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Bearer " + token
        data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
        for attempt in range(2):
            try:
                self.conn.request(method, path, body=data, headers=headers)
                response = self.conn.getresponse()
                payload = response.read()
                return response.status, payload
            except (http.client.HTTPException, OSError):
                self.conn.close()
                self.conn = http.client.HTTPConnection(self.host, self.port, timeout=30)
                if attempt == 1:
                    return 0, b""
        return 0, b""


def sign_up(api):
    status, body = api.call("POST", "/v1/players", {"language": "EN"})
    if status != 201:
        return None
    player = json.loads(body)
    return [player["playerId"], player["secret"]]


def sign_in(api, player):
    status, body = api.call("POST", "/v1/sessions", {"playerId": player[0], "secret": player[1]})
    return json.loads(body)["token"] if status == 200 else None


def worker(host, port, phase, seconds, tokens, replays, out):
    api = Api(host, port)
    samples = {}
    statuses = {}
    ticks = 0
    submitted = []  # a few (runId, token) of the runs taken, whose verdicts are looked at afterwards
    i = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        token = tokens[i % len(tokens)]
        i += 1
        if phase == "reads":
            kind = ("top", "around-me", "me")[i % 3]
            path = {"top": BOARD + "?span=all&limit=10", "around-me": BOARD + "/around-me?span=all&k=3",
                    "me": BOARD + "/me"}[kind]
            start = time.perf_counter()
            status, _ = api.call("GET", path, token=None if kind == "top" else token)
        else:
            kind = "ticket" if i % 2 else "submission"
            start = time.perf_counter()
            if kind == "ticket":
                status, _ = api.call("POST", "/v1/runs", {}, token)
            else:
                doc = dict(replays[i % len(replays)])
                doc["runId"] = uuid.uuid4().hex
                doc["ticketed"] = False
                status, _ = api.call("POST", "/v1/replays", json.dumps(doc).encode(), token)
                if status in (200, 202):
                    ticks += int(doc.get("ticks", 0))
                    if len(submitted) < 20:
                        submitted.append((doc["runId"], token))
        samples.setdefault(kind, []).append(time.perf_counter() - start)
        statuses.setdefault(kind, {}).setdefault(status, 0)
        statuses[kind][status] += 1
    out.append((samples, statuses, ticks, submitted))


def process_main(args):
    host, port, phase, seconds, threads, tokens, replays, queue = args
    out = []
    pool = [Thread(target=worker, args=(host, port, phase, seconds, tokens[t::threads] or tokens, replays, out))
            for t in range(threads)]
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    queue.put(out)


def run_phase(host, port, phase, seconds, procs, threads, tokens, replays):
    queue = multiprocessing.Queue()
    workers = []
    for p in range(procs):
        part = tokens[p::procs] or tokens
        proc = multiprocessing.Process(target=process_main,
                                       args=((host, port, phase, seconds, threads, part, replays, queue),))
        proc.start()
        workers.append(proc)
    results = [queue.get() for _ in workers]
    for proc in workers:
        proc.join()
    samples, statuses, ticks, submitted = {}, {}, 0, []
    for process_out in results:
        for s, st, t, runs in process_out:
            ticks += t
            submitted.extend(runs)
            for kind, values in s.items():
                samples.setdefault(kind, []).extend(values)
            for kind, counts in st.items():
                for code, n in counts.items():
                    statuses.setdefault(kind, {}).setdefault(code, 0)
                    statuses[kind][code] += n
    for kind in sorted(samples):
        values = sorted(samples[kind])
        p50 = values[len(values) // 2] * 1000
        p99 = values[min(len(values) - 1, len(values) * 99 // 100)] * 1000
        codes = ", ".join(f"{code}: {n}" for code, n in sorted(statuses[kind].items()))
        print(f"{phase:12} {kind:11} {len(values) / seconds:8.0f}/s  p50 {p50:6.1f} ms  p99 {p99:6.1f} ms  ({codes})")
    taken = sum(n for code, n in statuses.get("submission", {}).items() if code in (200, 202))
    return ticks, submitted, taken


def verdicts(api, submitted):
    """How many of the runs submitted (a sample) the server accepted, rejected, or still holds."""
    counts = {}
    for run_id, token in submitted[:200]:
        status, body = api.call("GET", "/v1/runs/" + run_id, token=token)
        verdict = json.loads(body).get("status", "?") if status == 200 else f"HTTP {status}"
        counts[verdict] = counts.get(verdict, 0) + 1
    return ", ".join(f"{k}: {n}" for k, n in sorted(counts.items()))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_count(cpus):
    """The number of cores of a taskset list such as "0-3" or "0,2,4-5"."""
    n = 0
    for part in cpus.split(","):
        low, _, high = part.partition("-")
        n += int(high or low) - int(low) + 1
    return n


class Postgres:
    """A PostgreSQL 15 cluster in `folder` on a free loopback port, pinned to `cpus`; as the postgres
    user when run as root (PostgreSQL refuses root)."""
    BIN = "/usr/lib/postgresql/15/bin"

    def __init__(self, folder, cpus):
        self.data = os.path.join(folder, "pg")
        self.port = free_port()
        self.user = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []
        if self.user:
            shutil.chown(folder, "postgres")
        subprocess.run(self.user + [f"{self.BIN}/initdb", "-D", self.data, "-U", "quibo", "-A", "trust", "-E", "UTF8"],
                       check=True, stdout=subprocess.DEVNULL)
        options = f"-p {self.port} -k {shlex.quote(folder)} -c listen_addresses=127.0.0.1 -c max_connections=300"
        subprocess.run(self.user + ["taskset", "-c", cpus, f"{self.BIN}/pg_ctl", "-D", self.data, "-l",
                                    os.path.join(folder, "postgres.log"), "-w", "-o", options, "start"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(self.user + [f"{self.BIN}/psql", "-h", "127.0.0.1", "-p", str(self.port), "-U", "quibo",
                                    "-d", "postgres", "-qc", "CREATE DATABASE games"], check=True)
        self.url = f"postgresql://quibo@127.0.0.1:{self.port}/games"

    def stop(self):
        subprocess.run(self.user + [f"{self.BIN}/pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"],
                       stdout=subprocess.DEVNULL)


def start_server(binary, store, cpus, verifiers, folder):
    """quibo-server on a free loopback port, pinned to `cpus`, its data in `folder`; the process, the
    cluster (or None) and the server's address."""
    cluster = Postgres(folder, cpus) if store == "postgres" else None
    port = free_port()
    command = ["taskset", "-c", cpus, binary, "--listen", "127.0.0.1", "--port", str(port), "--address-rate", "0",
               "--player-rate", "0", "--verifiers", str(verifiers)]
    command += ["--database", cluster.url] if cluster else ["--data-dir", os.path.join(folder, "server")]
    server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "server.log"), "w"))
    api = Api("127.0.0.1", port)
    for _ in range(300):
        if server.poll() is not None:
            break
        try:
            if api.call("GET", "/v1/health")[0] == 200:
                return server, cluster, f"http://127.0.0.1:{port}"
        except OSError:
            pass
        time.sleep(0.1)
    server.kill()
    if cluster:
        cluster.stop()
    sys.exit("games_load.py: the server did not start (see " + os.path.join(folder, "server.log") + ")")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", help="a running server's address")
    parser.add_argument("--start-server", metavar="BINARY", help="run this quibo-server instead of --url")
    parser.add_argument("--store", choices=("sqlite", "postgres"), default="sqlite")
    parser.add_argument("--server-cpus", default="0-3", help="the cores of the server (and its database)")
    parser.add_argument("--verifiers", type=int, help="the server's verifier threads (default: its cores - 1)")
    parser.add_argument("--players", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--procs", type=int, default=4)
    parser.add_argument("--threads", type=int, default=16, help="threads (connections) per process")
    parser.add_argument("--replays", help="a directory of replay files (*.json)")
    parser.add_argument("--phases", default="reads,submissions", help="comma-separated; empty: sign-up only")
    parser.add_argument("--drain-wait", type=float, default=600, help="seconds to wait for the verifiers at most")
    parser.add_argument("--players-file", help="players kept between runs (JSON: [[playerId, secret], ...])")
    args = parser.parse_args()
    if bool(args.url) == bool(args.start_server):
        sys.exit("games_load.py: give either --url or --start-server")
    server = cluster = folder = None
    verifiers = args.verifiers
    if args.start_server:
        if verifiers is None:
            verifiers = max(1, cpu_count(args.server_cpus) - 1)
        folder = tempfile.mkdtemp(prefix="quibo-load-")
        server, cluster, args.url = start_server(args.start_server, args.store, args.server_cpus, verifiers, folder)
        print(f"server: {args.start_server} on cores {args.server_cpus}, store {args.store}, {verifiers} verifiers; "
              f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    try:
        run_load(args, verifiers)
    finally:
        if server:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(30)
            except subprocess.TimeoutExpired:
                server.kill()
        if cluster:
            cluster.stop()
        if folder:
            shutil.rmtree(folder, ignore_errors=True)


def run_load(args, verifiers):
    url = urllib.parse.urlsplit(args.url)
    if url.hostname not in ("127.0.0.1", "localhost", "::1"):
        sys.exit("games_load.py: only a server on this machine's loopback (127.0.0.1)")
    host, port = url.hostname, url.port or 80

    replays = []
    if args.replays:
        for name in sorted(os.listdir(args.replays)):
            if name.endswith(".json"):
                with open(os.path.join(args.replays, name), encoding="utf-8") as f:
                    replays.append(json.load(f))
        if not replays:
            sys.exit(f"games_load.py: no *.json replay in {args.replays}")
    else:
        replays = [{"format": "quibo-replay", "version": 1, "rules": "0000000000000000", "build": "load",
                    "runId": "", "ticketed": False, "runSeed": 1, "start": {}, "taps": list(range(30, 3600, 45)),
                    "pauses": [], "score": 12, "ticks": 3600, "hashes": []}]

    api = Api(host, port)
    start = time.perf_counter()
    players = []
    if args.players_file and os.path.exists(args.players_file):
        with open(args.players_file, encoding="utf-8") as f:
            players = json.load(f)
    made = not players
    if made:
        players = [p for p in (sign_up(api) for _ in range(args.players)) if p]
        if args.players_file:
            with open(args.players_file, "w", encoding="utf-8") as f:
                json.dump(players, f)
    tokens = [t for t in (sign_in(api, p) for p in players) if t]
    elapsed = time.perf_counter() - start
    what = "sign-up+in" if made else "sign-in"
    print(f"{what:12} {len(tokens)} players in {elapsed:.2f} s ({len(tokens) / elapsed:.0f}/s, one connection)")
    if not tokens:
        sys.exit("games_load.py: no player could sign up (is the server's rate limit off?)")

    for phase in filter(None, args.phases.split(",")):
        ticks, submitted, taken = run_phase(host, port, phase, args.seconds, args.procs, args.threads, tokens, replays)
        if phase == "submissions":
            begin = time.perf_counter()
            pending = None
            while True:
                status, body = api.call("GET", "/v1/health")
                pending = json.loads(body)["pendingVerifications"] if status == 200 else None
                if pending == 0 or time.perf_counter() - begin > args.drain_wait:
                    break
                time.sleep(0.2)
            drained = time.perf_counter() - begin
            minutes = ticks / 60 / 60
            if pending == 0:
                print(f"verification queue drained {drained:.1f} s after the submissions stopped; "
                      f"{minutes:.1f} minutes of game time submitted")
            else:
                # Not drained within the wait: count only the share of the runs verified by now.
                left = taken if pending is None else min(pending, taken)
                print(f"verification queue not drained {drained:.1f} s after the submissions stopped: "
                      f"{left} of {taken} runs still pending; {minutes:.1f} minutes of game time submitted")
                minutes *= (taken - left) / taken if taken else 0
            if verifiers:
                # The verifiers work from the first submission until the queue is empty.
                busy = (args.seconds + drained) / 60 * verifiers
                print(f"verification: {minutes / busy:.1f} minutes of play per verifier core-minute "
                      f"({verifiers} verifiers, {args.seconds + drained:.1f} s)")
            print(f"verdicts of {min(len(submitted), 200)} runs submitted: {verdicts(api, submitted)}")
    print(f"load average at the end {' '.join(f'{x:.1f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
