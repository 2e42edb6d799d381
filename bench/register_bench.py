#!/usr/bin/env python3
"""Times the program on a large register as a user feels it: over the loopback listener, beside
the same SQL run alone in SQLite on the same file, as ratios (the machine is shared; absolute
times move between runs, ratios much less).

    python3 bench/register_bench.py [--runs 40] [--seed 1] [--db PATH]

Generates build/bench/register-<seed>.db with gen_register when it is missing, starts the headless
program on a copy of it in a temporary folder, and prints one table.
"""
import argparse
import concurrent.futures
import http.client
import json
import os
import shutil
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, "build")

# Keyword of the generator: one contract name in twenty holds it.
KEYWORD = "智慧"


def q(**params):
    return urllib.parse.urlencode(params)


# Each case: a request over the listener and the statements that answer it, run alone.
# The statements are the ones the list engine sends for that request.
LIST_COLUMNS = "SELECT * FROM contract"
CASES = [
    {
        "name": "contract list, page 1",
        "path": "/api/files/contract/list?" + q(pageNum=1, pageSize=20),
        "floor": [("SELECT count(*) FROM contract", []), (LIST_COLUMNS + " ORDER BY id LIMIT 20", [])],
    },
    {
        "name": "contract list, keyword",
        "path": "/api/files/contract/list?" + q(pageNum=1, pageSize=20, keyword=KEYWORD),
        "floor": [
            ("SELECT count(*) FROM contract WHERE (htbh LIKE ? OR htmc LIKE ?)", [f"%{KEYWORD}%"] * 2),
            (LIST_COLUMNS + " WHERE (htbh LIKE ? OR htmc LIKE ?) ORDER BY id LIMIT 20", [f"%{KEYWORD}%"] * 2),
        ],
    },
    {
        "name": "contract list, text + date range",
        "path": "/api/files/contract/list?"
        + q(pageNum=1, pageSize=20, htmc="采购", htqdrqBegin="2020-01-01", htqdrqEnd="2021-12-31"),
        "floor": [
            (
                "SELECT count(*) FROM contract WHERE (htmc LIKE ?) AND (substr(htqdrq, 1, 10) >= ?) "
                "AND (substr(htqdrq, 1, 10) <= ?)",
                ["%采购%", "2020-01-01", "2021-12-31"],
            ),
            (
                LIST_COLUMNS + " WHERE (htmc LIKE ?) AND (substr(htqdrq, 1, 10) >= ?) "
                "AND (substr(htqdrq, 1, 10) <= ?) ORDER BY id LIMIT 20",
                ["%采购%", "2020-01-01", "2021-12-31"],
            ),
        ],
    },
    {
        "name": "contract list, page 2,000",
        "path": "/api/files/contract/list?" + q(pageNum=2000, pageSize=20),
        "floor": [("SELECT count(*) FROM contract", []), (LIST_COLUMNS + " ORDER BY id LIMIT 20 OFFSET 39980", [])],
    },
    {"name": "statistics", "path": "/api/files/contract/statistics"},
    {"name": "dashboard", "path": "/api/files/contract/dashboard"},
    {"name": "chart data (htfl)", "path": "/api/files/contract/getContractChartData?" + q(type="htfl")},
] + [
    {"name": f"report {key}", "path": f"/api/chart/{key}/list?" + q(pageNum=1, pageSize=20)}
    for key in (
        "paymentInfo",
        "paymentSum",
        "partnerSum",
        "salespersonSum",
        "executionInfo",
        "amendmentInfo",
        "breachInfo",
        "claimInfo",
        "contractRemind",
    )
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Program:
    """The headless program in a folder of its own, on a copy of the register."""

    def __init__(self, db):
        self.dir = tempfile.mkdtemp(prefix="cvbench-")
        shutil.copy(os.path.join(BUILD, "app", "cvcontract"), self.dir)
        shutil.copy(db, os.path.join(self.dir, "cvcontract.db"))
        self.port = free_port()
        started = time.perf_counter()
        self.proc = subprocess.Popen(
            [os.path.join(self.dir, "cvcontract"), "--headless", "--port", str(self.port)],
            cwd=self.dir,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        while True:
            try:
                self.request("GET", "/api/getInfo", token=False)
                break
            except OSError:
                if self.proc.poll() is not None or time.perf_counter() - started > 30:
                    raise SystemExit("the program did not start")
                time.sleep(0.002)
        self.startup = time.perf_counter() - started
        reply = json.loads(
            self.request(
                "POST",
                "/api/login",
                json.dumps({"username": "admin", "password": "admin123", "code": "", "uuid": ""}),
                token=False,
            )[1]
        )
        self.token = reply["token"]

    def request(self, method, path, body=None, token=True, conn=None):
        own = conn is None
        conn = conn or http.client.HTTPConnection("127.0.0.1", self.port, timeout=600)
        headers = {"Host": f"127.0.0.1:{self.port}"}
        if body is not None:
            headers["Content-Type"] = "application/json"
        if token:
            headers["Authorization"] = "Bearer " + self.token
        conn.request(method, path, body=body, headers=headers)
        reply = conn.getresponse()
        data = reply.read()
        if own:
            conn.close()
        return reply.status, data

    def memory(self):
        """Resident and peak resident size in MiB."""
        fields = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        return int(fields["VmRSS"].split()[0]) / 1024, int(fields["VmHWM"].split()[0]) / 1024

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)


def percentile(samples, p):
    s = sorted(samples)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def time_listener(program, case, runs, clients):
    """Latencies in ms of `runs` requests per client, on one keep-alive connection each."""

    def client(_):
        conn = http.client.HTTPConnection("127.0.0.1", program.port, timeout=600)
        out = []
        for _ in range(runs):
            t = time.perf_counter()
            status, body = program.request("GET", case["path"], conn=conn)
            out.append((time.perf_counter() - t) * 1000)
            if status != 200 or json.loads(body).get("code") != 200:
                raise RuntimeError(f"{case['name']}: {status} {body[:200]!r}")
        conn.close()
        return out

    with concurrent.futures.ThreadPoolExecutor(clients) as pool:
        return [ms for part in pool.map(client, range(clients)) for ms in part]


def time_floor(db, statements, runs):
    conn = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    out = []
    for _ in range(runs):
        t = time.perf_counter()
        for sql, args in statements:
            conn.execute(sql, args).fetchall()
        out.append((time.perf_counter() - t) * 1000)
    conn.close()
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--db")
    args = parser.parse_args()

    db = args.db or os.path.join(BUILD, "bench", f"register-{args.seed}.db")
    if not os.path.exists(db):
        subprocess.run([os.path.join(BUILD, "bench", "gen_register"), db, "--seed", str(args.seed)], check=True)

    program = Program(db)
    try:
        idle_rss, _ = program.memory()
        rows = []
        for case in CASES:
            status, body = program.request("GET", case["path"])  # warm, and check the route exists
            if status != 200 or json.loads(body).get("code") != 200:
                rows.append((case["name"], "not served", "", "", "", ""))
                continue
            one = time_listener(program, case, args.runs, 1)
            eight = time_listener(program, case, max(1, args.runs // 4), 8)
            floor = time_floor(db, case["floor"], args.runs) if "floor" in case else None
            p50 = statistics.median(one)
            rows.append(
                (
                    case["name"],
                    f"{p50:.2f} / {percentile(one, 95):.2f}",
                    f"{statistics.median(eight):.2f} / {percentile(eight, 95):.2f}",
                    f"{statistics.median(floor):.2f}" if floor else "",
                    f"{p50 / statistics.median(floor):.2f}×" if floor else "",
                )
            )
        rss, peak = program.memory()
        print(f"register: {db}")
        print("| case | 1 client p50 / p95 ms | 8 clients p50 / p95 ms | SQL alone p50 ms | ratio |")
        print("|---|---|---|---|---|")
        for r in rows:
            print("| " + " | ".join(r[:5]) + " |")
        print()
        print(f"start-up to the first answer: {program.startup * 1000:.0f} ms")
        print(f"resident memory: idle after start {idle_rss:.1f} MiB; now {rss:.1f} MiB, peak {peak:.1f} MiB")
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
